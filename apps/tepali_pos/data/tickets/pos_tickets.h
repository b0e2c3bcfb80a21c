#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/tickets/open_tickets.h"
#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/data/context/storing_backend.h"
#include "tepali_core/catalog/catalog.h"
#include "tepali_core/kitchen/kitchen.h"
#include "tepali_core/sale/numbering.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {

class BusinessBackend;
class ModelContext;
class PosKitchen;
class PosTicketLocks;
class TicketEditor;
class TicketsBackend;

/// The open tickets and their tables: saves and table changes, the daily order numbers, the voids of
/// sent lines and whole accounts, and the editor of the ticket under edit. What it needs of
/// the rest of the model (the queue, the permission gate, the kitchen) it is handed in its
/// constructor, and the model's back end numbers and stores (`TicketsBackend`, `StoringBackend`).
class PosTickets : public QObject {
    Q_OBJECT

public:
    /// What an action makes of the service mode and tables of the copy it was handed, when they are not
    /// the saved account's: only a move changes them.
    enum class CopiedPlace {
        /// A save or a charge: a copy that never saw the account saved and chose another mode or other
        /// tables meanwhile is refused, so that nothing is charged or sent elsewhere than its kitchen
        /// orders say.
        refused,
        /// A move, a void or a pre-bill: the account's stand, whatever the copy read.
        ignored,
    };

    /// The tickets in `context`, asking `backend` and storing through `store`; all of them outlive them.
    PosTickets(ModelContext& context, BusinessBackend& business, TicketsBackend& backend,
               StoringBackend& store, PosKitchen& kitchen, PosTicketLocks& locks);
    ~PosTickets() override;

    /// The ticket under edit on this device, its one owner.
    TicketEditor& editor() { return *m_editor; }
    const TicketEditor& editor() const { return *m_editor; }

    /// Saves the dine-in ticket on its tables, gives it its order number on the first save and sends
    /// its pending lines to the kitchen as one order; the ticket under edit is then left, as the sale
    /// screen leaves it after a save. Queued.
    QCoro::Task<Ticket> saveToTable(Ticket ticket, PosWorker worker);
    /// Moves the saved ticket to other tables or joins more tables, relabelling its kitchen orders that
    /// are not ready; answers `ticket` (with its unsaved lines) on the new tables. Queued.
    QCoro::Task<Ticket> changeTables(Ticket ticket, QStringList tableIds, PosWorker worker);
    /// The save of `saveToTable` for a step already in the queue, such as a QR order joining its
    /// table's ticket: the ticket under edit is not left.
    QCoro::Task<Ticket> runSaveToTable(Ticket ticket, PosWorker worker);
    /// The letter of this device's daily order numbers.
    QString orderLetter() const;
    /// Takes the next daily order number at `now` and keeps the counter.
    OrderNumber takeOrderNumber(const QDateTime& now);
    /// The saved open tickets, in the order they were first saved.
    const QList<Ticket>& openTickets() const { return m_openTickets.list(); }
    bool isSavedTicket(const QString& ticketId) const;
    /// The first open ticket on that table.
    std::optional<Ticket> openTicketAt(const QString& tableId) const;
    QList<Ticket> openTicketsAt(const QString& tableId) const;
    /// The floor-plan name of the table; "Mesa" for an unknown id.
    QString tableName(const QString& tableId) const;
    /// The tables' names in the given order, joined with " + ".
    QString tablesLabel(const QStringList& tableIds) const;
    /// Where a ticket's kitchen orders and papers say it goes.
    QString kitchenLabel(const Ticket& ticket) const;
    /// Where the link order loaded into that ticket goes; none for a ticket that holds none.
    std::optional<QString> deliveryPlace(const QString& ticketId) const;
    /// A link order was loaded into the new ticket `ticketId`: its kitchen orders and papers name the
    /// order's `place` from now on.
    void keepDeliveryPlace(const QString& ticketId, const QString& place);
    /// An open take-away ticket without tables that is no link order.
    bool takesCustomerName(const Ticket& ticket) const;
    std::optional<QString> categoryIdOfProduct(const QString& productId) const;
    std::optional<ProductCategory> categoryOf(const QString& categoryId) const;
    /// The kitchen order of one send, `sent` being the lines this send moved to the kitchen; none when
    /// no line was sent.
    std::optional<KitchenOrder> kitchenSend(const Ticket& ticket, const QList<TicketItem>& sent,
                                            bool isAddition, const PosWorker& worker,
                                            const QDateTime& now) const;

