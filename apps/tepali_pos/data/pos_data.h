#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/operation_queue.h"
#include "apps/tepali_pos/data/pos_table.h"
#include "apps/tepali_pos/data/pos_worker.h"
#include "tepali_core/base/clock.h"
#include "tepali_core/cash/cash_report.h"
#include "tepali_core/cash/cash_session.h"
#include "tepali_core/cash/payment.h"
#include "tepali_core/catalog/catalog.h"
#include "tepali_core/catalog/catalog_tab.h"
#include "tepali_core/events/audit.h"
#include "tepali_core/events/events.h"
#include "tepali_core/events/stock.h"
#include "tepali_core/inbox/delivery_order.h"
#include "tepali_core/inbox/qr_order.h"
#include "tepali_core/invoicing/customer.h"
#include "tepali_core/kitchen/kitchen.h"
#include "tepali_core/printing/printer_config.h"
#include "tepali_core/sale/closed_sale.h"
#include "tepali_core/sale/discount.h"
#include "tepali_core/sale/numbering.h"
#include "tepali_core/sale/ticket.h"
#include "tepali_core/staff/pin_lockout.h"
#include "tepali_data/async/task_outcome.h"

namespace tepali {

/// The one application model of the point of sale. Screens read its state, re-read it on every
/// `changed()`, and call its operations; they write only the ticket under edit, its notice and the
/// read-only reason. The back-end work goes through the virtual hooks that the linked device and the
/// demonstration supply. The state-changing operations run one after another in the model's queue.
class PosData : public QObject {
    Q_OBJECT

public:
    explicit PosData(std::shared_ptr<const Clock> clock = Clock::system(), QObject* parent = nullptr);
    ~PosData() override;

    /// Set once by `dispose`; late work tests it and drops its result.
    bool disposed() const { return m_disposed; }
    /// Emits `changed()` unless the model was disposed.
    void notifyChanged();
    /// Final: notifications stop, the lock refresh timer goes, and nobody hears `changed()` again.
    virtual void dispose();

    const std::shared_ptr<const Clock>& clock() const { return m_clock; }
    /// A new UUID version 7 id; sheets take it as their source of new ids.
    QString newId() const;

    /// Records an audit entry through the queue and returns at once; nobody waits for it and a
    /// failure is dropped.
    void audit(AuditEntry entry);

    // What the back end answers.

    /// True for the in-memory demonstration, false on a linked device.
    virtual bool isDemo() const = 0;
    virtual QString deviceId() const = 0;
    /// The name of the business device with that id; this device's own name for none.
    virtual QString deviceNameOf(const std::optional<QString>& deviceId) const = 0;
    virtual QString businessName() const = 0;
    /// The catalogue's categories in catalogue order.
    virtual QList<ProductCategory> categories() const = 0;
    /// The business's active payment methods, in the order the payment sheet offers them.
    virtual QList<PaymentMethod> paymentMethods() const = 0;
    /// The business's configured discounts.
    virtual QList<Discount> discounts() const = 0;

    // Hooks the screens call directly.

    /// The worker whose PIN this is; none when no worker has it.
    virtual QCoro::Task<std::optional<PosWorker>> verifyPin(QString pin) = 0;
    /// The floor plan's tables in the business's order.
    virtual QList<PosTable> tables() const = 0;
    /// The catalogue's products with their current stock and availability, in catalogue order.
    virtual QList<Product> products() const = 0;
    /// The name of the worker with that id; "Trabajador" when there is none.
    virtual QString workerName(const QString& id) const = 0;
    /// Reloads the business configuration.
    virtual QCoro::Task<> refresh() = 0;
    /// Some worker of the business works as a waiter (`PosWorker::waiterLike`).
    virtual bool hasActiveWaiter() const = 0;
    /// Remembers the worker who signed in and notifies.
    virtual void rememberWorker(PosWorker worker);

    // State. The counters are one-time signals: a screen remembers the last count it saw and acts once
    // when it differs.

    const QHash<QString, KitchenOrder>& kitchenOrders() const { return m_kitchenOrders; }
    int kitchenNoticeCount() const { return m_kitchenNoticeCount; }
    const std::optional<QString>& kitchenNotice() const { return m_kitchenNotice; }
    const QList<PrinterConfig>& printers() const { return m_printers; }
    int printProblemCount() const { return m_printProblemCount; }
    const std::optional<QString>& printProblem() const { return m_printProblem; }
    ReceiptPrintMode receiptPrintMode() const { return m_receiptPrintMode; }
    const QList<CatalogTab>& catalogTabs() const { return m_catalogTabs; }
    const PinLockout& pinLockout() const { return m_pinLockout; }
    int deliveryNoticeCount() const { return m_deliveryNoticeCount; }
    const std::optional<QString>& deliveryNotice() const { return m_deliveryNotice; }
    int goHomeCount() const { return m_goHomeCount; }
    /// The worker remembered at the last sign-in.
    const std::optional<PosWorker>& worker() const { return m_worker; }
    /// Whether the payment-alert feed was active at the last fetch; none before the first.
    const std::optional<bool>& paymentAlertsActive() const { return m_paymentAlertsActive; }

