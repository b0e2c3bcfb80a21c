/*
 * Holds the cash session, its sales and the lists of earlier sessions, and runs the operations
 * that open, close and move cash. Each operation goes through the context's serialized queue,
 * checks the worker's permission and the session there, stores its event and only then changes the
 * state in memory and emits `changed()`. A failed store therefore leaves memory as it was. Closing
 * keeps the session and its sales in place; the next opening moves them to the left sales. Earlier
 * sessions' sales are read on request, with concurrent callers sharing one read.
 */
#include "apps/tepali_pos/data/cash/pos_cash.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

#include <QPointer>

#include <qcoro/qcorosignal.h>

#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/context/model_context.h"
#include "apps/tepali_pos/data/context/pos_refusals.h"
#include "tepali_core/base/errors.h"

namespace tepali {

namespace {

using namespace std::chrono_literals;

/// How long an opening or a close waits for the other devices' operations before deciding.
constexpr std::chrono::milliseconds kCashSyncWait = 8s;
/// How far back the receipts destination reaches into earlier sessions.
constexpr qint64 kPreviousSalesSeconds = 2'592'000;
// Counts sessions, not single sales: each entry holds all the sales of one session.
constexpr qsizetype kMaxLeftSales = 20;
constexpr qsizetype kMaxClosedReports = 50;

/// Rebuilds every entry that holds a sale with the same receipt id, with that sale replaced; the other
/// entries, and their shared lists, stay as they are.
void replaceInEntries(QList<PreviousCashSales>& entries, const ClosedSale& sale) {
    const auto sameReceipt = [&sale](const ClosedSale& each) {
        return each.receipt().id() == sale.receipt().id();
    };
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Read through as_const so that looking at an entry does not detach the shared list; only
        // an entry that really changes is written.
        const PreviousCashSales& entry = std::as_const(entries).at(i);
        if (std::none_of(entry.sales.cbegin(), entry.sales.cend(), sameReceipt)) {
            continue;
        }
        QList<ClosedSale> sales = entry.sales;
        std::replace_if(sales.begin(), sales.end(), sameReceipt, sale);
        // Built in full before `entries[i]` is touched, because that access may detach the list
        // and `entry` refers into it.
        PreviousCashSales rebuilt{entry.sessionId, entry.openedAt, entry.closedAt, std::move(sales)};
        entries[i] = std::move(rebuilt);
    }
}

} // namespace

PosCash::PosCash(ModelContext& context, BusinessBackend& business, CashBackend& backend,
                 StoringBackend& store)
    : m_context(context)
    , m_business(business)
    , m_backend(backend)
    , m_store(store) {}

void PosCash::notifyChanged() {
    if (!m_context.disposed()) {
        Q_EMIT changed();
    }
}

// `m_cashSession` also keeps a session after its close, so having one does not mean that cash is
// open. Callers that need an open one ask here.
std::optional<CashSession> PosCash::openCashSession() const {
    if (m_cashSession && m_cashSession->isOpen()) {
        return m_cashSession;
    }
    return std::nullopt;
}

// The wait for other devices happens before the operation enters the queue, so it does not hold up
// other queued work. Whether cash is already open is decided inside the queue, on the state as it
// is by then.
QCoro::Task<CashSession> PosCash::openCash(Money amount, PosWorker worker) {
    auto sync = m_context.syncFirst(kCashSyncWait);
    co_await std::move(sync);
    auto task = m_context._serialized(
        [this, amount, worker = std::move(worker)]() { return runOpenCash(amount, worker); });
    co_return co_await std::move(task);
}

