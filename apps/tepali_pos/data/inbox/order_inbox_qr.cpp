/*
 * Shows, accepts and rejects the orders that guests place by QR code at a table. Both answers
 * follow one path: check the worker, mark the order as being answered, remember it, ask the back
 * end, then forget it and write an audit entry; an accept also saves the guest's lines on a ticket
 * before forgetting. The state kept by order id (the lasting copy, the chosen ticket id, the
 * accepts already taken) survives a failed save, which lets the next try finish the same accept
 * instead of starting another. The members are used again after each wait, so the model must still
 * exist at that point.
 */
#include "apps/tepali_pos/data/inbox/order_inbox.h"

#include <algorithm>
#include <utility>

#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/context/model_context.h"
#include "apps/tepali_pos/data/inbox/order_reason.h"
#include "apps/tepali_pos/data/context/model_gone.h"
#include "apps/tepali_pos/data/context/pos_refusals.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/async/with_timeout.h"

namespace tepali {

namespace {

/// A QR order stays visible for one minute more than the back end keeps it answerable.
constexpr qint64 kQrVisibleSeconds = 21 * 60;

const QString kAnswering = QStringLiteral("Ya se está respondiendo este pedido");
const QString kAccepted = QStringLiteral("accepted");
// The one refusal state after which an accept keeps the order and its ticket id for another try.
const QString kLocked = QStringLiteral("bloqueada");

// The pointer points into the given list, so that list must outlive it; null means the id is not
// there.
const Product* qrProductById(const QList<Product>& products, const QString& id) {
    const auto found = std::find_if(products.cbegin(), products.cend(),
                                    [&id](const Product& product) { return product.id() == id; });
    return found != products.cend() ? &*found : nullptr;
}

// addItem hands back a new ticket, so each result has to replace the last; the caller's ticket is
// left as it was.
Ticket withLines(Ticket ticket, const QList<TicketItem>& lines) {
    for (const TicketItem& line : lines) {
        ticket = ticket.addItem(line);
    }
    return ticket;
}

/// Refuses, before the back end is answered, a ticket whose total cannot be held: once saved, its
/// charge, voids and saves would all fail.
void ensureTotalFits(const Ticket& ticket, const QString& table) {
    try {
        // Called for its exception alone; the sum itself is not used.
        ticket.total();
    } catch (const StateError&) {
        throw PosActionException(QStringLiteral("Con este pedido la cuenta de ") + table +
                                 QStringLiteral(" suma un monto demasiado grande: rechaza el pedido"));
    }
}

// Compares ids by position: the same orders in another sequence count as different, while a change
// inside an order with the same id does not.
bool sameIds(const QList<QrOrder>& a, const QList<QrOrder>& b) {
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const QrOrder& x, const QrOrder& y) { return x.id() == y.id(); });
}

/// Takes the id out of the set when the answer ends, whichever way it ends.
class AnswerMark {
public:
    // The caller inserts the id beforehand. The set must belong to the model, because it is held
    // by plain reference.
    AnswerMark(OrderInbox* model, QSet<QString>& marks, QString id)
        : m_model(model)
        , m_marks(marks)
        , m_id(std::move(id)) {}
    ~AnswerMark() {
        // The set goes when the model goes, and a waiting answer can end after that, so it is
        // touched only while the model lives.
        if (m_model) {
            m_marks.remove(m_id);
        }
    }
    AnswerMark(const AnswerMark&) = delete;
    AnswerMark& operator=(const AnswerMark&) = delete;

private:
    QPointer<OrderInbox> m_model;
    QSet<QString>& m_marks;
    QString m_id;
};

} // namespace

QList<QrOrder> OrderInbox::qrOrders() const {
    // An order shows until 21 minutes and a whole second have passed since it was placed. Compared with
    // one time, the orders' local times are not each turned through the time zone (a file read) at
    // every notification.
    const QDateTime oldest = m_context.clock()->now().addSecs(-kQrVisibleSeconds - 1);
    QList<QrOrder> visible;
    QSet<QString> taken;
    for (const QrOrder& order : m_qrInbox) {
        // At 12:00:00 the limit is 11:38:59: an order placed at 11:38:59.001 still shows and one
        // placed at 11:38:59.000 does not. An id listed twice shows once.
        if (order.date() > oldest && !taken.contains(order.id())) {
            taken.insert(order.id());
            visible.append(order);
        }
    }
    // Orders answered here come after the inbox ones and have no age limit, so one whose accept
    // must be tried again does not vanish from view.
    for (const QrOrder& order : m_qrKept) {
        if (!taken.contains(order.id())) {
            taken.insert(order.id());
            visible.append(order);
        }
    }
    return visible;
}

void OrderInbox::updateQrInbox(QList<QrOrder> orders) {
    if (sameIds(orders, m_qrInbox)) {
        return;
    }
    m_qrInbox = std::move(orders);
    notifyChanged();
}