    /// The saved open ticket with that id; none when there is none.
    std::optional<Ticket> openTicket(const QString& ticketId) const;
    /// `copy`, a caller's ticket, applied to the saved account with its id (`appliedToStored`): an
    /// action that may have waited behind another in the queue decides on the account as stored, not
    /// on the copy it was handed. The copy itself when the account was never saved. Refuses a copy of an
    /// account closed since (`refuseClosed`), and, for `CopiedPlace::refused`, one that changed the
    /// saved account's mode or tables.
    Ticket onStoredAccount(const Ticket& copy, CopiedPlace place = CopiedPlace::ignored) const;
    /// Raises the refusal of every action built on a copy of the account `ticketId` once a charge or a
    /// void closed it, here or on another device, saved or not: "La cuenta A-1 ya se cobró" or "… ya se
    /// anuló" ("Este ticket ya se cobró" without an order number). Nothing while the account is open or
    /// was never closed.
    void refuseClosed(const QString& ticketId) const;
    /// A charge or a void closed the ticket `ticketId`, here or on another device, saved or not: no
    /// action on a copy of it goes through (`refuseClosed`).
    bool isClosed(const QString& ticketId) const;
    /// The account `copy` stands for as stored when the queue's turn comes (`onStoredAccount`): what a
    /// paper of it prints, after the actions queued before it. Queued.
    QCoro::Task<Ticket> accountInTurn(Ticket copy);

    // What the model's steps across topics (a charge, a snapshot taken over) change of the open
    // tickets. The step tells the tickets' listeners, once with the other topics it changed; leaving
    // the ticket under edit tells them itself.

    /// Takes the open tickets of a stored snapshot over as the whole list; the tickets of its sales,
    /// `charged`, are closed as charged, saved here or not, and an account it no longer holds that is
    /// none of them as voided.
    void takeOverSnapshot(QList<Ticket> openTickets, const QList<Ticket>& charged);
    /// The charge closed `charged`, saved or not: it leaves the open tickets, which frees its tables, and
    /// every later action on a copy of it is refused with its order number.
    void removeCharged(const Ticket& charged);
    /// The charge of `started`, the copy it began from, went through: the ticket under edit is left
    /// as after a save, keeping what the next worker added meanwhile.
    void leaveCharged(const Ticket& started);
    /// The ticket of what `underEdit` asks beyond what the account closed since took, `started` being
    /// the copy the closing began from (`linesAddedSince` in `tepali_core/sale/ticket_merge.h`, over
    /// the account as the charge or the void closed it, here or on another device): a new ticket in the
    /// same place, pending; none when nothing is asked.
    std::optional<Ticket> linesAddedSince(const Ticket& started, const Ticket& underEdit) const;

    // Voiding sent lines and saved accounts. Queued.

    /// Voids a sent line of the saved account with the reason, on the authority of `authorizer` (the
    /// worker himself or a supervisor). Answers the caller's ticket with the line voided, which
    /// becomes the ticket under edit, or none when the caller's ticket had no active line left and
    /// the whole account was voided (the ticket under edit is then left).
    QCoro::Task<std::optional<Ticket>> voidItem(Ticket ticket, QString itemId, PosWorker authorizer,
                                                PosWorker worker, QString reason);
    /// Voids the whole saved account: sent lines become voided, unsent ones are dropped, its tables
    /// become free; the ticket under edit is left. Answers the voided ticket.
    QCoro::Task<Ticket> voidTicket(Ticket ticket, PosWorker authorizer, PosWorker worker, QString reason);

Q_SIGNALS:
    /// The open tickets changed; silent once the model is disposed.
    void changed();

