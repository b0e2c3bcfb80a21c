/*
 * Keeps the link between this device and the kitchen display. _updateKitchenLink decides whether a
 * KitchenClient should run, and that client calls back for addresses to try, for orders to deliver
 * and with orders it received. The back end goes away with the model, so the coroutines hold the
 * stores by shared_ptr and the model by QPointer, and check that pointer after waiting before they
 * touch members again. The count of waiting orders comes from the same query that feeds the
 * client.
 */
#include "apps/tepali_pos/data/linked/linked_backend.h"

#include <utility>

#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/base/ipv4_text.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/kitchen/kitchen_order_store.h"
#include "tepali_data/kitchen/lan_signer.h"
#include "tepali_data/operations/operations_store.h"

namespace tepali {

namespace {

/// How far back kitchen orders still count as on their way to the display.
constexpr qint64 kWaitingSeconds = 3 * 60 * 60;

const QString kBadAddress =
    QStringLiteral("Escribe la dirección como aparece en Velkora, por ejemplo 192.168.1.50");

/// The client keeps its jobs until it has stopped; nobody waits for that.
QCoro::Task<> disposeClient(std::unique_ptr<KitchenClient> client) {
    // This frame owns the client, so it is destroyed after dispose() has finished, although
    // _stopKitchen drops the task without awaiting it.
    auto disposing = client->dispose();
    co_await std::move(disposing);
}

// Gives the client a finished task with no addresses when the model is already gone, so its
// callback never has to touch the back end.
QCoro::Task<QList<KitchenEndpoint>> noEndpoints() {
    co_return QList<KitchenEndpoint>{};
}

QCoro::Task<> nothing() {
    co_return;
}

// Serves both the client's deliveries and the count on screen, each with a window of three hours:
// at 20:00 it asks for orders since 17:00. The store is passed by value so that it lives until the
// query ends.
QCoro::Task<QList<KitchenOrder>> pendingOf(std::shared_ptr<OperationsStore> operations, QDateTime since) {
    auto pending = operations->kitchenOrders().pendingDelivery(since);
    co_return co_await std::move(pending);
}

/// The back end goes with `model`, so it is looked for after the wait.
QCoro::Task<> recountThenNotify(LinkedBackend& backend, QPointer<PosData> model) {
    auto refresh = backend._refreshWaiting();
    co_await std::move(refresh);
    if (model) {
        model->notifyChanged();
    }
}

KitchenLinkStatus statusOf(KitchenLinkState state) {
    switch (state) {
    case KitchenLinkState::searching:
        return KitchenLinkStatus::searching;
    case KitchenLinkState::connected:
        return KitchenLinkStatus::connected;
    case KitchenLinkState::unreachable:
        return KitchenLinkStatus::unreachable;
    case KitchenLinkState::otherVersion:
        return KitchenLinkStatus::otherVersion;
    }
    // Reached just for a value outside the enumeration; such a state is shown as still searching.
    return KitchenLinkStatus::searching;
}

/// The typed address with each group of its host in plain decimal, its port kept as typed.
QString plainAddress(const QString& trimmed) {
    const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        return plainDecimalIPv4(trimmed);
    }
    return plainDecimalIPv4(trimmed.left(colon).trimmed()) + trimmed.mid(colon);
}

} // namespace