    // Written by the sale screen.

    const std::optional<Ticket>& currentTicket() const { return m_currentTicket; }
    void setCurrentTicket(std::optional<Ticket> ticket);
    /// Bumped when the model replaced or dropped the ticket under edit.
    int currentTicketRevision() const { return m_currentTicketRevision; }
    /// One-time message that goes with such a replacement.
    const std::optional<QString>& currentTicketNotice() const { return m_currentTicketNotice; }
    void setCurrentTicketNotice(std::optional<QString> notice);
    /// Why the open saved ticket may not be edited here.
    const std::optional<QString>& readOnlyReason() const { return m_readOnlyReason; }
    void setReadOnlyReason(std::optional<QString> reason);

Q_SIGNALS:
    /// The model's one change notification.
    void changed();

protected:
    // Hooks the model's own operations call.

    /// Stores the event (linked device) or applies its stock change (demonstration).
    virtual QCoro::Task<> persist(PosEvent event) = 0;
    /// Stores a stock change and answers the new count.
    virtual QCoro::Task<qint64> saveStock(StockChange change, PosWorker worker) = 0;
    virtual QCoro::Task<> saveAvailability(Product product, bool available, PosWorker worker) = 0;
    virtual QCoro::Task<> unlinkOnServer(QString workerId) = 0;
    /// Whether the server already has this device as unlinked.
    virtual QCoro::Task<bool> unlinkedOnServer() = 0;

    /// Runs `operation` (a callable answering a `QCoro::Task`) in the model's queue, after every
    /// operation queued before it and never inside this call; answers its own result or error.
    template <typename Operation> auto _serialized(Operation operation) {
        return m_queue.run(std::move(operation));
    }

    /// Returns when the worker holds the permission; otherwise raises `PosActionException(refusal)`.
    static void _require(const PosWorker& worker, Permission permission, const QString& refusal);

private:
    /// A link order charged here and not yet registered on the server.
    struct PendingDeliveryRegistration {
        DeliveryOrder order;
        QString ticketId;
        QString workerId;
    };

    std::shared_ptr<const Clock> m_clock;
    OperationQueue m_queue;

    bool m_disposed = false;
    QHash<QString, KitchenOrder> m_kitchenOrders;
    int m_kitchenNoticeCount = 0;
    std::optional<QString> m_kitchenNotice;
    QList<PrinterConfig> m_printers;
    int m_printProblemCount = 0;
    std::optional<QString> m_printProblem;
    ReceiptPrintMode m_receiptPrintMode = ReceiptPrintMode::ask;
    QSet<QString> m_printedDocumentIds;
    QList<CatalogTab> m_catalogTabs;
    std::optional<QString> m_selectedTabId;
    std::optional<QString> m_lockedTicketId;
    QPointer<QTimer> m_lockTimer;
    QDateTime m_lockUntil = QDateTime::fromMSecsSinceEpoch(0);
    QDateTime m_lastTouch = QDateTime::fromMSecsSinceEpoch(0);
    PinLockout m_pinLockout;
    std::optional<OrderNumberCounter> m_orderCounter;
    std::optional<CashSession> m_cashSession;
    QList<Ticket> m_openTickets;
    /// Newest first.
    QList<ClosedSale> m_sales;
    std::optional<ReceiptNumber> m_lastReceipt;
    std::optional<Ticket> m_currentTicket;
    int m_currentTicketRevision = 0;
    std::optional<QString> m_currentTicketNotice;
    std::optional<QString> m_readOnlyReason;
    QList<CashReport> m_closedReports;
    QList<PreviousCashSales> m_previousSales;
    bool m_previousLoaded = false;
    std::shared_ptr<TaskOutcome<void>> m_previousLoad;
    QList<PreviousCashSales> m_leftSales;
    QList<QrOrder> m_qrInbox;
    QHash<QString, QrOrder> m_qrKept;
    QHash<QString, QString> m_qrTickets;
    QSet<QString> m_qrAnswered;
    QList<DeliveryOrder> m_deliveryInbox;
    QString m_deliverySignature;
    QSet<QString> m_deliveryBusy;
    QSet<QString> m_deliverySeen;
    QSet<QString> m_deliveryForgotten;
    QHash<QString, DeliveryOrder> m_deliveryLoaded;
    QHash<QString, DeliveryOrder> m_deliveryBySale;
    QHash<QString, PendingDeliveryRegistration> m_deliveryPending;
    QSet<QString> m_deliveryTaken;
    QHash<QString, QString> m_deliveryPlaces;
    int m_deliveryNoticeCount = 0;
    std::optional<QString> m_deliveryNotice;
    int m_goHomeCount = 0;
    std::optional<PosWorker> m_worker;
    QHash<QString, std::shared_ptr<TaskOutcome<void>>> m_deliveryRegistrations;
    QList<Customer> m_customers;
    int m_demoFacturaCount = 0;
    int m_demoBoletaCount = 0;
    std::optional<bool> m_paymentAlertsActive;
};

} // namespace tepali
