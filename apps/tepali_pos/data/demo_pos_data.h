#pragma once

#include <memory>
#include <optional>

#include <QHash>
#include <QList>
#include <QString>

#include "apps/tepali_pos/data/pos_data.h"

namespace tepali {

/// The model of the demonstration: the fixed `DemoData` with everything kept in memory for one run.
/// Availability and stock set in the run lie over the fixed products; nothing else is stored, since
/// tickets, sales, the cash session and kitchen orders live in the model's own state.
class DemoPosData : public PosData {
    Q_OBJECT

public:
    explicit DemoPosData(std::shared_ptr<const Clock> clock = Clock::system(), QObject* parent = nullptr);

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
    bool hasActiveWaiter() const override;
    /// "P01".
    std::optional<QString> receiptSeries() const override;
    /// "A".
    QString orderLetter() const override;
    /// Boletas and facturas, with the nota de venta preselected.
    DocumentSettings chargeDocuments() const override;
    /// The base page, then two invented closes of the two days before today.
    QCoro::Task<CashHistoryPage> cashHistory(std::optional<QDateTime> before, PosWorker worker) override;

protected:
    /// "Restaurante Demo" with its legal name, RUC, address, phone and footer, without a logo.
    ReceiptHeader paperHeader() const override;
    /// Applies the event's stock change to the products and options that count stock.
    QCoro::Task<> persist(PosEvent event) override;
    QCoro::Task<qint64> saveStock(StockChange change, PosWorker worker) override;
    QCoro::Task<> saveAvailability(Product product, bool available, PosWorker worker) override;
    /// Only notes the request: the model never unlinks the demonstration.
    QCoro::Task<> unlinkOnServer(QString workerId) override;
    QCoro::Task<bool> unlinkedOnServer() override;
    /// Two fixed samples, a RUC and a DNI; any other number is not found.
    QCoro::Task<DocumentLookup> lookupDocumentOnline(CustomerDocType docType, QString number) override;
    /// An inactive feed without alerts; permitted when the demonstration worker's role sees alerts.
    QCoro::Task<PaymentAlertFeed> fetchPaymentAlerts(QString workerId) override;
    /// Refuses an alert already claimed for another ticket; otherwise records the claim.
    QCoro::Task<AlertClaimResult> claimPaymentAlertOnServer(QString alertId, QString ticketId,
                                                            QString workerId) override;

private:
    /// The product with the run's availability, product stock and option stock over it.
    Product _current(const Product& product) const;

    QHash<QString, bool> m_availability;
    QHash<QString, int> m_productStock;
    QHash<QString, int> m_optionStock;
    QList<QString> m_unlinkRequests;
    bool m_unlinked = false;
    /// The alert id claimed and the ticket that claimed it.
    QHash<QString, QString> m_claimedAlerts;
    /// The demonstration receives no alerts: the list stays empty.
    QList<PaymentAlert> m_alerts;
};

} // namespace tepali