// Prefers a saved open ticket of the table; failing that, the ticket under edit if it is still
// unsaved and covers the table. With neither, the accept opens a new ticket.
std::optional<Ticket> OrderInbox::qrTargetTicket(const QrOrder& order) const {
    const PosTickets& tickets = m_tickets;
    const QList<Ticket> open = tickets.openTicketsAt(order.tableId());
    if (!open.isEmpty()) {
        return open.first();
    }
    const std::optional<Ticket>& current = tickets.editor().ticket();
    if (current && !tickets.isSavedTicket(current->id()) && current->tableIds().contains(order.tableId())) {
        return current;
    }
    return std::nullopt;
}

// The order and the worker are taken by value because the coroutine still needs them after its
// waits, when the caller's own may be gone.
QCoro::Task<Ticket> OrderInbox::acceptQrOrder(QrOrder order, PosWorker worker) {
    ModelContext::_require(worker, Permission::ordersCreate, refusals::takeOrders());
    if (m_qrAnswered.contains(order.id())) {
        throw PosActionException(kAnswering);
    }
    // Marked before the first wait, so a second tap during the pull or the sync is refused at
    // once.
    m_qrAnswered.insert(order.id());
    const AnswerMark mark(this, m_qrAnswered, order.id());

    const QList<Product> known = m_business.products();
    const QList<PosTable> floor = m_business.tables();
    const bool tableKnown = std::any_of(floor.cbegin(), floor.cend(), [&order](const PosTable& table) {
        return table.id == order.tableId();
    });
    const bool productsKnown =
        std::all_of(order.lines().cbegin(), order.lines().cend(), [&known](const QrOrderLine& line) {
            return qrProductById(known, line.productId()) != nullptr;
        });
    const QPointer<OrderInbox> self(this);
    // The configuration is pulled only for a table or product this device does not know; otherwise
    // the accept goes straight to the sync.
    if (!tableKnown || !productsKnown) {
        try {
            auto pull = m_business.refresh();
            auto bounded = withTimeout(std::move(pull), m_inboxTimings.configWait, QString());
            co_await std::move(bounded);
        } catch (const std::exception&) {
            // A late or failed pull reports itself; the order is then accepted on what is known.
        }
        if (!self) {
            throw modelGone();
        }
    }
    // Raises itself once the model went.
    auto sync = m_context.syncFirst(m_inboxTimings.syncWait);
    co_await std::move(sync);

    // Checked after the sync, when tickets from other devices are in. With two open tickets,
    // qrTargetTicket would simply take the first.
    if (m_tickets.openTicketsAt(order.tableId()).size() >= 2) {
        throw PosActionException(
            order.table() +
            QStringLiteral(" tiene dos cuentas por revisar: revísalas antes de aceptar el pedido"));
    }
    const std::optional<Ticket> target = qrTargetTicket(order);
    const bool targetSaved = target && m_tickets.isSavedTicket(target->id());
    // A retry without a target takes the id remembered from the first try, so the back end is
    // asked about the same ticket again.
    const QString ticketId = target ? target->id() : m_qrTickets.value(order.id(), m_context.newId());
    // An unsaved target gives its id, tables and number but not its lines: those were not sent by
    // the worker and must not reach the kitchen with the guest's.
    const Ticket base = targetSaved
                            ? *target
                            : Ticket(Ticket::Fields{
                                  .id = ticketId,
                                  .mode = ServiceMode::dineIn,
                                  .tableIds = target ? target->tableIds() : QStringList{order.tableId()},
                                  .orderNumber = target ? target->orderNumber() : std::nullopt,
                              });
    // Read again because the pull may have changed the catalogue; the product pointers below point
    // into this copy.
    const QList<Product> current = m_business.products();
    QList<TicketItem> lines;
    for (const QrOrderLine& line : order.lines()) {
        const Product* product = qrProductById(current, line.productId());
        try {
            // The product is null when the catalogue still lacks it after the pull; that alone
            // does not refuse the order here.
            lines.append(line.toTicketItem(m_context.newId(), worker.id(), product));
        } catch (const ProductNotSellableException&) {
            throw PosActionException(
                product->name() + QStringLiteral(" está agotado: rechaza el pedido con «Producto agotado»"));
        }
    }
    ensureTotalFits(withLines(base, lines), order.table());
    // Remembered before the back end is asked: if the call or the save throws, the order stays
    // visible and keeps its ticket id.
    m_qrTickets.insert(order.id(), ticketId);
    m_qrKept.insert(order.id(), order);

    auto respond = m_backend.respondQrOnServer(order.id(), true, worker.id(), std::nullopt, ticketId);
    const QrAnswer answer = co_await std::move(respond);
    if (!self) {
        throw modelGone();
    }
    if (answer.ok()) {
        // Set before the save. If the save fails, the next try is answered "accepted", finds the
        // id here and goes on to save instead of being refused.
        m_qrAcceptedHere.insert(order.id());
    } else if (!(answer.state() == kAccepted && m_qrAcceptedHere.contains(order.id()))) {
        // An order this device got accepted before, whose save then failed, is saved now; every other
        // refusal stands.
        if (answer.state() != kLocked) {
            _forgetQrOrder(order.id());
        }
        throw PosActionException(answer.problem());
    }

    // The answer may take seconds, during which a pull can change the table's ticket: the lines join
    // that ticket as it stands when the save runs, so a line voided elsewhere meanwhile stays voided.
    auto save =
        m_context._serialized([this, base, lines, worker, orderId = order.id(), table = order.table()]() {
            // The ticket is put together when the save's turn comes, not when it is queued.
            return m_tickets.runSaveToTable(qrTicketToSave(orderId, table, base, lines), worker);
        });
    const Ticket saved = co_await std::move(save);
    // The save is done by now, so the ticket is returned even without a model; the rest needs the
    // members.
    if (!self) {
        co_return saved;
    }
    // Reached only after a successful save; an exception above leaves the remembered state for the
    // next try.
    _forgetQrOrder(order.id());
    TicketEditor& editor = m_tickets.editor();
    if (const std::optional<Ticket>& underEdit = editor.ticket();
        underEdit && underEdit->id() == saved.id()) {
        // The saved ticket lacks the worker's unsent lines, so they are carried over from the
        // ticket under edit before it is replaced.
        editor._replace(saved.withPendingFrom(*underEdit),
                        QStringLiteral("Se sumó el pedido por QR de ") + order.table() +
                            QStringLiteral(" a esta cuenta y se envió a cocina"));
        notifyChanged();
    }
    m_context.audit(AuditEntry::qrOrderAccepted(m_context.newId(), m_context.clock()->now(), saved.id(),
                                                worker.id(), order.id(), order.table(), order.total()));
    co_return saved;
}