QCoro::Task<CashSession> PosCash::runOpenCash(Money amount, PosWorker worker) {
    ModelContext::_require(worker, Permission::cashOpen, refusals::openCash());
    if (const std::optional<CashSession> open = openCashSession()) {
        throw CashAlreadyOpenException(QStringLiteral("Ya hay una caja abierta en el negocio (la abrió ") +
                                       m_business.workerName(open->openedBy()) +
                                       QStringLiteral("): se usa esa"));
    }
    const CashSession session =
        CashSession::open(m_context.newId(), amount, worker.id(), m_context.clock()->now());
    // Kept because `m_cashSession` is overwritten below, while `_leaveSales()` still needs the
    // session that the current sales belong to.
    const std::optional<CashSession> previous = m_cashSession;

    const QPointer<PosCash> self(this);
    auto stored = m_store.persist(CashOpened(session));
    co_await std::move(stored);
    // The object may be gone after the wait, so `self` is tested first: `m_context` is reached
    // through `this`. The session is still returned, since it has been stored.
    if (!self || m_context.disposed()) {
        co_return session;
    }

    m_cashSession = session;
    // Has to come before the clear, which would otherwise lose the ended session's sales.
    _leaveSales(previous, m_sales);
    m_sales.clear();
    // Started without awaiting it: the read waits for this operation to end, so awaiting it here
    // would leave each waiting for the other. Nothing is read if the list was never asked for.
    if (m_previousLoaded) {
        // Queued behind this operation, so it reads the session that just ended; its failure only
        // leaves the earlier list as it was.
        loadPreviousSales();
    }
    notifyChanged();
    co_return session;
}

// Unlike opening and closing, a movement does not wait for the other devices first.
QCoro::Task<> PosCash::addCashMovement(Money amount, CashMovementKind kind, QString reason,
                                       PosWorker worker) {
    auto task =
        m_context._serialized([this, amount, kind, reason = std::move(reason), worker = std::move(worker)]() {
            return runAddCashMovement(amount, kind, reason, worker);
        });
    co_await std::move(task);
}

QCoro::Task<> PosCash::runAddCashMovement(Money amount, CashMovementKind kind, QString reason,
                                          PosWorker worker) {
    ModelContext::_require(worker, Permission::cashMovements, refusals::cashMovements());
    const std::optional<CashSession> open = openCashSession();
    if (!open) {
        throw PosActionException(QStringLiteral("Abre la caja antes de registrar movimientos"));
    }
    const CashMovement movement(m_context.newId(), kind, amount, reason, worker.id(),
                                m_context.clock()->now());
    // Gives a new session and leaves the current one untouched, so a failed store needs no
    // undoing.
    const CashSession session = open->addMovement(movement);

    const QPointer<PosCash> self(this);
    auto stored = m_store.persist(CashMovementAdded(session, movement));
    co_await std::move(stored);
    if (!self || m_context.disposed()) {
        co_return;
    }
    m_cashSession = session;
    notifyChanged();
}

QCoro::Task<CashSession> PosCash::closeCash(Money countedCash, std::optional<CashSignature> signature,
                                            PosWorker worker) {
    auto sync = m_context.syncFirst(kCashSyncWait);
    co_await std::move(sync);
    auto task = m_context._serialized(
        [this, countedCash, signature = std::move(signature), worker = std::move(worker)]() {
            return runCloseCash(countedCash, signature, worker);
        });
    co_return co_await std::move(task);
}

QCoro::Task<CashSession> PosCash::runCloseCash(Money countedCash, std::optional<CashSignature> signature,
                                               PosWorker worker) {
    ModelContext::_require(worker, Permission::cashClose, refusals::closeCash());
    const std::optional<CashSession> open = openCashSession();
    if (!open) {
        // Reached also when the session was closed while this close waited for the sync or for its
        // turn in the queue.
        throw PosActionException(QStringLiteral("La caja ya está cerrada (se cerró en este u otro equipo)"));
    }
    const CashSession closed = open->close(countedCash, worker.id(), m_context.clock()->now(), signature);

    const QPointer<PosCash> self(this);
    auto stored = m_store.persist(CashClosed(closed));
    co_await std::move(stored);
    if (!self || m_context.disposed()) {
        co_return closed;
    }
    m_cashSession = closed;
    // The report counts receipts in `m_sales`, so it is taken now, while the session's sales are
    // still there; the next opening clears them.
    _rememberClosed(closed);
    notifyChanged();
    co_return closed;
}

// Voided receipts count in both figures: five sales with one voided give 5 receipts and 1 voided.
// Only `m_sales` is counted, so a session whose sales have already left it would show zero for
// both.
CashReport PosCash::reportOf(const CashSession& session) const {
    int receipts = 0;
    int voided = 0;
    for (const ClosedSale& sale : m_sales) {
        if (sale.sessionId() == session.id()) {
            ++receipts;
            if (sale.receipt().status() == ReceiptStatus::voided) {
                ++voided;
            }
        }
    }
    return CashReport::fromSession(
        session, [this](const QString& id) { return paymentMethodName(id); }, receipts, voided,
        [this](const QString& id) { return m_business.workerName(id); });
}

