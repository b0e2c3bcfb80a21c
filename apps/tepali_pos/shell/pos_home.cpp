/*
 * Builds the signed-in worker's home: one screen per destination, held in a navigation shell
 * together with the worker button. The screens share one data model and one worker, and are all
 * created up front. Signals from the kitchen, the printers and the tickets only feed a notice
 * collector; the model's change signal then makes the home act on it, by changing destination,
 * showing a message, or both.
 */
#include "apps/tepali_pos/shell/pos_home.h"

#include <QVBoxLayout>

#include "apps/tepali_pos/shell/worker_button.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/settings/items/items_screen.h"
#include "apps/tepali_pos/receipts/receipts_screen.h"
#include "apps/tepali_pos/settings/settings_screen.h"
#include "apps/tepali_pos/sale/sale_screen.h"
#include "apps/tepali_pos/cash/shift_screen.h"
#include "apps/tepali_pos/common/pos_message.h"
#include "tepali_ui/nav/app_shell.h"

namespace tepali {

PosHome::PosHome(PosData& model, PosWorker worker, std::function<void()> onSwitchWorker,
                 std::function<void()> onUnlinked, QWidget* parent)
    : QWidget(parent)
    , m_data(model)
    , m_worker(std::move(worker))
    , m_onSwitchWorker(std::move(onSwitchWorker))
    , m_onUnlinked(std::move(onUnlinked)) {
    // The parameters were moved from in the initializer list, so from here on only the members
    // hold the worker and the callbacks.
    QList<QWidget*> pages;
    for (TepaliDestination destination : allDestinations()) {
        pages.append(_screenFor(destination));
    }
    auto* button = new WorkerButton(m_worker);
    // The callback must not be empty, since calling an empty std::function throws.
    connect(button, &QAbstractButton::clicked, this, [this] { m_onSwitchWorker(); });
    m_shell = new TepaliAppShell(pages, button);
    connect(m_shell, &TepaliAppShell::destinationTapped, this, &PosHome::setDestination);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_shell);

    // Notices raised before the home was shown are never shown. Those of one model step wait for its
    // change notification, so that a ready order and a print problem of one step make one message.
    connect(&m_data.kitchen(), &PosKitchen::kitchenNotice, this,
            [this](const QString& text) { m_notices.kitchenNotice(text); });
    connect(&m_data.printers(), &PosPrinters::printProblem, this,
            [this](const QString& text) { m_notices.printProblem(text); });
    connect(&m_data.tickets(), &PosTickets::goHomeAsked, this, [this] { m_notices.goHomeAsked(); });
    connect(&m_data, &PosData::changed, this, &PosHome::_onDataChanged);
}

// Shell taps and notices that lead home both come through here, which keeps m_destination, later
// handed to the notices, in step with the shell.
void PosHome::setDestination(TepaliDestination destination) {
    m_destination = destination;
    m_shell->setDestination(destination);
}

QWidget* PosHome::_screenFor(TepaliDestination destination) {
    switch (destination) {
    case TepaliDestination::home:
        return new SaleScreen(m_data, m_worker);
    case TepaliDestination::receipts:
        return new ReceiptsScreen(m_data, m_worker);
    case TepaliDestination::items:
        return new ItemsScreen(m_data, m_worker);
    case TepaliDestination::shift:
        return new ShiftScreen(m_data, m_worker);
    case TepaliDestination::settings:
        return new SettingsScreen(m_data, m_worker, m_onSwitchWorker, m_onUnlinked);
    }
    // With no default case, compilers can warn when a new destination lacks a screen; getting here
    // is undefined behaviour.
    Q_UNREACHABLE();
}

void PosHome::_onDataChanged() {
    const HomeNoticeStep step = m_notices.take(m_destination);
    // The page changes before the message is shown, so a step asking for both shows its message
    // with the home destination already selected.
    if (step.goHome) {
        setDestination(TepaliDestination::home);
    }
    if (step.message) {
        showPosMessage(this, *step.message);
    }
}

} // namespace tepali
