/*
 * Keeps the open accounts and the accounts closed since in memory, and settles what an action on a
 * caller's copy of one may do. A copy is resolved through onStoredAccount, which applies it to the
 * open account or refuses it if the account was closed. Charges and snapshots move accounts from
 * m_openTickets to m_closedAccounts without emitting changed(). Once an action has gone through,
 * _afterTicketAction reconciles its result with what was edited meanwhile, so the lists must
 * already be up to date by then. Order numbers, kitchen labels and the check for occupied tables
 * are worked out from the same state.
 */
#include "apps/tepali_pos/data/tickets/pos_tickets.h"

#include <utility>

#include <QSet>

#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/context/model_context.h"
#include "apps/tepali_pos/data/tickets/pos_ticket_locks.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/data/tickets/tickets_backend.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/sale/ticket_merge.h"

namespace tepali {

namespace {

/// Why a copy's other service mode is not taken: the account's dishes went to the kitchen as they are.
const QString kModeKeptRefusal = QStringLiteral("No se cambia la modalidad de un pedido ya enviado a cocina");

// Returns a copy, so the result stays valid after the list passed in is gone. An unknown id gives
// nullopt, and callers pick their own fallback.
std::optional<PosTable> tableById(const QList<PosTable>& tables, const QString& id) {
    for (const PosTable& table : tables) {
        if (table.id == id) {
            return table;
        }
    }
    return std::nullopt;
}

} // namespace

// m_editor is declared last in the class, so the editor is built after the references and ticket
// lists, and destroyed before them. It receives *this while this constructor is still running.
PosTickets::PosTickets(ModelContext& context, BusinessBackend& business, TicketsBackend& backend,
                       StoringBackend& store, PosKitchen& kitchen, PosTicketLocks& locks)
    : m_context(context)
    , m_business(business)
    , m_kitchen(kitchen)
    , m_locks(locks)
    , m_backend(backend)
    , m_store(store)
    , m_editor(std::make_unique<TicketEditor>(context, business, *this, locks)) {
    connect(&m_backend.storedOrderCounterChanged(), &ChangeNotice::changed, this, &PosTickets::loadStored);
}

// Defaulted here and not in the header because unique_ptr needs the complete TicketEditor to
// delete it, and the header only forward-declares that type.
PosTickets::~PosTickets() = default;

QString PosTickets::orderLetter() const {
    return m_backend.orderLetter();
}

void PosTickets::notifyChanged() {
    if (!m_context.disposed()) {
        Q_EMIT changed();
    }
}

// When the back end announces a change but has no counter, the one in memory stays, so numbering
// goes on from there.
void PosTickets::loadStored() {
    if (std::optional<OrderNumberCounter> stored = m_backend.storedOrderCounter()) {
        restoreOrderCounter(std::move(*stored));
    }
}

void PosTickets::restoreOrderCounter(OrderNumberCounter counter) {
    m_orderCounter = std::move(counter);
}

void PosTickets::_afterTicketAction(const Ticket& started, std::optional<Ticket> next) {
    const std::optional<Ticket>& underEdit = m_editor->ticket();
    // A different id means the worker already went on to another ticket, which this action must
    // not touch.
    if (m_context.disposed() || !underEdit || underEdit->id() != started.id()) {
        return;
    }
    // Whether the account is still open decides the outcome, so the caller must have updated
    // m_openTickets first. A charged account still listed here would get the lines added meanwhile
    // merged back into it, not moved to a new ticket.
    if (const Ticket* open = m_openTickets.find(started.id())) {
        // With no answer from the action and no edit since, this block is skipped: next stays
        // empty, so the code below releases the lock and leaves no ticket under edit.
        if (next || *underEdit != started) {
            const Ticket result = next ? *next : *open;
            // A three-way merge: started is the common base, result is what the action stored, and
            // underEdit is what the worker has now.
            const MergedEdits merged = mergedEdits(started, result, *underEdit);
            std::optional<QString> notice;
            // A ticket with no table yet chose no place: the screen picks the tables for its save.
            const bool placeChosen =
                underEdit->mode() != ServiceMode::dineIn || !underEdit->tableIds().isEmpty();
            // Compared with started first, so a move is not mistaken for an edit. If started and
            // the copy are on T1 and the action moved the account to T2, nothing was edited and no
            // notice appears; had the worker picked T3 meanwhile, the copy differs from both and
            // the notice is given.
            const bool placeEdited = placeChosen && (underEdit->mode() != started.mode() ||
                                                     underEdit->tableIds() != started.tableIds());
            // Only one notice is shown, and the first case that applies wins: a change that was
            // lost, then one kept as a separate dish, then the mode, then the tables.
            if (!merged.unkept.isEmpty()) {
                notice = merged.unkept.constFirst().name() +
                         QStringLiteral(" ya se envió a cocina: no se guardaron los cambios");
            } else if (!merged.apart.isEmpty()) {
                notice = QStringLiteral("«") + merged.apart.constFirst().name() +
                         QStringLiteral("» ya se envió a cocina: el cambio queda como otro plato");
            } else if (placeEdited && underEdit->mode() != result.mode()) {
                notice = kModeKeptRefusal;
            } else if (placeEdited && underEdit->tableIds() != result.tableIds()) {
                notice = _placeKeptRefusal(result);
            }
            // The ticket stays under edit on this path, so its lock is not released.
            m_editor->_replace(merged.ticket, notice);
            notifyChanged();
            return;
        }
    } else {
        // The account is closed, so an answer passed in next is replaced by what the worker asked
        // for beyond what the closing took.
        next = linesAddedSince(started, *underEdit);
    }
    // Started, not awaited, as the sale screen gives a ticket back when it leaves it.
    auto releasing = m_locks.releaseTicket();
    // Worked out before next is moved from on the following statement.
    const std::optional<QString> notice =
        next ? std::optional<QString>(
                   QStringLiteral("Esta cuenta se cerró: lo que agregaste después quedó en un ticket nuevo"))
             : std::nullopt;
    m_editor->_replace(std::move(next), notice);
    notifyChanged();
}

// For a saved account, removeCharged must have run before this, because _afterTicketAction reads
// the open list to tell a closed account from one that stays open.
void PosTickets::leaveCharged(const Ticket& started) {
    _afterTicketAction(started, std::nullopt);
}

std::optional<Ticket> PosTickets::linesAddedSince(const Ticket& started, const Ticket& underEdit) const {
    // Every ticket that leaves the open ones, or closes without ever being open here, is kept closed;
    // one that never closed took nothing but what the copy asked.
    const Ticket closed = m_closedAccounts.value(started.id()).account;
    // The tepali:: prefix is required: inside the class, the member of the same name hides the
    // free function.
    const QList<TicketItem> later = tepali::linesAddedSince(started, closed, underEdit);
    if (later.isEmpty()) {
        return std::nullopt;
    }
    // The new id is essential, since refuseClosed would reject any action under the closed
    // account's id. No order number is carried over either.
    return Ticket(Ticket::Fields{.id = m_context.newId(),
                                 .mode = underEdit.mode(),
                                 .items = later,
                                 .tableIds = underEdit.tableIds(),
                                 .customerName = underEdit.customerName()});
}

std::optional<Ticket> PosTickets::openTicket(const QString& ticketId) const {
    const Ticket* open = m_openTickets.find(ticketId);
    return open ? std::optional<Ticket>(*open) : std::nullopt;
}

Ticket PosTickets::onStoredAccount(const Ticket& copy, CopiedPlace place) const {
    const Ticket* open = m_openTickets.find(copy.id());
    // Not being open has two meanings: refuseClosed throws if the account was closed, and
    // otherwise the ticket was never saved and the copy stands as it is.
    if (open == nullptr) {
        refuseClosed(copy.id());
        return copy;
    }
    // A copy that read the account saved may hold its old tables (it moved since), and they are the
    // account's; one that never saw it saved holds what the worker chose while the save waited.
    if (place == CopiedPlace::refused && !copy.orderNumber()) {
        if (copy.mode() != open->mode()) {
            throw PosActionException(kModeKeptRefusal);
        }
        // Compared as sets, so order does not count: T1, T2 matches T2, T1.
        if (QSet<QString>(copy.tableIds().cbegin(), copy.tableIds().cend()) !=
            QSet<QString>(open->tableIds().cbegin(), open->tableIds().cend())) {
            throw PosActionException(_placeKeptRefusal(*open));
        }
    }
    return appliedToStored(*open, copy);
}

void PosTickets::refuseClosed(const QString& ticketId) const {
    const auto closed = m_closedAccounts.constFind(ticketId);
    if (closed == m_closedAccounts.cend()) {
        return;
    }
    const std::optional<QString>& number = closed->account.orderNumber();
    const QString account = number ? QStringLiteral("La cuenta ") + *number : QStringLiteral("Este ticket");
    // Any status other than paid is worded as voided.
    throw PosActionException(account + (closed->status == TicketStatus::paid
                                            ? QStringLiteral(" ya se cobró")
                                            : QStringLiteral(" ya se anuló")));
}

bool PosTickets::isClosed(const QString& ticketId) const {
    return m_closedAccounts.contains(ticketId);
}

QString PosTickets::_placeKeptRefusal(const Ticket& account) const {
    return QStringLiteral("La cuenta ") + account.orderNumber().value_or(QString()) +
           QStringLiteral(" ya está en ") + tablesLabel(account.tableIds()) +
           QStringLiteral(": cámbiala con «Mover a otra mesa»");
}

// The whole account is kept, not just its id: refuseClosed takes the order number from it, and
// linesAddedSince compares later edits against its lines.
void PosTickets::_closeAccount(const Ticket& account, TicketStatus status) {
    m_closedAccounts.insert(account.id(), {status, account});
    m_openTickets.remove(account.id());
}

// Example: A, B and C are open here, and the snapshot has A open and B charged. B is recorded as
// paid, C as voided because the snapshot accounts for it nowhere, and A stays open. A ticket
// listed both as open and as charged counts as open.
void PosTickets::takeOverSnapshot(QList<Ticket> openTickets, const QList<Ticket>& charged) {
    QSet<QString> stillOpen;
    for (const Ticket& ticket : openTickets) {
        stillOpen.insert(ticket.id());
    }
    QSet<QString> chargedIds;
    for (const Ticket& ticket : charged) {
        chargedIds.insert(ticket.id());
        // A ticket charged before it was ever saved, here or on another device, was never open here.
        if (!stillOpen.contains(ticket.id())) {
            m_closedAccounts.insert(ticket.id(), {TicketStatus::paid, ticket});
        }
    }
    // This reads the previous open list, so it must run before assign replaces it.
    for (const Ticket& ticket : m_openTickets.list()) {
        if (!stillOpen.contains(ticket.id()) && !chargedIds.contains(ticket.id())) {
            m_closedAccounts.insert(ticket.id(), {TicketStatus::voided, ticket});
        }
    }
    m_openTickets.assign(std::move(openTickets));
}

void PosTickets::removeCharged(const Ticket& charged) {
    _closeAccount(charged, TicketStatus::paid);
}

// Without a restored counter, numbering starts from a fresh one with this device's letter. The
// advanced counter is stored back into m_orderCounter before the number is returned; otherwise the
// next call would count from the same state. In a demo business the counter lives in memory only.
OrderNumber PosTickets::takeOrderNumber(const QDateTime& now) {
    if (!m_orderCounter) {
        m_orderCounter = OrderNumberCounter(orderLetter());
    }
    auto [counter, number] = m_orderCounter->next(now);
    m_orderCounter = counter;
    if (!m_business.isDemo()) {
        m_backend.saveOrderCounter(counter);
    }
    return number;
}

bool PosTickets::isSavedTicket(const QString& ticketId) const {
    return m_openTickets.find(ticketId) != nullptr;
}

std::optional<Ticket> PosTickets::openTicketAt(const QString& tableId) const {
    const Ticket* open = m_openTickets.firstAt(tableId);
    return open != nullptr ? std::optional<Ticket>(*open) : std::nullopt;
}

QList<Ticket> PosTickets::openTicketsAt(const QString& tableId) const {
    return m_openTickets.at(tableId);
}

QString PosTickets::tableName(const QString& tableId) const {
    const std::optional<PosTable> table = tableById(m_business.tables(), tableId);
    return table ? table->name : QStringLiteral("Mesa");
}

// An unknown id still takes its place in the label as "Mesa", so the number of names matches the
// number of ids. An empty list gives an empty string.
QString PosTickets::tablesLabel(const QStringList& tableIds) const {
    const QList<PosTable> floor = m_business.tables();
    QStringList names;
    for (const QString& id : tableIds) {
        const std::optional<PosTable> table = tableById(floor, id);
        names.append(table ? table->name : QStringLiteral("Mesa"));
    }
    return names.join(QStringLiteral(" + "));
}

QString PosTickets::kitchenLabel(const Ticket& ticket) const {
    if (ticket.tableIds().isEmpty()) {
        // A kept delivery place is checked before the order number prefix, so the specific place
        // wins over the generic link-order text.
        if (const std::optional<QString> place = deliveryPlace(ticket.id())) {
            return *place;
        }
        if (ticket.orderNumber() && ticket.orderNumber()->startsWith(QStringLiteral("DL-"))) {
            return QStringLiteral("Pedido por enlace");
        }
        if (ticket.mode() == ServiceMode::dineIn) {
            return QStringLiteral("Comer aquí");
        }
        if (ticket.customerName()) {
            return QStringLiteral("Para llevar · ") + *ticket.customerName();
        }
        return QStringLiteral("Para llevar");
    }
    QString label = tablesLabel(ticket.tableIds());
    const QList<PosTable> floor = m_business.tables();
    QSet<QString> areas;
    bool missingArea = false;
    for (const QString& id : ticket.tableIds()) {
        const std::optional<PosTable> table = tableById(floor, id);
        if (table && table->areaName) {
            areas.insert(*table->areaName);
        } else {
            // A table that is unknown or has no area suppresses the suffix for the whole label, so
            // an area is named only when it holds for every table.
            missingArea = true;
        }
    }
    // The size check also guards the dereference of cbegin. Two tables that are both in "Terraza"
    // read "Mesa 1 + Mesa 2 — Terraza"; with different areas, only the names remain.
    if (!missingArea && areas.size() == 1 && !areas.cbegin()->isEmpty()) {
        label += QStringLiteral(" — ") + *areas.cbegin();
    }
    return label;
}

std::optional<QString> PosTickets::deliveryPlace(const QString& ticketId) const {
    const auto found = m_deliveryPlaces.constFind(ticketId);
    return found != m_deliveryPlaces.cend() ? std::optional<QString>(*found) : std::nullopt;
}

// A second call for the same ticket replaces the earlier place.
void PosTickets::keepDeliveryPlace(const QString& ticketId, const QString& place) {
    m_deliveryPlaces.insert(ticketId, place);
}

// These conditions mirror the branches of kitchenLabel that come before the customer name; change
// them together, or a name could be asked for that the label never shows.
bool PosTickets::takesCustomerName(const Ticket& ticket) const {
    return ticket.isOpen() && ticket.mode() == ServiceMode::takeAway && ticket.tableIds().isEmpty() &&
           !deliveryPlace(ticket.id()) &&
           !(ticket.orderNumber() && ticket.orderNumber()->startsWith(QStringLiteral("DL-")));
}

std::optional<QString> PosTickets::categoryIdOfProduct(const QString& productId) const {
    for (const Product& product : m_business.products()) {
        if (product.id() == productId) {
            return product.categoryId();
        }
    }
    return std::nullopt;
}

std::optional<ProductCategory> PosTickets::categoryOf(const QString& categoryId) const {
    for (const ProductCategory& category : m_business.categories()) {
        if (category.id() == categoryId) {
            return category;
        }
    }
    return std::nullopt;
}

// The label is worked out at the moment of sending, so it reflects the tables and delivery place
// the ticket has then.
std::optional<KitchenOrder> PosTickets::kitchenSend(const Ticket& ticket, const QList<TicketItem>& sent,
                                                    bool isAddition, const PosWorker& worker,
                                                    const QDateTime& now) const {
    return KitchenOrder::send({
        .at = now,
        .categoryOf = [this](const QString& productId) { return categoryIdOfProduct(productId); },
        .deviceId = m_business.deviceId(),
        .id = m_context.newId(),
        .isAddition = isAddition,
        .items = sent,
        .label = kitchenLabel(ticket),
        .sentBy = worker.id(),
        .sentByName = worker.name(),
        .ticket = ticket,
    });
}

void PosTickets::ensureTablesFree(const QString& ticketId, const QStringList& tableIds) const {
    for (const Ticket& other : m_openTickets.list()) {
        // The ticket's own tables do not count as taken, so an account can be saved again where it
        // already is or extended to more tables.
        if (other.id() == ticketId) {
            continue;
        }
        // Open tickets are walked first and the requested tables second. If T1 and T2 are
        // requested, and the first open ticket holds T2 while a later one holds T1, the refusal
        // names T2.
        for (const QString& tableId : tableIds) {
            if (other.tableIds().contains(tableId)) {
                throw PosActionException(tableName(tableId) + QStringLiteral(" ya tiene una cuenta abierta"));
            }
        }
    }
}

} // namespace tepali
