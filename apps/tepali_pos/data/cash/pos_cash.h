#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/cash/cash_backend.h"
#include "apps/tepali_pos/data/context/storing_backend.h"
#include "apps/tepali_pos/data/cash/void_request.h"
#include "tepali_core/base/money.h"
#include "tepali_core/cash/cash_movement.h"
#include "tepali_core/cash/cash_report.h"
#include "tepali_core/cash/cash_session.h"
#include "tepali_core/cash/cash_signature.h"
#include "tepali_core/sale/closed_sale.h"
#include "tepali_core/sale/numbering.h"
#include "tepali_data/async/task_outcome.h"

namespace tepali {

class BusinessBackend;
class ModelContext;

/// The business's cash session and the sales charged on it, the sessions ended during this run, the
/// earlier sessions' sales the receipts destination lists, and the voids of receipts, whose refunds
/// come out of the session open now. Its operations run in the model's queue; what it needs of the
/// rest of the model it is handed: the queue, the permission gate and the operations sync in the
/// model's context and the business's answers. The documents listen for a void to withdraw its papers
/// and put their answers on the sales through `putDocuments`.
class PosCash : public QObject {
    Q_OBJECT

public:
    /// The cash in `context`, asking `backend` and storing through `store`; all of them outlive it.
    PosCash(ModelContext& context, BusinessBackend& business, CashBackend& backend, StoringBackend& store);

    // The cash session and its history.

    /// The business's current session, or the last one known here once it closed; none before the first.
    const std::optional<CashSession>& cashSession() const { return m_cashSession; }
    /// `cashSession` while it is open.
    std::optional<CashSession> openCashSession() const;
    /// The sales of the current (or just closed) session, newest first.
    const QList<ClosedSale>& sales() const { return m_sales; }
    /// Opens the business's cash with `amount`; `CashAlreadyOpenException` when a session is open.
    /// Waits up to 8 s for an operations sync first, outside the queue. Queued.
    QCoro::Task<CashSession> openCash(Money amount, PosWorker worker);
    /// Puts cash in or takes it out of the open session. Queued.
    QCoro::Task<> addCashMovement(Money amount, CashMovementKind kind, QString reason, PosWorker worker);
    /// Closes the open session with the counted cash; the sales stay in `sales` until the next opening.
    /// Waits up to 8 s for an operations sync first, outside the queue. Queued.
    QCoro::Task<CashSession> closeCash(Money countedCash, std::optional<CashSignature> signature,
                                       PosWorker worker);
    /// The report of a session, counting its receipts among `sales`.
    CashReport reportOf(const CashSession& session) const;
    /// The display name of a payment method id: the business's, else the built-in one, else the id.
    QString paymentMethodName(const QString& id) const;
    QCoro::Task<CashHistoryPage> cashHistory(std::optional<QDateTime> before, PosWorker worker) {
        return m_backend.cashHistory(std::move(before), std::move(worker));
    }
    /// The reports of the open session and of those closed here during this run, opened before
    /// `before` (all without it), newest first.
    CashHistoryPage historyOfThisRun(const std::optional<QDateTime>& before) const;
    /// Loads the sales of earlier sessions of the last 30 days; callers during a load share it. Queued.
    QCoro::Task<> loadPreviousSales();
    /// The earlier sessions' sales as last loaded, newest session first.
    const QList<PreviousCashSales>& previousCashSales() const { return m_previousSales; }
    bool previousSalesLoaded() const { return m_previousLoaded; }
    /// The sale with that receipt id among `sales`, else among `previousCashSales`.
    std::optional<ClosedSale> saleOf(const QString& receiptId) const;
    /// The earlier session that holds the sale; none for a sale of the latest session.
    std::optional<PreviousCashSales> previousCashOf(const ClosedSale& sale) const;
    /// The sessions whose sales left `sales` when a new session opened during this run, newest first.
    const QList<PreviousCashSales>& leftSales() const { return m_leftSales; }
    /// The reports of the sessions closed here during this run, newest first.
    const QList<CashReport>& closedReports() const { return m_closedReports; }
    const std::optional<ReceiptNumber>& lastReceipt() const { return m_lastReceipt; }