// Can be called again after any change to the key, the addresses or the output. The client is
// stopped when the key gives no signer, when there is neither a kitchen device nor a usable typed
// address, when the model is disposed, or when orders go to the printer.
void LinkedBackend::_updateKitchenLink() {
    const std::optional<LanSigner> signer = LanSigner::tryCreate(m_lanKey);
    const bool somewhere =
        m_hasKitchenDevice || KitchenEndpoint::tryParse(m_manualKitchenAddress).has_value();
    if (!signer || !somewhere || m_model->disposed() || m_kitchenOutput == QStringLiteral("printer")) {
        _stopKitchen();
        return;
    }
    // A client with the same key is left running. It needs no restart for a new address, because
    // its endpoints callback reads the current addresses each time it is called.
    if (m_kitchenClient && m_kitchenClientKey == m_lanKey) {
        return;
    }
    _stopKitchen();
    // Must come after _stopKitchen, which resets the key. Set earlier it would be lost, and each
    // later call would replace a working client.
    m_kitchenClientKey = m_lanKey;
    const QPointer<PosData> self(m_model);
    const std::shared_ptr<OperationsStore> operations = m_operations;
    const std::shared_ptr<const Clock> time = m_clock;
    // The callbacks may run after the back end is gone, so they test `self` before using `this`.
    KitchenClient::Endpoints endpoints = [this, self] { return self ? _kitchenEndpoints() : noEndpoints(); };
    KitchenClient::OnConnected connected = [this, self](KitchenEndpoint endpoint) {
        if (self) {
            writeSetting(device_setting::kitchenLastEndpoint, endpoint.toString());
        }
        return nothing();
    };
    KitchenClient::OnOrders received = [this, self](QList<KitchenOrder> orders) {
        return self ? _onKitchenOrders(std::move(orders)) : nothing();
    };
    // Captures the store and the clock instead of `this`, so it needs no check of the model. The
    // three hours are counted back from each call, not from the client's start.
    KitchenClient::PendingOrders pending = [operations, time] {
        return pendingOf(operations, time->now().addSecs(-kWaitingSeconds));
    };
    m_kitchenClient = std::make_unique<KitchenClient>(
        m_identity.businessId(), m_identity.deviceId(), m_identity.deviceName(), std::move(endpoints),
        std::move(connected), std::move(received), std::move(pending), *signer, m_kitchenScanner,
        m_kitchenTimings);
    QObject::connect(m_kitchenClient.get(), &KitchenClient::changes, m_model, &PosData::notifyChanged);
    m_kitchenClient->start();
}

// The client is moved out of the member first, so the back end has none from this moment and a new
// one can start while the old one winds down. Disconnecting it keeps its last changes from
// reaching the model.
void LinkedBackend::_stopKitchen() {
    m_kitchenClientKey.reset();
    if (!m_kitchenClient) {
        return;
    }
    std::unique_ptr<KitchenClient> client = std::move(m_kitchenClient);
    QObject::disconnect(client.get(), nullptr, m_model, nullptr);
    disposeClient(std::move(client));
}

// Lists the typed address first, then the last one that connected, then those in
// m_kitchenEndpoints. Nothing removes duplicates, so one address can appear more than once.
QCoro::Task<QList<KitchenEndpoint>> LinkedBackend::_kitchenEndpoints() {
    const QPointer<PosData> self(m_model);
    const std::shared_ptr<DeviceSettingsStore> settings = m_settings;
    QList<KitchenEndpoint> endpoints;
    if (const std::optional<KitchenEndpoint> manual = KitchenEndpoint::tryParse(m_manualKitchenAddress)) {
        endpoints.append(*manual);
    }
    auto read = settings->read(device_setting::kitchenLastEndpoint);
    const std::optional<QString> last = co_await std::move(read);
    if (const std::optional<KitchenEndpoint> stored = KitchenEndpoint::tryParse(last)) {
        endpoints.append(*stored);
    }
    if (self) {
        endpoints.append(m_kitchenEndpoints);
    }
    co_return endpoints;
}

QCoro::Task<> LinkedBackend::_onKitchenOrders(QList<KitchenOrder> orders) {
    if (m_model->disposed()) {
        co_return;
    }
    const QPointer<PosData> self(m_model);
    const std::shared_ptr<OperationsStore> operations = m_operations;
    QList<KitchenOrder> merged;
    merged.reserve(orders.size());
    // The loop uses the store and not the back end, so the orders are still saved if the model
    // goes away meanwhile. What is kept for the screen is the stored result of each merge, which
    // may differ from the order received.
    for (const KitchenOrder& order : orders) {
        auto apply = operations->kitchenOrders().applyFromKitchen(order);
        const std::pair<KitchenOrder, bool> stored = co_await std::move(apply);
        merged.append(stored.first);
    }
    if (!self) {
        co_return;
    }
    auto recount = _refreshWaiting();
    co_await std::move(recount);
    // Checked a second time because the recount was another wait, during which the model may have
    // been destroyed or disposed.
    if (self && !m_model->disposed()) {
        m_model->kitchen().applyKitchenOrders(merged);
    }
}

