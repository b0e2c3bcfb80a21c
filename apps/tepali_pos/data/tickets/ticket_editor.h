#pragma once

#include <optional>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/base/money.h"
#include "tepali_core/catalog/catalog.h"
#include "tepali_core/sale/service_mode.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {

class BusinessBackend;
class ModelContext;
class PosTicketLocks;
class PosTickets;

/// The ticket under edit on this device and why it may not be edited here: their one owner. The sale
/// screen asks its dialogs, then hands each change here; a change refused answers the sentence the
/// screen shows (the worker's role, a dish sold out or over its stock, a read-only ticket, a line that
/// moved on) and leaves the ticket as it was. The model's own steps replace or drop the ticket (another
/// device changed it, a QR or link order joined it, a save, charge or void left it) and say so once.
class TicketEditor : public QObject {
    Q_OBJECT

public:
    /// The ticket under edit in `context`, whose open tickets `tickets` holds; all of them outlive it.
    TicketEditor(ModelContext& context, BusinessBackend& business, const PosTickets& tickets,
                 PosTicketLocks& locks);

    /// The ticket under edit; none until a sale screen starts one, and after the model dropped it.
    const std::optional<Ticket>& ticket() const { return m_ticket; }
    /// Puts `ticket` under edit as it is (a model's answer to a void or a move of tables), or nothing.
    void setTicket(std::optional<Ticket> ticket);
    /// Why the open saved ticket may not be edited here.
    const std::optional<QString>& readOnlyReason() const { return m_readOnlyReason; }
    void setReadOnlyReason(std::optional<QString> reason);

    /// Starts a new empty dine-in ticket when none is under edit, as the sale screen opens.
    void begin();
    /// Gives the ticket's edit lock back and starts a new empty ticket in `mode` (the left ticket's
    /// mode when none) on `tableIds`.
    void leave(std::optional<ServiceMode> mode = std::nullopt, QStringList tableIds = {});
    /// Makes the saved `ticket`, in its latest saved version, the ticket under edit, read-only for
    /// `readOnly` when given.
    void openSaved(const Ticket& ticket, std::optional<QString> readOnly);
    /// The ticket under edit holds work that leaving it would lose: a saved ticket's unsent lines, or
    /// any line of one never saved.
    bool hasUnsavedWork() const;
    /// Why the ticket under edit may not be left for another table: its unsaved work.
    std::optional<QString> refusalToOpenTable() const;
    /// Another device changed the ticket under edit, which becomes `ticket` (its new version with the
    /// lines unsaved here), or closed it (none): the ticket is replaced or dropped with `reason` as its
    /// notice.
    void replaceFromElsewhere(std::optional<Ticket> ticket, const QString& reason);

    // The changes asked on the sale screen. Each answers none once made, else the sentence that
    // refused it, the ticket unchanged.

    /// Why `worker` may not take `product` at all, checked before any dialog: the role, then the dish
    /// sold out or inactive.
    std::optional<QString> refusalToTake(const Product& product, const PosWorker& worker) const;
    /// `refusalToTake`, then whether one more `product` fits its counted stock beside the unsent lines.
    std::optional<QString> refusalToAdd(const Product& product, const PosWorker& worker) const;
    /// Adds the new line `lineId` of `product` without options, at `openPrice` when its price is open.
    std::optional<QString> addProduct(const Product& product, const PosWorker& worker, const QString& lineId,
                                      std::optional<Money> openPrice = std::nullopt);
    /// Adds the lines of `product` chosen in the dish options sheet.
    std::optional<QString> addProduct(const Product& product, const PosWorker& worker,
                                      const QList<TicketItem>& lines);
    /// Sets the quantity of the unsent line `lineId`; a rise must fit the stock of the dish and of the
    /// options it holds, and zero removes the line.
    std::optional<QString> changeQuantity(const QString& lineId, int quantity);
    /// The menu's dish of `line`; none once it is off the menu.
    std::optional<Product> dishOf(const TicketItem& line) const;
    /// Why `worker` may not open the unsent `line` in the dish options sheet: the ticket read-only, the
    /// role, or its dish off the menu (`dishOf`). Keeps the edit lock alive when it may.
    std::optional<QString> beginLineEdit(const TicketItem& line, const PosWorker& worker);
    /// Puts `lines`, chosen in the dish options sheet, in the place of `line` of the ticket `ticketId`
    /// (no lines remove it), while that ticket is still under edit and the line still unsent.
    std::optional<QString> editLine(const QString& ticketId, const TicketItem& line,
                                    const QList<TicketItem>& lines);
    std::optional<QString> changeMode(ServiceMode mode);
    /// Carries the ticket under edit to the free table `tableId`: a ticket never saved moves there and
    /// eats in; a saved one without unsaved work is left for a new empty one on that table.
    std::optional<QString> takeFreeTable(const QString& tableId);
    /// Puts `name` on the ticket under edit while it is still the open ticket `ticketId`.
    void setCustomerName(const QString& ticketId, std::optional<QString> name);

    /// `ticket` with `lines` in the place of its pending line `lineId`: the pending lines after it
    /// follow the new lines in their order, and lines already sent keep their places.
    static Ticket replacePending(const Ticket& ticket, const QString& lineId, const QList<TicketItem>& lines);

    /// A step of the model (the tickets' actions, a QR order joining, a link order loaded or
    /// discarded) replaced the ticket under edit by `ticket`, or dropped it, telling `notice` once. A
    /// read-only reason stays only with a new version of the same ticket.
    void _replace(std::optional<Ticket> ticket, const std::optional<QString>& notice);

Q_SIGNALS:
    /// The ticket under edit or its read-only reason changed.
    void ticketChanged();
    /// The model replaced or dropped the ticket under edit, as `ticket()` now holds it, with the message
    /// that goes with the change when there is one. A one-time event of the model: emitted inside the
    /// step that raised it, before `ticketChanged()` and the step's `changed()`, never once the model
    /// was disposed.
    void ticketReplaced(const std::optional<QString>& notice);

private:
    /// `change` applied to the ticket under edit; the domain's refusal of it as its sentence.
    template <typename Change> std::optional<QString> _apply(Change change);
    std::optional<QString> _addLines(const QList<TicketItem>& lines);
    std::optional<QString> _stockLimit(const QString& lineId, int quantity) const;
    std::optional<TicketItem> _itemOf(const QString& lineId) const;
    /// The ticket under edit, or a new empty one in the last mode when none is.
    Ticket _current() const;
    static Ticket _emptyTicket(ServiceMode mode, QStringList tableIds);

    ModelContext& m_context;
    BusinessBackend& m_business;
    PosTicketLocks& m_locks;
    const PosTickets& m_tickets;
    std::optional<Ticket> m_ticket;
    std::optional<QString> m_readOnlyReason;
    /// The mode of the last ticket under edit, for the one that follows it once dropped.
    ServiceMode m_mode = ServiceMode::dineIn;
};

} // namespace tepali