// The business's own methods come first, so its name for a code wins over the built-in one. An
// unknown code is shown as it is.
QString PosCash::paymentMethodName(const QString& id) const {
    for (const QList<PaymentMethod>& methods : {m_business.paymentMethods(), PaymentMethod::builtIn()}) {
        for (const PaymentMethod& method : methods) {
            if (method.code() == id) {
                return method.name();
            }
        }
    }
    return id;
}

CashHistoryPage PosCash::historyOfThisRun(const std::optional<QDateTime>& before) const {
    QList<CashReport> reports;
    if (const std::optional<CashSession> open = openCashSession()) {
        reports.append(reportOf(*open));
    }
    reports.append(m_closedReports);
    CashHistoryPage page;
    for (const CashReport& report : reports) {
        // Strictly earlier, so a caller that passes the opening time of the last report it has
        // does not get that report again.
        if (!before || report.openedAt() < *before) {
            page.sessions.append(report);
        }
    }
    return page;
}

// The first caller starts the read and later ones join it while it runs. The local pointer keeps
// the outcome alive after `trackPreviousLoad()` has let go of the member.
QCoro::Task<> PosCash::loadPreviousSales() {
    std::shared_ptr<TaskOutcome<void>> load = m_previousLoad;
    if (!load) {
        load = std::make_shared<TaskOutcome<void>>();
        // Set before the read starts: a read that finishes at once has the tracker clear the
        // member straight away, and setting it afterwards would leave a finished load there for
        // good.
        m_previousLoad = load;
        auto read = m_context._serialized([this]() { return _readPreviousSales(); });
        trackPreviousLoad(std::move(read), load);
    }
    // `settled` is emitted once, so waiting for it after the load is done would never end.
    if (!load->done) {
        co_await qCoro(&load->signal, &TaskSettled::settled);
    }
    if (load->error) {
        std::rethrow_exception(load->error);
    }
}

QCoro::Task<> PosCash::trackPreviousLoad(QCoro::Task<> read, std::shared_ptr<TaskOutcome<void>> load) {
    QPointer<PosCash> self(this);
    try {
        co_await std::move(read);
    } catch (...) {
        // Kept rather than thrown, so that every caller sharing this load can rethrow it.
        load->error = std::current_exception();
    }
    // Cleared before the signal, so a waiter that resumes and asks again starts a new read instead
    // of joining the finished one.
    if (self && self->m_previousLoad == load) {
        self->m_previousLoad.reset();
    }
    load->done = true;
    Q_EMIT load->signal.settled();
}

QCoro::Task<> PosCash::_readPreviousSales() {
    // 2'592'000 seconds are 30 days of 86'400 seconds.
    const QDateTime since = m_context.clock()->now().addSecs(-kPreviousSalesSeconds);
    // Taken from the session whether open or closed: after a close its sales are still in
    // `m_sales` and would otherwise appear twice.
    const std::optional<QString> current =
        m_cashSession ? std::optional<QString>(m_cashSession->id()) : std::nullopt;
    const QPointer<PosCash> self(this);
    auto fetch = m_backend.fetchPreviousSales(current, since);
    const QList<PreviousCashSales> read = co_await std::move(fetch);
    if (!self || m_context.disposed()) {
        co_return;
    }
    QList<PreviousCashSales> kept;
    for (const PreviousCashSales& entry : read) {
        // Applies the exclusion to the answer as well, and drops sessions without sales.
        if ((!current || entry.sessionId != *current) && !entry.sales.isEmpty()) {
            kept.append(entry);
        }
    }
    m_previousSales = kept;
    m_previousLoaded = true;
    notifyChanged();
}