// A failed query is logged and not passed on, so callers carry on and m_kitchenWaiting keeps its
// previous count.
QCoro::Task<> LinkedBackend::_refreshWaiting() {
    const QPointer<PosData> self(m_model);
    const std::shared_ptr<OperationsStore> operations = m_operations;
    try {
        auto pending = pendingOf(operations, m_clock->now().addSecs(-kWaitingSeconds));
        const QList<KitchenOrder> orders = co_await std::move(pending);
        if (self) {
            m_kitchenWaiting = static_cast<int>(orders.size());
        }
    } catch (const std::exception& error) {
        qWarning("Kitchen orders waiting for the display not counted: %s", error.what());
    }
}

// The recount is not awaited: it goes on by itself and notifies the model when done, while the
// delivery starts without waiting for the number.
void LinkedBackend::kitchenOrdersChanged() {
    recountThenNotify(*this, QPointer<PosData>(m_model));
    if (m_kitchenClient) {
        m_kitchenClient->deliverPending();
    }
}

KitchenConnection LinkedBackend::kitchenConnection() const {
    if (m_kitchenOutput == QStringLiteral("printer")) {
        return KitchenConnection{};
    }
    KitchenConnection connection;
    connection.manualAddress = m_manualKitchenAddress;
    connection.waiting = m_kitchenWaiting;
    if (!m_kitchenClient) {
        // Without a client the key tells the cases apart: a valid one means there is no kitchen to
        // reach, an invalid or absent one means the key is what is needed.
        connection.status =
            LanSigner::tryCreate(m_lanKey) ? KitchenLinkStatus::noKitchen : KitchenLinkStatus::noKey;
        return connection;
    }
    connection.status = statusOf(m_kitchenClient->state());
    if (m_kitchenClient->state() == KitchenLinkState::connected) {
        connection.peerName = m_kitchenClient->peerName();
    }
    // Unlike the peer's name, the address is given in any state in which the client has one, so it
    // can be shown while the display is unreachable.
    if (const std::optional<KitchenEndpoint>& endpoint = m_kitchenClient->endpoint()) {
        connection.endpoint = endpoint->toString();
    }
    return connection;
}

void LinkedBackend::searchKitchen() {
    if (m_kitchenClient) {
        m_kitchenClient->searchNow();
    }
}

// Blank text clears the address. A bad one throws before anything is written, so the earlier
// address stays in force; as this is a coroutine, the caller gets the exception by awaiting the
// task.
QCoro::Task<> LinkedBackend::setKitchenAddress(QString text) {
    const QPointer<PosData> self(m_model);
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty() && !KitchenEndpoint::tryParse(trimmed)) {
        throw PosActionException(kBadAddress);
    }
    const QString stored = trimmed.isEmpty() ? QString() : plainAddress(trimmed);
    const std::shared_ptr<DeviceSettingsStore> settings = m_settings;
    auto write = settings->write(device_setting::kitchenManualAddress, stored);
    co_await std::move(write);
    if (!self) {
        co_return;
    }
    // Set after the write has succeeded, so a failed write leaves the member matching what is
    // stored. An empty string in the settings stands for no address and becomes nullopt here.
    m_manualKitchenAddress = stored.isEmpty() ? std::nullopt : std::optional<QString>(stored);
    _updateKitchenLink();
    // The update may have left a running client as it was, so it is told to search now and try the
    // new address. With no client this does nothing.
    searchKitchen();
    m_model->notifyChanged();
}

} // namespace tepali
