#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/signin/sign_in_backend.h"
#include "tepali_data/staff/pin_verifier.h"

namespace tepali {

class LinkedConfigPull;
class LinkedConfiguration;
struct LinkedContext;
class LinkedOperationsSync;
class LinkedUploads;

/// What the model itself asks of a linked device: the business, its catalogue and staff from the
/// mirrored configuration, the PIN check against that staff and its lockout, and the pulls and their
/// figures.
class LinkedBusinessAnswers : public BusinessBackend, public SignInBackend {
public:
    /// `photoUrl` gives the public address of a product photo from its image path.
    LinkedBusinessAnswers(LinkedContext& context, const LinkedConfiguration& configuration,
                          LinkedConfigPull& configPull, LinkedOperationsSync& operations,
                          const LinkedUploads& uploads, std::function<QString(const QString&)> photoUrl);

    bool isDemo() const override { return false; }
    QString deviceId() const override;
    QString deviceNameOf(const std::optional<QString>& deviceId) const override;
    /// The catalogue's business name, else the identity's.
    QString businessName() const override;
    QList<ProductCategory> categories() const override;
    QList<PaymentMethod> paymentMethods() const override;
    QList<Discount> discounts() const override;
    QCoro::Task<std::optional<PosWorker>> verifyPin(QString pin) override;
    QList<PosTable> tables() const override;
    QList<Product> products() const override;
    QString workerName(const QString& id) const override;
    /// A configuration pull now, followed by an operations sync.
    QCoro::Task<> refresh() override;
    QCoro::Task<> syncOperationsNow() override;
    std::optional<QString> receiptSeries() const override;
    DocumentSettings chargeDocuments() const override;
    std::optional<SyncFigures> syncFigures() const override;
    std::optional<QString> photoUrl(const Product& product) const override;
    void savePinLockout(const PinLockout& lockout) override;
    PinLockout storedPinLockout() const override { return m_storedLockout; }
    const ChangeNotice& storedPinLockoutChanged() const override { return m_storedLockoutChanged; }
    /// Keeps the lockout read from the device setting at start and announces it.
    void keepStoredPinLockout(PinLockout lockout);

private:
    LinkedContext& m_context;
    const LinkedConfiguration& m_configuration;
    LinkedConfigPull& m_configPull;
    LinkedOperationsSync& m_operations;
    const LinkedUploads& m_uploads;
    const std::function<QString(const QString&)> m_photoUrl;
    PinVerifier m_pinVerifier;
    /// The worker whose PIN matched last; tried first at the next check.
    std::optional<QString> m_lastWorkerId;
    PinLockout m_storedLockout;
    ChangeNotice m_storedLockoutChanged;
};

} // namespace tepali
