// What the sale screen hands to the ticket panel, and the panel's actions that are not charging or
// voiding: saving on a table, moving and joining tables, the pre-bill, the kitchen reprint, the
// take-away name and the detail of a sent line.

#include "apps/tepali_pos/sale/sale_screen.h"

#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/context/pos_error.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/common/paper_preview.h"
#include "apps/tepali_pos/sale/ticket/fly_to_ticket.h"
#include "apps/tepali_pos/sale/tables/table_picker_dialog.h"
#include "apps/tepali_pos/sale/ticket/ticket_line_detail_dialog.h"
#include "apps/tepali_pos/checkout/take_away_name_dialog.h"
#include "apps/tepali_pos/sale/sale_dialogs.h"
#include "tepali_core/base/errors.h"

namespace tepali {

// Builds the panel's whole input from the ticket and the screen's present state. Nothing in it
// updates by itself: a change of m_busy or of the read-only reason shows once a new input is
// built, so setBusy follows its flag with refresh.
TicketPanelInput SaleScreen::_panel(const Ticket& ticket, std::optional<QString> totalKey) {
    TicketPanelInput input;
    input.ticket = ticket;
    input.actions = _actionsFor(ticket);
    if (!ticket.tableIds().isEmpty()) {
        input.tablesLabel = m_data.tickets().tablesLabel(ticket.tableIds());
    }
    input.hint = _hintFor(ticket);
    input.closable = _closable(ticket);
    input.voidable = canVoidItems(ticket);
    input.menuActions = menuFor(ticket);
    // The read-only reason wins over the review warning: a ticket that cannot be edited here shows
    // that reason, even when it also needs review.
    if (const std::optional<QString> reason = _readOnly()) {
        input.notice = reason;
    } else if (ticket.needsReview()) {
        input.notice =
            QStringLiteral("Revisar: esta mesa se abrió en dos equipos sin internet. Cobra la cuenta "
                           "correcta y anula la que sobra.");
    }
    if (m_data.tickets().isSavedTicket(ticket.id())) {
        input.kitchenStatus = m_data.kitchen().kitchenStatusOf(ticket.id());
    }
    input.opening = m_opening;
    input.namesCustomer = !_readOnly() && m_data.tickets().takesCustomerName(ticket);
    input.totalKey = totalKey;
    // Key and signal go together: a panel built without a total key gets a null signal, so a
    // landing product does not pulse it.
    input.bumpSignal = totalKey ? m_bumpSignal : nullptr;
    return input;
}

// Wires one panel to the screen; inSheet marks the panel that stands in a sheet. Quantity changes,
// line voids and line taps leave that sheet open. The actions, the menu entries, closing and the
// customer name close it first, so that what they open does not stack on it.
void SaleScreen::_listenTo(TicketPanel* panel, bool inSheet) {
    connect(panel, &TicketPanel::quantityChanged, this, [this](const QString& lineId, int quantity) {
        _refused(m_editor.changeQuantity(lineId, quantity));
    });
    // The task may be dropped: a QCoro task starts at the call and runs on without being awaited.
    // voidLine takes the id by value, so it does not depend on the signal's reference after its
    // first wait.
    connect(panel, &TicketPanel::voidAsked, this, [this](const QString& lineId) { voidLine(lineId); });
    connect(panel, &TicketPanel::lineTapped, this, &SaleScreen::_onTicketItemTap);
    const auto leaveSheet = [this, inSheet] {
        // m_sheet is read when the signal arrives, not when it is connected, so a sheet already
        // gone by then is skipped.
        if (inSheet && m_sheet) {
            m_sheet->reject();
        }
    };
    connect(panel, &TicketPanel::actionChosen, this, [this, leaveSheet](TicketActionKind kind) {
        leaveSheet();
        _runAction(kind);
    });
    connect(panel, &TicketPanel::menuActionChosen, this, [this, leaveSheet](TicketMenuKind kind) {
        leaveSheet();
        _runMenuAction(kind);
    });
    connect(panel, &TicketPanel::closeAsked, this, [this, leaveSheet] {
        leaveSheet();
        m_editor.leave(ServiceMode::dineIn);
    });
    connect(panel, &TicketPanel::customerNameEditAsked, this, [this, leaveSheet] {
        leaveSheet();
        _editCustomerName();
    });
    connect(panel, &TicketPanel::customerNameRemoveAsked, this, [this, leaveSheet] {
        leaveSheet();
        m_editor.setCustomerName(ticket().id(), std::nullopt);
    });
}

// Starts the chosen action and may return before it ends: the three are coroutines whose tasks are
// dropped here, so the return does not mean that the ticket was printed, charged or saved.
void SaleScreen::_runAction(TicketActionKind kind) {
    switch (kind) {
    case TicketActionKind::preBill:
        _printPreBill();
        return;
    case TicketActionKind::charge:
        startCharge();
        return;
    case TicketActionKind::saveToTable:
        _saveToTable();
        return;
    }
}

void SaleScreen::_runMenuAction(TicketMenuKind kind) {
    switch (kind) {
    case TicketMenuKind::moveTables:
        // Moving and joining share one road. The flag picks the picker's mode and the wording of
        // the message; the model call is the same for both.
        _changeTables(false);
        return;
    case TicketMenuKind::joinTables:
        _changeTables(true);
        return;
    case TicketMenuKind::reprintKitchen:
        _reprintKitchen();
        return;
    case TicketMenuKind::voidTicket:
        voidTicket();
        return;
    }
}

// Looks at the permission alone. An empty ticket, m_busy and the read-only state are weighed by
// the callers, which lets _hintFor use the same test to explain a missing charge.
bool SaleScreen::_canCharge() const {
    return m_worker.can(Permission::paymentsRegister);
}

// The rule for voids and also, through menuFor, for moving and joining tables. It needs the
// permission to create orders and not the one to charge, so a waiter who cannot charge still gets
// these entries.
bool SaleScreen::canVoidItems(const Ticket& ticket) const {
    return m_data.tickets().isSavedTicket(ticket.id()) && m_worker.can(Permission::ordersCreate) && !m_busy &&
           !_readOnly();
}

// A read-only ticket gets no buttons. Otherwise take-away leads to the charge, a saved ticket with
// nothing pending to the charge as well, and the rest to saving. The pre-bill comes first wherever
// it is listed.
QList<TicketAction> SaleScreen::_actionsFor(const Ticket& ticket) {
    if (_readOnly()) {
        return {};
    }
    const bool empty = ticket.isEmpty();
    const bool saved = m_data.tickets().isSavedTicket(ticket.id());
    const bool receipts = m_data.printers().canPrintReceipts();
    const TicketAction preBill{QStringLiteral("Imprimir precuenta"), TicketActionKind::preBill, false,
                               !empty && !m_busy};
    QList<TicketAction> actions;
    if (ticket.mode() == ServiceMode::takeAway) {
        if (receipts && !saved && !empty) {
            actions.append(preBill);
        }
        // A worker who may not charge sees this button disabled, whereas the saved ticket below
        // leaves the charge out altogether. In both cases _hintFor tells the worker whom to ask.
        actions.append({QStringLiteral("Continuar con el pago"), TicketActionKind::charge, true,
                        !empty && _canCharge() && !m_busy});
        return actions;
    }
    // One pending line is enough to skip this branch. A saved chicha with a new limonada is
    // offered "Guardar en mesa" alone, without pre-bill or charge, until the limonada has been
    // sent.
    if (saved && !ticket.hasPendingItems()) {
        if (receipts) {
            actions.append(preBill);
        }
        if (_canCharge()) {
            actions.append({QStringLiteral("Cobrar ") + ticket.total().format(), TicketActionKind::charge,
                            true, !empty && !m_busy});
        }
        return actions;
    }
    if (receipts && !saved && !empty) {
        actions.append(preBill);
    }
    actions.append({actionLabelOf(ticket.mode()), TicketActionKind::saveToTable, true, !empty && !m_busy});
    return actions;
}

QList<TicketMenuAction> SaleScreen::menuFor(const Ticket& ticket) {
    QList<TicketMenuAction> entries;
    const bool voids = canVoidItems(ticket);
    if (voids && ticket.mode() == ServiceMode::dineIn) {
        entries.append(
            {QStringLiteral("Mover a otra mesa"), TicketMenuIcon::swap, TicketMenuKind::moveTables});
        entries.append({QStringLiteral("Unir otra mesa"), TicketMenuIcon::link, TicketMenuKind::joinTables});
    }
    // Unlike canVoidItems, this condition does not look at _readOnly: a reprint takes a kitchen
    // order and not the ticket, so the entry can stand on a read-only ticket.
    if (m_data.tickets().isSavedTicket(ticket.id()) && !m_busy && m_worker.can(Permission::ordersCreate) &&
        m_data.printers().canReprintKitchen() && !m_data.kitchen().kitchenOrdersOf(ticket.id()).isEmpty()) {
        entries.append(
            {QStringLiteral("Reimprimir comanda"), TicketMenuIcon::print, TicketMenuKind::reprintKitchen});
    }
    if (voids) {
        entries.append(
            {QStringLiteral("Anular cuenta"), TicketMenuIcon::block, TicketMenuKind::voidTicket, true});
    }
    return entries;
}

std::optional<QString> SaleScreen::_hintFor(const Ticket& ticket) const {
    // True where the charge is the next step. A waiter with a saved, fully sent ticket gets the
    // hint; the same waiter with a new table ticket does not, because saving comes first there.
    const bool charges = ticket.mode() == ServiceMode::takeAway ||
                         (m_data.tickets().isSavedTicket(ticket.id()) && !ticket.hasPendingItems());
    if (!ticket.isEmpty() && !_canCharge() && charges) {
        return QStringLiteral("Tu rol no cobra: pide a caja que cobre esta cuenta.");
    }
    return std::nullopt;
}

QCoro::Task<> SaleScreen::_saveToTable() {
    if (ticket().isEmpty()) {
        co_return;
    }
    const QPointer<SaleScreen> alive(this);
    auto readying = _readyToEdit();
    // _readyToEdit also answers false when the screen has gone during the wait, so this test
    // covers both cases and the members may be used after it.
    if (!co_await std::move(readying)) {
        co_return;
    }
    // Copied after the wait, so that it holds the ticket as it stands once editing is allowed. The
    // copy is what gets saved, even if the ticket under edit changes later.
    Ticket toSave = ticket();
    if (toSave.tableIds().isEmpty()) {
        auto picking = pickTablesFor(this, m_data.tickets(), m_data.tables(), TablePick::save, {});
        const std::optional<QStringList> tables = co_await std::move(picking);
        if (!alive || !tables) {
            co_return;
        }
        // withTables can refuse the chosen tables by throwing. The catch stands here because this
        // step runs before the action is handed to run.
        try {
            toSave = toSave.withTables(*tables);
        } catch (const TepaliError& error) {
            showMessage(error.message());
            co_return;
        }
    }
    // A coroutine lambda reads its captures from the closure object, not from its own frame. The
    // closure is kept in a local and the run is awaited below, so the captures live as long as the
    // action; an unawaited temporary would leave them dangling.
    std::function<QCoro::Task<>()> action = [this, alive, toSave]() -> QCoro::Task<> {
        auto saving = m_data.tickets().saveToTable(toSave, m_worker);
        const Ticket saved = co_await std::move(saving);
        if (!alive) {
            co_return;
        }
        showMessage(QStringLiteral("Guardado en ") + m_data.tickets().tablesLabel(saved.tableIds()) +
                    QStringLiteral(" · Pedido ") + saved.orderNumber().value_or(QString()));
        // Leaves the ticket only after the save succeeded: if saveToTable throws, this line is not
        // reached and the ticket stays under edit.
        m_editor.leave();
    };
    auto running = run(action);
    co_await std::move(running);
}

QCoro::Task<> SaleScreen::_changeTables(bool join) {
    const QPointer<SaleScreen> alive(this);
    auto readying = _readyToEdit();
    if (!co_await std::move(readying)) {
        co_return;
    }
    auto picking = pickTablesFor(this, m_data.tickets(), m_data.tables(),
                                 join ? TablePick::join : TablePick::move, ticket().tableIds());
    const std::optional<QStringList> chosen = co_await std::move(picking);
    if (!alive || !chosen) {
        co_return;
    }
    const Ticket current = ticket();
    const QStringList tables = *chosen;
    std::function<QCoro::Task<>()> action = [this, alive, current, tables, join]() -> QCoro::Task<> {
        // The model is not told whether this is a move or a join, so the list must be the ticket's
        // complete new set of tables. Joining Mesa 3 to Mesa 2 passes both.
        auto changing = m_data.tickets().changeTables(current, tables, m_worker);
        const Ticket moved = co_await std::move(changing);
        // The model has put the moved ticket under edit, past a worker switch too.
        if (!alive) {
            co_return;
        }
        showMessage((join ? QStringLiteral("Mesas unidas: ") : QStringLiteral("Cuenta movida a ")) +
                    m_data.tickets().tablesLabel(moved.tableIds()));
    };
    auto running = run(action);
    co_await std::move(running);
}

// Takes neither _readyToEdit nor run, since printing does not edit the ticket. It therefore
// handles its own failures, and shows them only while the screen exists.
QCoro::Task<> SaleScreen::_printPreBill() {
    const Ticket current = ticket();
    if (current.isEmpty()) {
        co_return;
    }
    const QPointer<SaleScreen> alive(this);
    try {
        auto printing = m_data.printers().printPreBill(current, m_worker);
        const PrintResult result = co_await std::move(printing);
        if (!alive) {
            co_return;
        }
        auto showing =
            showPrintResult(this, result, QStringLiteral("Precuenta"), QStringLiteral("Precuenta impresa"));
        co_await std::move(showing);
    } catch (...) {
        if (alive) {
            showMessage(describePosError(std::current_exception()));
        }
    }
}

QCoro::Task<> SaleScreen::_reprintKitchen() {
    const QList<KitchenOrder> orders = m_data.kitchen().kitchenOrdersOf(ticket().id());
    if (orders.isEmpty()) {
        co_return;
    }
    const QPointer<SaleScreen> alive(this);
    auto choosing = showKitchenReprintDialog(this, orders);
    const std::optional<KitchenOrder> order = co_await std::move(choosing);
    if (!alive || !order) {
        co_return;
    }
    std::function<QCoro::Task<>()> action = [this, alive, order = *order]() -> QCoro::Task<> {
        auto reprinting = m_data.printers().reprintKitchenOrder(order, m_worker);
        co_await std::move(reprinting);
        // The order is printed whether or not the screen is still there; just the message depends
        // on it.
        if (alive) {
            showMessage(QStringLiteral("Comanda enviada otra vez a imprimir"));
        }
    };
    auto running = run(action);
    co_await std::move(running);
}

QCoro::Task<> SaleScreen::_editCustomerName() {
    if (blockedByReadOnly()) {
        co_return;
    }
    const QPointer<SaleScreen> alive(this);
    // Taken before the dialog opens, so that the name goes to the ticket it was asked for, even if
    // another one is under edit when the dialog closes.
    const QString ticketId = ticket().id();
    auto asking = askTakeAwayName(this, ticket().customerName());
    const std::optional<QString> name = co_await std::move(asking);
    if (alive && name) {
        m_editor.setCustomerName(ticketId, *name);
    }
}

void SaleScreen::_onTicketItemTap(const QString& itemId) {
    const std::optional<TicketItem> item = _itemOf(itemId);
    if (!item) {
        return;
    }
    // Just pending lines open for editing. Sent and voided ones show their detail, where a sent
    // line may offer its void.
    if (item->status() == ItemStatus::pending) {
        _editItem(*item);
    } else {
        _showItemDetail(*item);
    }
}

QCoro::Task<> SaleScreen::_showItemDetail(TicketItem item) {
    const QPointer<SaleScreen> alive(this);
    const std::optional<QString> addedBy =
        item.addedBy() ? std::optional(m_data.workerName(*item.addedBy())) : std::nullopt;
    const std::optional<QString> voidedBy =
        item.voidedBy() ? std::optional(m_data.workerName(*item.voidedBy())) : std::nullopt;
    const bool canVoid = item.status() != ItemStatus::voided && canVoidItems(ticket());
    auto* dialog = new TicketLineDetailDialog(this, item, addedBy, voidedBy, canVoid);
    auto showing = awaitDialog(dialog);
    const std::optional<bool> voidIt = co_await std::move(showing);
    // Ends on three outcomes: the screen is gone, the dialog was dismissed without an answer, or
    // the answer was not to void.
    if (!alive || !voidIt || !*voidIt) {
        co_return;
    }
    // The line is looked up again because it may have been voided or removed while the dialog
    // stood open; the item passed in is a copy from before. voidLine then checks that the ticket
    // may still be edited.
    const std::optional<TicketItem> now = _itemOf(item.id());
    if (now && now->status() == ItemStatus::sent) {
        auto voiding = voidLine(item.id());
        co_await std::move(voiding);
    } else {
        showMessage(item.name() + QStringLiteral(" ya no se puede anular desde aquí"));
    }
}

} // namespace tepali
