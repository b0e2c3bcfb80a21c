#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/demo/demo_part.h"
#include "apps/tepali_pos/data/signin/sign_in_backend.h"

namespace tepali {

/// The demonstration's business: the fixed `DemoData`, signed in by the workers' fixed PINs, whose
/// lockout lasts the run, with no other device to sync with and no photos.
class DemoBusiness : public BusinessBackend, public SignInBackend, protected DemoPart {
public:
    bool isDemo() const override { return true; }
    /// "equipo-demo".
    QString deviceId() const override;
    /// "Equipo de demostración" for none or this device, else "otro equipo".
    QString deviceNameOf(const std::optional<QString>& deviceId) const override;
    /// "Restaurante Demo".
    QString businessName() const override;
    QList<ProductCategory> categories() const override;
    /// The five built-in methods.
    QList<PaymentMethod> paymentMethods() const override;
    QList<Discount> discounts() const override;

    QCoro::Task<std::optional<PosWorker>> verifyPin(QString pin) override;
    QList<PosTable> tables() const override;
    /// The fixed products with the run's availability and stock over them.
    QList<Product> products() const override;
    QString workerName(const QString& id) const override;
    /// Nothing to reload: completes at once.
    QCoro::Task<> refresh() override;
    /// Completes at once: no other device shares the demonstration.
    QCoro::Task<> syncOperationsNow() override;
    /// "P01".
    std::optional<QString> receiptSeries() const override;
    /// Boletas and facturas, with the nota de venta preselected.
    DocumentSettings chargeDocuments() const override;
    std::optional<SyncFigures> syncFigures() const override;
    std::optional<QString> photoUrl(const Product& product) const override;
    void savePinLockout(const PinLockout& lockout) override;
    /// None: the demonstration reads nothing, and never announces.
    PinLockout storedPinLockout() const override { return PinLockout(); }
    const ChangeNotice& storedPinLockoutChanged() const override { return m_storedPinLockoutChanged; }

private:
    ChangeNotice m_storedPinLockoutChanged;
};

} // namespace tepali