QCoro::Task<> OrderInbox::rejectQrOrder(QrOrder order, QString reason, PosWorker worker) {
    ModelContext::_require(worker, Permission::ordersCreate, refusals::answerOrders());
    // Checked before the mark and the lasting copy are made, so a bad reason leaves no trace of an
    // answer.
    const QString trimmed =
        checkedOrderReason(reason, QStringLiteral("Elige o escribe el motivo del rechazo"));
    if (m_qrAnswered.contains(order.id())) {
        throw PosActionException(kAnswering);
    }
    m_qrAnswered.insert(order.id());
    const AnswerMark mark(this, m_qrAnswered, order.id());
    m_qrKept.insert(order.id(), order);

    const QPointer<OrderInbox> self(this);
    auto respond = m_backend.respondQrOnServer(order.id(), false, worker.id(), trimmed, std::nullopt);
    const QrAnswer answer = co_await std::move(respond);
    if (!self) {
        co_return;
    }
    // Any answer, even a refusal, ends the order here; if the call throws instead, the order stays
    // for another try.
    _forgetQrOrder(order.id());
    if (!answer.ok()) {
        throw PosActionException(answer.problem());
    }
    m_context.audit(AuditEntry::qrOrderRejected(m_context.newId(), m_context.clock()->now(), order.id(),
                                                worker.id(), order.table(), trimmed, order.total()));
}

// Picks the ticket at save time: the stored one if it is still open, a refusal if it was closed,
// otherwise the base built before the back end was asked.
Ticket OrderInbox::qrTicketToSave(const QString& orderId, const QString& table, const Ticket& base,
                                  const QList<TicketItem>& lines) {
    if (const std::optional<Ticket> stored = m_tickets.openTicket(base.id())) {
        return withLines(*stored, lines);
    }
    if (m_tickets.isClosed(base.id())) {
        // Charged or voided, here or elsewhere, saved or not, while the back end answered: the next
        // accept opens a new ticket rather than reusing the id of a closed one.
        m_qrTickets.remove(orderId);
        throw PosActionException(
            QStringLiteral("La cuenta de ") + table +
            QStringLiteral(" se cobró o se anuló mientras se aceptaba el pedido: acepta el "
                           "pedido otra vez para abrirle una cuenta nueva"));
    }
    return withLines(base, lines);
}

// Clears the ticket id and the accepted mark along with the order, so a later "accepted" for this
// id is a refusal again. The answering mark is left to AnswerMark.
void OrderInbox::_forgetQrOrder(const QString& id) {
    m_qrKept.remove(id);
    m_qrTickets.remove(id);
    m_qrAcceptedHere.remove(id);
    m_qrInbox.removeIf([&id](const QrOrder& order) { return order.id() == id; });
    notifyChanged();
}

} // namespace tepali