    // One-time events of the model. Each is emitted inside the model step that raised it, before that
    // step's `changed()`, and never once the model was disposed; nothing keeps it for a later listener.

    /// The model put a link order on the ticket under edit: the sale destination comes to the front.
    void goHomeAsked();

private:
    /// Emits `changed()` unless the model was disposed.
    void notifyChanged();
    /// The account closed, charged or voided (`status`), and is no longer open if it was: later actions
    /// on a copy of it are refused.
    void _closeAccount(const Ticket& account, TicketStatus status);
    /// The refusal of a copy that chose other tables than the saved `account`'s.
    QString _placeKeptRefusal(const Ticket& account) const;
    /// Takes over the order counter the back end read, each time it announces one.
    void loadStored();
    void restoreOrderCounter(OrderNumberCounter counter);

    /// The save of `saveToTable` without leaving the ticket under edit: a QR order joins the ticket,
    /// whose unsaved lines stay.
    QCoro::Task<Ticket> _saveQueued(Ticket ticket, PosWorker worker);
    /// The save, move, charge or void of `started`, the copy the action began from, went through. A
    /// worker switch may have removed the screen while the action ran, and the next screen must not
    /// start from that copy. While that ticket is still the one under edit:
    /// - the account still open, it follows what the action stored (`next`, the answer of a move or a
    ///   line void, else the saved account) with what was edited on it since (`mergedEdits`); a save
    ///   with nothing edited since leaves it as the sale screen leaves it: lock released, read-only
    ///   reason cleared, no current ticket;
    /// - the account closed, what the ticket under edit asks beyond what the account took stays on a
    ///   new ticket in its place (`linesAddedSince`), told; nothing is left when nothing is asked.
    /// An edit made meanwhile that cannot stand (fewer of a dish the action sent, another mode or
    /// other tables) is told with the ticket.
    void _afterTicketAction(const Ticket& started, std::optional<Ticket> next);

    // The bodies of the queued operations.
    QCoro::Task<Ticket> runChangeTables(Ticket ticket, QStringList tableIds, PosWorker worker);
    QCoro::Task<std::optional<Ticket>> runVoidItem(Ticket ticket, QString itemId, PosWorker authorizer,
                                                   PosWorker worker, QString reason);
    QCoro::Task<Ticket> runVoidTicket(Ticket ticket, PosWorker authorizer, PosWorker worker, QString reason);

    /// Raises "<Mesa> ya tiene una cuenta abierta" for the first of `tableIds` that another open
    /// ticket holds.
    void ensureTablesFree(const QString& ticketId, const QStringList& tableIds) const;
    /// The saved open ticket with that id; when there is none, raises the refusal of a closed account
    /// (`refuseClosed`), else `PosActionException(refusal)`.
    Ticket savedVersionOf(const QString& ticketId, const QString& refusal) const;
    /// The lines of `after` that were sent in `before`.
    static QList<TicketItem> _newlyVoided(const Ticket& before, const Ticket& after);

    ModelContext& m_context;
    BusinessBackend& m_business;
    PosKitchen& m_kitchen;
    PosTicketLocks& m_locks;
    TicketsBackend& m_backend;
    StoringBackend& m_store;

    std::optional<OrderNumberCounter> m_orderCounter;
    OpenTickets m_openTickets;
    /// A ticket closed, saved or not, here or elsewhere: how, and the account as it closed.
    struct ClosedAccount {
        TicketStatus status = TicketStatus::paid;
        Ticket account{Ticket::Fields{}};
    };
    /// The tickets closed since, by id.
    QHash<QString, ClosedAccount> m_closedAccounts;
    /// The places of the link orders loaded into a ticket here, by ticket id.
    QHash<QString, QString> m_deliveryPlaces;
    std::unique_ptr<TicketEditor> m_editor;
};

} // namespace tepali
