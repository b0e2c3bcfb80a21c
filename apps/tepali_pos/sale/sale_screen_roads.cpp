// Where the tables sheet, the table picker, the charge and the voids join the sale screen.

#include "apps/tepali_pos/sale/sale_screen.h"

#include <utility>

#include <QPointer>

#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/sale/sale_charge_road.h"
#include "apps/tepali_pos/sale/sale_void_road.h"
#include "apps/tepali_pos/sale/tables/tables_sheet.h"

namespace tepali {

namespace {

/// The business's kitchen display is in use, even while its link is down: it strikes voided lines out.
bool usesKitchenScreen(const PosData& data) {
    switch (data.kitchen().kitchenConnection().status) {
    case KitchenLinkStatus::connected:
    case KitchenLinkStatus::searching:
    case KitchenLinkStatus::unreachable:
    case KitchenLinkStatus::otherVersion:
        return true;
    case KitchenLinkStatus::notUsed:
    case KitchenLinkStatus::noKey:
    case KitchenLinkStatus::noKitchen:
        break;
    }
    return false;
}

} // namespace

QCoro::Task<std::optional<QString>> SaleScreen::openTablesSheet() {
    auto sheet = tepali::openTablesSheet(this, m_data, ticket().tableIds());
    const std::optional<QString> tableId = co_await std::move(sheet);
    co_return tableId;
}

QCoro::Task<> SaleScreen::startCharge() {
    // A second press while the first one waits for the ticket's lock would open a second payment
    // sheet, whose Yape alerts could then be claimed for a ticket already charged.
    if (m_charging || ticket().isEmpty()) {
        co_return;
    }
    const QPointer<SaleScreen> alive(this);
    m_charging = true;
    auto readying = _readyToEdit();
    if (co_await std::move(readying)) {
        ChargeRoadHooks hooks{
            .setBusy = [this](bool busy) { setBusy(busy); },
            // The payment sheet sits on the window and may outlive this screen: the name goes to the
            // model's editor, which keeps it only on that ticket.
            .setCustomerName =
                [editor = QPointer<TicketEditor>(&m_editor)](const QString& ticketId,
                                                             std::optional<QString> name) {
                    if (editor) {
                        editor->setCustomerName(ticketId, std::move(name));
                    }
                },
            .leaveTicket = [this] { m_editor.leave(); },
            .documentWait = m_documentWait,
        };
        auto charging = chargeTicket(this, m_data, ticket(), m_worker, std::move(hooks));
        co_await std::move(charging);
    }
    if (alive) {
        m_charging = false;
    }
}

QCoro::Task<> SaleScreen::voidLine(QString itemId) {
    const QPointer<SaleScreen> alive(this);
    auto readying = _readyToEdit();
    if (!co_await std::move(readying)) {
        co_return;
    }
    VoidRoadHooks hooks{.setBusy = [this](bool busy) { setBusy(busy); },
                        .kitchenScreen = usesKitchenScreen(m_data)};
    auto voiding = voidTicketLine(this, m_data, ticket(), std::move(itemId), m_worker, std::move(hooks));
    const VoidOutcome outcome = co_await std::move(voiding);
    if (alive) {
        applyVoid(outcome);
    }
}

QCoro::Task<> SaleScreen::voidTicket() {
    const QPointer<SaleScreen> alive(this);
    auto readying = _readyToEdit();
    if (!co_await std::move(readying)) {
        co_return;
    }
    VoidRoadHooks hooks{.setBusy = [this](bool busy) { setBusy(busy); },
                        .kitchenScreen = usesKitchenScreen(m_data)};
    auto voiding = voidWholeTicket(this, m_data, ticket(), m_worker, std::move(hooks));
    const VoidOutcome outcome = co_await std::move(voiding);
    if (alive) {
        applyVoid(outcome);
    }
}

void SaleScreen::applyVoid(const VoidOutcome& outcome) {
    switch (outcome.next) {
    case VoidOutcome::Next::replace:
        if (outcome.ticket) {
            m_editor.setTicket(*outcome.ticket);
        }
        break;
    case VoidOutcome::Next::leave:
        m_editor.leave(ServiceMode::dineIn, {});
        break;
    case VoidOutcome::Next::keep:
        break;
    }
    if (outcome.message) {
        showMessage(*outcome.message);
    }
}

QCoro::Task<bool> SaleScreen::_readyToEdit() {
    if (m_busy) {
        co_return false;
    }
    const QPointer<SaleScreen> alive(this);
    auto asking = canEditNow();
    const bool mayEdit = co_await std::move(asking);
    co_return alive&& mayEdit;
}

void SaleScreen::setBusy(bool busy) {
    m_busy = busy;
    refresh();
}

} // namespace tepali
