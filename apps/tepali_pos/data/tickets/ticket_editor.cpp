/*
 * Keeps the ticket being edited and turns each requested change into either a new ticket or the
 * sentence that refuses it. Tickets are changed by building a new value: `_apply` runs the change
 * on the current one, stores the result through `setTicket` and turns a thrown `TepaliError` into
 * its message, leaving the old ticket in place. Checks of the read-only reason, the role and the
 * stock come before that step, and edits of a ticket also touch its lock. Replacements made by the
 * model take a separate path, `_replace`, which also settles the read-only reason and announces a
 * notice.
 */
#include "apps/tepali_pos/data/tickets/ticket_editor.h"

#include <utility>

#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/context/model_context.h"
#include "apps/tepali_pos/data/context/pos_refusals.h"
#include "apps/tepali_pos/data/tickets/pos_ticket_locks.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/base/ids.h"
#include "tepali_core/events/stock.h"

namespace tepali {

TicketEditor::TicketEditor(ModelContext& context, BusinessBackend& business, const PosTickets& tickets,
                           PosTicketLocks& locks)
    : m_context(context)
    , m_business(business)
    , m_locks(locks)
    , m_tickets(tickets) {}

// Leaves the read-only reason alone, so a caller that switches to another ticket has to settle it
// first, as `openSaved` and `leave` do. Setting none keeps the last mode for the ticket that
// follows.
void TicketEditor::setTicket(std::optional<Ticket> ticket) {
    if (ticket) {
        m_mode = ticket->mode();
    }
    m_ticket = std::move(ticket);
    Q_EMIT ticketChanged();
}

void TicketEditor::setReadOnlyReason(std::optional<QString> reason) {
    m_readOnlyReason = std::move(reason);
    Q_EMIT ticketChanged();
}

// The change runs before anything is stored, so when it throws the ticket stays and no signal goes
// out. With no ticket under edit it works on a new empty one, which is kept only if the change
// succeeds. Exceptions other than `TepaliError` pass through.
template <typename Change> std::optional<QString> TicketEditor::_apply(Change change) {
    try {
        setTicket(change(_current()));
    } catch (const TepaliError& error) {
        return error.message();
    }
    return std::nullopt;
}

void TicketEditor::_replace(std::optional<Ticket> ticket, const std::optional<QString>& notice) {
    // The reason belongs to one ticket. A newer version of ticket "a" keeps it, while a
    // replacement by "b" or by none clears it, so the next ticket does not start read-only.
    if (!ticket || !m_ticket || ticket->id() != m_ticket->id()) {
        m_readOnlyReason.reset();
    }
    if (ticket) {
        m_mode = ticket->mode();
    }
    m_ticket = std::move(ticket);
    // The ticket itself is updated even after disposal; only the signals are held back.
    if (!m_context.disposed()) {
        Q_EMIT ticketReplaced(notice);
        Q_EMIT ticketChanged();
    }
}

void TicketEditor::replaceFromElsewhere(std::optional<Ticket> ticket, const QString& reason) {
    _replace(std::move(ticket), reason);
}

void TicketEditor::begin() {
    if (!m_ticket) {
        setTicket(_emptyTicket(ServiceMode::dineIn, {}));
    }
}

void TicketEditor::leave(std::optional<ServiceMode> mode, QStringList tableIds) {
    // Started, not awaited: the next ticket need not wait for the back end.
    auto releasing = m_locks.releaseTicket();
    // Cleared before `setTicket` emits, so a listener that reads both sees the new ticket without
    // the old one's reason.
    m_readOnlyReason.reset();
    setTicket(_emptyTicket(mode.value_or(m_mode), std::move(tableIds)));
}

void TicketEditor::openSaved(const Ticket& ticket, std::optional<QString> readOnly) {
    // The caller's copy may be older than the model's, so the open ticket with the same id wins.
    // When none is found, the copy given is used.
    Ticket latest = ticket;
    for (const Ticket& open : m_tickets.openTickets()) {
        if (open.id() == ticket.id()) {
            latest = open;
            break;
        }
    }
    // Assigned first so that the one signal from `setTicket` covers both values. Passing none also
    // clears a reason left by the previous ticket.
    m_readOnlyReason = std::move(readOnly);
    setTicket(std::move(latest));
}

bool TicketEditor::hasUnsavedWork() const {
    if (!m_ticket) {
        return false;
    }
    // What counts as unsaved depends on whether the model knows the ticket: a saved one with three
    // sent lines and nothing pending has no unsaved work, while one never saved has some from its
    // first line.
    return m_tickets.isSavedTicket(m_ticket->id()) ? m_ticket->hasPendingItems() : !m_ticket->isEmpty();
}

std::optional<QString> TicketEditor::refusalToOpenTable() const {
    if (hasUnsavedWork()) {
        return QStringLiteral("Guarda o vacía el ticket actual antes de abrir otra mesa");
    }
    return std::nullopt;
}

std::optional<QString> TicketEditor::refusalToTake(const Product& product, const PosWorker& worker) const {
    if (!worker.can(Permission::ordersCreate)) {
        return refusals::takeOrders();
    }
    if (!product.isSellable()) {
        return product.name() + QStringLiteral(" está agotado o inactivo");
    }
    return std::nullopt;
}

std::optional<QString> TicketEditor::refusalToAdd(const Product& product, const PosWorker& worker) const {
    if (std::optional<QString> refusal = refusalToTake(product, worker)) {
        return refusal;
    }
    // Also works before a ticket exists, since `_current` then gives an empty one whose lines take
    // up no stock.
    return StockRules::check(product, _current().items());
}

std::optional<QString> TicketEditor::addProduct(const Product& product, const PosWorker& worker,
                                                const QString& lineId, std::optional<Money> openPrice) {
    if (std::optional<QString> refusal = refusalToAdd(product, worker)) {
        return refusal;
    }
    // `fromProduct` runs before `_addLines` is entered, outside the catch in `_apply`, so its
    // errors need this one.
    try {
        return _addLines({TicketItem::fromProduct(product, lineId, worker.id(), openPrice)});
    } catch (const TepaliError& error) {
        return error.message();
    }
}

std::optional<QString> TicketEditor::addProduct(const Product& product, const PosWorker& worker,
                                                const QList<TicketItem>& lines) {
    if (std::optional<QString> refusal = refusalToAdd(product, worker)) {
        return refusal;
    }
    return _addLines(lines);
}

std::optional<QString> TicketEditor::_addLines(const QList<TicketItem>& lines) {
    // The ticket is taken by value and rebuilt line by line, and stored only at the end. If the
    // second of two lines is refused, the first is not kept either.
    return _apply([&lines](Ticket ticket) {
        for (const TicketItem& line : lines) {
            ticket = ticket.addItem(line);
        }
        return ticket;
    });
}

std::optional<QString> TicketEditor::changeQuantity(const QString& lineId, int quantity) {
    if (m_readOnlyReason) {
        return m_readOnlyReason;
    }
    // Comes after the read-only check, so a ticket that may not be edited here does not touch the
    // lock. A rise that the stock then refuses has touched it already.
    m_locks.touchTicket();
    if (std::optional<QString> problem = _stockLimit(lineId, quantity)) {
        return problem;
    }
    // A line that is unknown or already sent is refused by the ticket's own rule, whose error
    // `_apply` turns into the answer.
    return _apply(
        [&lineId, quantity](const Ticket& ticket) { return ticket.changeQuantity(lineId, quantity); });
}

std::optional<QString> TicketEditor::_stockLimit(const QString& lineId, int quantity) const {
    const std::optional<TicketItem> item = _itemOf(lineId);
    // Only a rise is weighed. Going from 2 to 1, or staying at 2, passes even if the counted stock
    // has since dropped to 0.
    if (!item || item->quantity() >= quantity) {
        return std::nullopt;
    }
    const std::optional<Product> product = dishOf(*item);
    // A dish off the menu has no stock to compare with, so its quantity may still rise, in line
    // with the sentence of `beginLineEdit` that points to − and +.
    if (!product) {
        return std::nullopt;
    }
    QStringList optionIds;
    for (const SelectedOption& option : item->selections()) {
        optionIds.append(option.optionId());
    }
    // `m_ticket` holds a value here, because `_itemOf` finds lines only in a ticket under edit.
    return StockRules::check(*product, m_ticket->items(), lineId, optionIds, quantity);
}

std::optional<QString> TicketEditor::beginLineEdit(const TicketItem& line, const PosWorker& worker) {
    if (m_readOnlyReason) {
        return m_readOnlyReason;
    }
    if (!worker.can(Permission::ordersCreate)) {
        return refusals::takeOrders();
    }
    if (!dishOf(line)) {
        return line.name() + QStringLiteral(" ya no está en la carta: cambia la cantidad con − y +");
    }
    m_locks.touchTicket();
    return std::nullopt;
}

std::optional<QString> TicketEditor::editLine(const QString& ticketId, const TicketItem& line,
                                              const QList<TicketItem>& lines) {
    if (m_readOnlyReason) {
        return m_readOnlyReason;
    }
    // `line` is the copy from when the sheet opened, and the ticket may have changed since. Its
    // present state is looked up by ticket id and line id, while the refusals take the name from
    // the copy, which is there even when the line is gone.
    const std::optional<TicketItem> now =
        m_ticket && m_ticket->id() == ticketId ? _itemOf(line.id()) : std::nullopt;
    if (!now) {
        return line.name() + QStringLiteral(" ya no está en el ticket: no se guardaron los cambios");
    }
    if (now->status() != ItemStatus::pending) {
        return line.name() + QStringLiteral(" ya se envió a cocina: no se guardaron los cambios");
    }
    m_locks.touchTicket();
    // However many lines are swapped, this is one change and so one `ticketChanged`.
    return _apply([&line, &lines](const Ticket& ticket) {
        return lines.isEmpty() ? ticket.removePendingItem(line.id())
                               : replacePending(ticket, line.id(), lines);
    });
}

std::optional<QString> TicketEditor::changeMode(ServiceMode mode) {
    if (m_readOnlyReason) {
        return m_readOnlyReason;
    }
    m_locks.touchTicket();
    return _apply([mode](const Ticket& ticket) { return ticket.withMode(mode); });
}

std::optional<QString> TicketEditor::takeFreeTable(const QString& tableId) {
    if (m_ticket && m_tickets.isSavedTicket(m_ticket->id())) {
        if (std::optional<QString> refusal = refusalToOpenTable()) {
            return refusal;
        }
        leave(ServiceMode::dineIn, {tableId});
        return std::nullopt;
    }
    // The mode is set before the table, because a take-away ticket carries no tables. With no
    // ticket under edit, this starts one on the table.
    return _apply([&tableId](const Ticket& ticket) {
        return ticket.withMode(ServiceMode::dineIn).withTables({tableId});
    });
}

void TicketEditor::setCustomerName(const QString& ticketId, std::optional<QString> name) {
    // A name can arrive after its ticket was left, swapped or closed. It is then dropped silently,
    // so it never lands on another ticket.
    if (!m_ticket || m_ticket->id() != ticketId || !m_ticket->isOpen()) {
        return;
    }
    m_locks.touchTicket();
    setTicket(m_ticket->withCustomerName(name));
}

// Lines are added at the end, so a place in the middle is kept by taking the later pending lines
// off and adding them back. With pending A, L, B and new lines X, Y for L: B is set aside, L and B
// are removed, leaving A, and then X, Y and B are added, giving A, X, Y, B.
Ticket TicketEditor::replacePending(const Ticket& ticket, const QString& lineId,
                                    const QList<TicketItem>& lines) {
    QList<TicketItem> after;
    bool found = false;
    for (const TicketItem& item : ticket.items()) {
        if (item.id() == lineId) {
            // Collecting starts only after the replaced line, so pending lines before it are not
            // moved.
            found = true;
        } else if (found && item.status() == ItemStatus::pending) {
            after.append(item);
        }
    }
    Ticket next = ticket.removePendingItem(lineId);
    for (const TicketItem& item : after) {
        next = next.removePendingItem(item.id());
    }
    for (const TicketItem& item : lines) {
        next = next.addItem(item);
    }
    for (const TicketItem& item : after) {
        next = next.addItem(item);
    }
    return next;
}

std::optional<Product> TicketEditor::dishOf(const TicketItem& line) const {
    for (const Product& product : m_business.products()) {
        if (product.id() == line.productId()) {
            return product;
        }
    }
    return std::nullopt;
}

std::optional<TicketItem> TicketEditor::_itemOf(const QString& lineId) const {
    if (m_ticket) {
        for (const TicketItem& item : m_ticket->items()) {
            if (item.id() == lineId) {
                return item;
            }
        }
    }
    return std::nullopt;
}

// Without a ticket under edit, each call makes a new one with a new id and stores nothing. A check
// and the change after it may thus see different empty tickets, of which only the one given to
// `setTicket` remains.
Ticket TicketEditor::_current() const {
    return m_ticket ? *m_ticket : _emptyTicket(m_mode, {});
}

// The new id is what lets `_replace`, `editLine` and `setCustomerName` tell this ticket from the
// one before it.
Ticket TicketEditor::_emptyTicket(ServiceMode mode, QStringList tableIds) {
    return Ticket(Ticket::Fields{.id = newUuidV7(), .mode = mode, .tableIds = std::move(tableIds)});
}

} // namespace tepali
