// The sale screen's road from a product tap to new lines, the editing of pending lines, the service
// mode and the opening of tables.

#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/sale/sale_screen.h"

#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/tickets/pos_ticket_locks.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/cash/cash_flows.h"
#include "apps/tepali_pos/common/pos_dialog.h"
#include "apps/tepali_pos/sale/ticket/fly_to_ticket.h"
#include "apps/tepali_pos/sale/options/modifier_sheet.h"
#include "apps/tepali_pos/sale/tables/table_tickets_dialog.h"
#include "apps/tepali_pos/sale/sale_dialogs.h"
#include "tepali_core/base/ids.h"
#include "tepali_ui/theme/pos_style.h"

namespace tepali {

std::optional<QString> SaleScreen::photoOf(const Product& product) const {
    return m_data.business().photoUrl(product);
}

// Returns a copy, so that a caller can keep the line across a wait while the ticket changes. An
// unknown id gives nullopt.
std::optional<TicketItem> SaleScreen::_itemOf(const QString& lineId) const {
    for (const TicketItem& item : ticket().items()) {
        if (item.id() == lineId) {
            return item;
        }
    }
    return std::nullopt;
}

// Each step can end the road: edit permission, the product itself, the open cash, the open price,
// the options. The product is judged before the cash, so a sold-out dish is refused without asking
// anyone to open the cash, and judged again afterwards because the ticket or the stock may have
// changed during that wait.
QCoro::Task<> SaleScreen::_onProductTap(Product product, std::optional<QRect> from) {
    const QPointer<SaleScreen> alive(this);
    auto asking = canEditNow();
    const bool mayEdit = co_await std::move(asking);
    if (!alive || !mayEdit || _refused(m_editor.refusalToTake(product, m_worker))) {
        co_return;
    }
    auto cash = ensureCashOpen(this, m_data, m_worker);
    const bool cashOpen = co_await std::move(cash);
    if (!alive || !cashOpen || _refused(m_editor.refusalToAdd(product, m_worker))) {
        co_return;
    }
    std::optional<Money> openPrice;
    if (product.openPrice()) {
        auto asked = askOpenPrice(this, product);
        openPrice = co_await std::move(asked);
        if (!alive || !openPrice) {
            co_return;
        }
    }
    // The id is made once, for whichever road follows. The options sheet can return several lines
    // and takes further ids from newId.
    const QString lineId = newUuidV7();
    std::optional<QString> refusal;
    if (product.hasModifiers()) {
        ModifierSheetInput input{
            .product = product,
            .lineId = lineId,
            .newId = [data = QPointer<PosData>(&m_data)] { return data ? data->newId() : newUuidV7(); },
            .editing = std::nullopt,
            .workerId = m_worker.id(),
            .openPrice = openPrice,
            .ticketItems = ticket().items(),
            .photo = photoOf(product),
        };
        auto sheet = showModifierSheet(this, std::move(input));
        const std::optional<QList<TicketItem>> lines = co_await std::move(sheet);
        if (!alive || !lines || lines->isEmpty()) {
            co_return;
        }
        refusal = m_editor.addProduct(product, m_worker, *lines);
    } else {
        refusal = m_editor.addProduct(product, m_worker, lineId, openPrice);
    }
    // The editor has the last word, as the sheet may have stood open for long. A refused product
    // shows its reason and does not fly.
    if (refusal) {
        showMessage(*refusal);
    } else if (from) {
        _flyToTicket(*from, product);
    }
}

// Launches the picture towards the ticket's total. Both callbacks run later and hold guarded
// pointers, so a screen deleted in mid-flight is not touched.
void SaleScreen::_flyToTicket(QRect from, const Product& product) {
    // Reduced motion stops the flight; Qt Widgets offers no query for accessible navigation.
    if (PosStyle::motion().count() == 0) {
        return;
    }
    const QPointer<TicketBumpSignal> signal(m_bumpSignal);
    const QPointer<SaleScreen> alive(this);
    m_flights->launch(
        this, from, photoOf(product),
        [signal] {
            if (signal) {
                signal->bump();
            }
        },
        [alive]() -> std::optional<QRect> {
            if (!alive) {
                return std::nullopt;
            }
            // The target is looked up at each call and not at launch, so a window resized in
            // mid-flight sends the picture to the total of the present layout.
            const QString key = alive->wide() ? kPanelTarget : kBarTarget;
            return globalRectOf(alive->findChild<QWidget*>(key));
        });
}

QCoro::Task<> SaleScreen::_editItem(TicketItem item) {
    // This must come before the sheet is built: beginLineEdit refuses a line whose dish has left
    // the menu, and the product is dereferenced below without a further test.
    if (m_busy || _refused(m_editor.beginLineEdit(item, m_worker))) {
        co_return;
    }
    const std::optional<Product> product = m_editor.dishOf(item);
    const QPointer<SaleScreen> alive(this);
    const QString ticketId = ticket().id();
    ModifierSheetInput input{
        .product = *product,
        .lineId = item.id(),
        .newId = [data = QPointer<PosData>(&m_data)] { return data ? data->newId() : newUuidV7(); },
        .editing = item,
        .workerId = item.addedBy().value_or(m_worker.id()),
        .openPrice = product->openPrice() ? std::optional(item.unitPrice()) : std::nullopt,
        .ticketItems = ticket().items(),
        .photo = photoOf(*product),
    };
    auto sheet = showModifierSheet(this, std::move(input));
    const std::optional<QList<TicketItem>> lines = co_await std::move(sheet);
    if (alive && lines) {
        // The line may have been sent while the sheet was open. The ticket id and the old item let
        // the editor recognise that and refuse the change.
        _refused(m_editor.editLine(ticketId, item, *lines));
    }
}

QCoro::Task<> SaleScreen::_openTables() {
    const QPointer<SaleScreen> alive(this);
    auto sheet = openTablesSheet();
    const std::optional<QString> tableId = co_await std::move(sheet);
    if (!alive || !tableId) {
        co_return;
    }
    // A free table goes to the ticket under edit and asks for no lock. A table with one account
    // opens it directly, and with several the worker chooses.
    const QList<Ticket> there = m_data.tickets().openTicketsAt(*tableId);
    if (there.isEmpty()) {
        if (const std::optional<QString> refusal = m_editor.takeFreeTable(*tableId)) {
            showMessage(*refusal);
        }
        co_return;
    }
    std::optional<Ticket> chosen = there.first();
    if (there.size() > 1) {
        auto choosing = _chooseTicket(*tableId, there);
        chosen = co_await std::move(choosing);
        if (!alive || !chosen) {
            co_return;
        }
    }
    // Opening the ticket already under edit would replace it with the stored one and lose its
    // unsent lines.
    if (chosen->id() == ticket().id()) {
        co_return;
    }
    if (const std::optional<QString> refusal = m_editor.refusalToOpenTable()) {
        showMessage(*refusal);
        co_return;
    }
    auto opening = _openSaved(*chosen);
    co_await std::move(opening);
}

// Shows the saved ticket at once and settles its lock afterwards. m_busy and m_opening stay set
// during the wait, so a product tapped meanwhile is not added.
QCoro::Task<> SaleScreen::_openSaved(Ticket saved) {
    if (m_busy) {
        co_return;
    }
    const QPointer<SaleScreen> alive(this);
    const QPointer<PosData> model(&m_data);
    auto taking = m_data.locks().takeTicket(saved, m_worker);
    m_busy = true;
    m_opening = true;
    m_editor.openSaved(saved, std::nullopt);
    std::optional<TicketAccess> access;
    try {
        access = co_await std::move(taking);
    } catch (...) {
        access.reset();
    }
    if (!alive) {
        // Nobody edits the ticket any more: its lock goes back at once.
        if (model && access && access->granted) {
            model->locks().releaseTicket();
        }
        co_return;
    }
    m_opening = false;
    m_busy = false;
    refresh();
    if (!access) {
        co_return;
    }
    // The ticket under edit may have changed during the wait. If it is still this one, it is
    // opened again with the lock's answer, read-only when refused; if not, a granted lock is given
    // back.
    if (ticket().id() == saved.id()) {
        m_editor.openSaved(saved, access->granted ? std::nullopt : access->message);
        if (const std::optional<QString> text = access->message ? access->message : access->notice) {
            showMessage(*text);
        }
    } else if (access->granted) {
        m_data.locks().releaseTicket();
    }
}

QCoro::Task<std::optional<Ticket>> SaleScreen::_chooseTicket(QString tableId, QList<Ticket> tickets) {
    auto choosing =
        chooseTableTicket(this, m_data.business(), m_data.tickets(), std::move(tableId), std::move(tickets));
    const std::optional<Ticket> chosen = co_await std::move(choosing);
    co_return chosen;
}

} // namespace tepali