std::optional<ClosedSale> PosCash::saleOf(const QString& receiptId) const {
    for (const ClosedSale& sale : m_sales) {
        if (sale.receipt().id() == receiptId) {
            return sale;
        }
    }
    for (const PreviousCashSales& entry : m_previousSales) {
        for (const ClosedSale& sale : entry.sales) {
            if (sale.receipt().id() == receiptId) {
                return sale;
            }
        }
    }
    return std::nullopt;
}

std::optional<PreviousCashSales> PosCash::previousCashOf(const ClosedSale& sale) const {
    // Matches by receipt id, so a copy of the sale with older documents still finds its session.
    return _previousCashWith(sale.receipt().id());
}

std::optional<PreviousCashSales> PosCash::_previousCashWith(const QString& receiptId) const {
    for (const PreviousCashSales& entry : m_previousSales) {
        for (const ClosedSale& sale : entry.sales) {
            if (sale.receipt().id() == receiptId) {
                return entry;
            }
        }
    }
    return std::nullopt;
}

void PosCash::_replacePreviousSale(const ClosedSale& sale) {
    // The same sale can stand in both lists, so both are updated to keep them in agreement.
    replaceInEntries(m_previousSales, sale);
    replaceInEntries(m_leftSales, sale);
}

void PosCash::_leaveSales(const std::optional<CashSession>& session, const QList<ClosedSale>& sales) {
    if (!session || sales.isEmpty()) {
        return;
    }
    // Removes an earlier entry of the same session, which keeps one entry per session with the
    // newest first. A twenty-first session then pushes out the one at the end.
    m_leftSales.removeIf(
        [&session](const PreviousCashSales& entry) { return entry.sessionId == session->id(); });
    m_leftSales.prepend({session->id(), session->openedAt(), session->closedAt(), sales});
    while (m_leftSales.size() > kMaxLeftSales) {
        m_leftSales.removeLast();
    }
}

void PosCash::_rememberClosed(const CashSession& session) {
    m_closedReports.prepend(reportOf(session));
    while (m_closedReports.size() > kMaxClosedReports) {
        m_closedReports.removeLast();
    }
}

// Changes memory only: it neither stores the sale nor emits `changed()`.
void PosCash::recordSale(CashSession session, ReceiptNumber receiptNumber, ClosedSale sale) {
    m_cashSession = std::move(session);
    m_lastReceipt = std::move(receiptNumber);
    m_sales.prepend(std::move(sale));
}

// Replaces the session, the sales and the last receipt together, emits nothing, and leaves the
// earlier sessions' lists and closed reports as they are.
void PosCash::takeOverSnapshot(std::optional<CashSession> session, std::optional<ReceiptNumber> lastReceipt,
                               QList<ClosedSale> sales) {
    m_cashSession = std::move(session);
    m_sales = std::move(sales);
    m_lastReceipt = std::move(lastReceipt);
}

std::optional<ReceiptNumber> PosCash::receiptToKeep(const std::optional<ReceiptNumber>& pulled) const {
    return _newerReceipt(m_lastReceipt, pulled);
}

// Within one series the higher sequence wins: 41 here and 43 pulled gives 43. With different
// series, or equal numbers, `a` stays, so the order of the arguments matters.
std::optional<ReceiptNumber> PosCash::_newerReceipt(const std::optional<ReceiptNumber>& a,
                                                    const std::optional<ReceiptNumber>& b) {
    if (!a) {
        return b;
    }
    if (!b || b->series() != a->series()) {
        return a;
    }
    return b->sequence() > a->sequence() ? b : a;
}

ClosedSale PosCash::putDocuments(const ClosedSale& sale, const QList<ElectronicDocument>& documents) {
    const QString& receiptId = sale.receipt().id();
    for (ClosedSale& today : m_sales) {
        if (today.receipt().id() == receiptId) {
            today = today.withDocuments(documents);
            // Copied before the signal, since a listener may change `m_sales` and leave `today`
            // dangling.
            const ClosedSale updated = today;
            notifyChanged();
            return updated;
        }
    }
    // For a sale outside the current list, the known copy is preferred to the one passed in. If no
    // list holds it, nothing is replaced, but the updated sale is still returned and `changed()`
    // emitted.
    const ClosedSale updated = saleOf(receiptId).value_or(sale).withDocuments(documents);
    _replacePreviousSale(updated);
    notifyChanged();
    return updated;
}

} // namespace tepali
