/*
 * Switches a device between the PIN screen and the home shell. Signing in or switching worker
 * changes `m_worker` and then calls `showPage`, which builds a new page and puts it in the
 * innermost layer.
 */
#include "apps/tepali_pos/shell/pos_flow.h"

#include <QVBoxLayout>

#include "apps/tepali_pos/shell/pos_home.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/orders/link/delivery_orders_layer.h"
#include "apps/tepali_pos/orders/qr/qr_orders_layer.h"

namespace tepali {

// `m_delivery` is declared before `m_qr` and so is built first, which the QR layer needs because
// it takes it as an argument.
PosFlow::PosFlow(PosData& model, QrAlarm& alarm, std::function<void()> onUnlinked,
                 std::chrono::milliseconds unlockPeriod, QWidget* parent)
    : QWidget(parent)
    , m_data(model)
    , m_onUnlinked(std::move(onUnlinked))
    , m_unlockPeriod(unlockPeriod)
    , m_delivery(new DeliveryOrdersLayer(model.business(), model.inbox(), model.tickets(), model.clock(),
                                         std::nullopt, nullptr))
    , m_qr(new QrOrdersLayer(model.business(), model.inbox(), model.tickets(), model.clock(), alarm,
                             std::nullopt, m_delivery)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_qr);
    showPage();
}

QWidget* PosFlow::page() const {
    return m_delivery->page();
}

void PosFlow::onLogin(PosWorker worker) {
    // The model gets the worker before the move below empties it.
    m_data.rememberWorker(worker);
    m_worker = std::move(worker);
    showPage();
}

void PosFlow::onSwitchWorker() {
    m_worker.reset();
    showPage();
}

void PosFlow::showPage() {
    QWidget* page = nullptr;
    if (m_worker) {
        page = new PosHome(
            m_data, *m_worker, [this] { onSwitchWorker(); }, m_onUnlinked);
    } else {
        page = new PinScreen(
            m_data, [this](PosWorker worker) { onLogin(std::move(worker)); }, m_unlockPeriod);
    }
    // Both layers are told of the worker at each change, also when there is none, since they
    // outlast the page.
    m_qr->setWorker(m_worker);
    m_delivery->setWorker(m_worker);
    m_delivery->setPage(page);
}

} // namespace tepali