    // What the model's steps across topics (a charge, a snapshot taken over) change of the cash. The
    // step tells the cash's listeners, once with the other topics it changed.

    /// Keeps `sale`, just closed with `receiptNumber`, as the newest of the session, and `session` as
    /// the session after its payments.
    void recordSale(CashSession session, ReceiptNumber receiptNumber, ClosedSale sale);
    /// Takes the session, its sales (newest first) and the last receipt number of a stored snapshot over.
    void takeOverSnapshot(std::optional<CashSession> session, std::optional<ReceiptNumber> lastReceipt,
                          QList<ClosedSale> sales);
    /// Of this device's last receipt number and `pulled`, the one another device's operations left,
    /// the one to keep.
    std::optional<ReceiptNumber> receiptToKeep(const std::optional<ReceiptNumber>& pulled) const;

    // Voiding receipts.

    /// Voids the request's sale with its reason, giving one refund per payment method out of the session
    /// open now, whichever session the sale was charged on. A sale of an earlier session first waits,
    /// outside the queue, at most 5 s for the other devices' operations. Answers the voided sale. Queued.
    QCoro::Task<ClosedSale> voidReceipt(VoidRequest request);
    /// Puts the document list on the sale, wherever it is kept (today's sales or an earlier session's),
    /// notifies and answers the updated sale; a sale is replaced, never changed in place.
    ClosedSale putDocuments(const ClosedSale& sale, const QList<ElectronicDocument>& documents);

Q_SIGNALS:
    /// The session or its sales changed; silent once the model is disposed.
    void changed();
    /// A void of a receipt was stored and kept, after its `changed()`: its papers are to be withdrawn.
    /// Silent once the model is disposed.
    void receiptVoided(const ClosedSale& sale);

private:
    /// Emits `changed()` unless the model was disposed.
    void notifyChanged();

    // The bodies of the queued operations.
    QCoro::Task<CashSession> runOpenCash(Money amount, PosWorker worker);
    QCoro::Task<> runAddCashMovement(Money amount, CashMovementKind kind, QString reason, PosWorker worker);
    QCoro::Task<CashSession> runCloseCash(Money countedCash, std::optional<CashSignature> signature,
                                          PosWorker worker);
    QCoro::Task<ClosedSale> runVoidReceipt(VoidRequest request);
    QCoro::Task<> _readPreviousSales();
    /// Keeps the outcome of the queued load in `load` and forgets the load once it ended.
    QCoro::Task<> trackPreviousLoad(QCoro::Task<> read, std::shared_ptr<TaskOutcome<void>> load);

    /// Keeps the sales of a session that ends as the newest earlier session of this run (at most 20).
    void _leaveSales(const std::optional<CashSession>& session, const QList<ClosedSale>& sales);
    /// Keeps the report of a session closed here as the newest (at most 50).
    void _rememberClosed(const CashSession& session);
    /// Of two last receipt numbers, the one to keep: `b` replaces `a` only when `a` is none, or when
    /// both are of one series and `b` is further on.
    static std::optional<ReceiptNumber> _newerReceipt(const std::optional<ReceiptNumber>& a,
                                                      const std::optional<ReceiptNumber>& b);
    /// The earlier session in `previousCashSales` that holds a sale with that receipt id.
    std::optional<PreviousCashSales> _previousCashWith(const QString& receiptId) const;
    /// Replaces the sale with that receipt id in the earlier sessions that hold it; a sale is replaced,
    /// never changed in place.
    void _replacePreviousSale(const ClosedSale& sale);

    ModelContext& m_context;
    BusinessBackend& m_business;
    CashBackend& m_backend;
    StoringBackend& m_store;

    std::optional<CashSession> m_cashSession;
    /// Newest first.
    QList<ClosedSale> m_sales;
    std::optional<ReceiptNumber> m_lastReceipt;
    QList<CashReport> m_closedReports;
    QList<PreviousCashSales> m_previousSales;
    bool m_previousLoaded = false;
    std::shared_ptr<TaskOutcome<void>> m_previousLoad;
    QList<PreviousCashSales> m_leftSales;
};

} // namespace tepali
