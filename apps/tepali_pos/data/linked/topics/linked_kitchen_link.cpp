/*
 * Keeps a kitchen client running while the configuration and the typed address call for one, and
 * reports its state. `_updateKitchenLink` builds or stops that client and gives it callbacks that
 * supply addresses and pending orders and take in connections and the display's orders. Orders
 * from the display go into the operations store first and reach the model after that. This object
 * goes with the model, so code that resumes after a wait checks a `QPointer` to the model before
 * it touches members again.
 */
#include "apps/tepali_pos/data/linked/topics/linked_kitchen_link.h"

#include <utility>

#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/linked/linked_context.h"
#include "apps/tepali_pos/data/linked/sync/linked_configuration.h"
#include "apps/tepali_pos/data/linked/topics/linked_printers.h"
#include "apps/tepali_pos/data/pos_data.h"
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
    // The coroutine's parameter owns the client, so the client outlives the caller that let go of
    // it until `dispose` has finished.
    auto disposing = client->dispose();
    co_await std::move(disposing);
}

QCoro::Task<QList<KitchenEndpoint>> noEndpoints() {
    co_return QList<KitchenEndpoint>{};
}

QCoro::Task<> nothing() {
    co_return;
}

QCoro::Task<QList<KitchenOrder>> pendingOf(std::shared_ptr<OperationsStore> operations, QDateTime since) {
    // Both parameters are copies held by the coroutine, so the store stays alive during the wait
    // even when the callback that asked is gone.
    auto pending = operations->kitchenOrders().pendingDelivery(since);
    co_return co_await std::move(pending);
}

/// The back end goes with `model`, so it is looked for after the wait.
QCoro::Task<> recountThenNotify(LinkedKitchenLink& link, QPointer<PosData> model) {
    // `_refreshWaiting` catches standard exceptions itself, so the model is notified even when the
    // count could not be renewed.
    auto refresh = link._refreshWaiting();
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
    // Reached only by a value outside the enumerators, which then counts as still searching.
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

LinkedKitchenLink::LinkedKitchenLink(LinkedContext& context, const LinkedConfiguration& configuration,
                                     LinkedPrinters& printers, KitchenScanner scanner,
                                     KitchenClientTimings timings)
    : m_context(context)
    , m_configuration(configuration)
    , m_printers(printers)
    , m_kitchenScanner(std::move(scanner))
    , m_kitchenTimings(timings) {}

QString LinkedKitchenLink::kitchenOutput() const {
    return m_configuration.kitchenOutput();
}

std::optional<QSet<QString>> LinkedKitchenLink::kitchenScreenCategories() const {
    return m_configuration.kitchenScreenCategories();
}

void LinkedKitchenLink::kitchenPrint(KitchenPrintKind kind, const KitchenOrder& order,
                                     const QStringList& itemIds) {
    m_printers.printing().kitchenPrint(kind, order, itemIds);
}

void LinkedKitchenLink::_updateKitchenLink() {
    // A client needs a usable key, an announced device or a typed address that parses, a model not
    // yet disposed and an output other than "printer". If one of these is missing, a running
    // client is stopped.
    const std::optional<LanSigner> signer = LanSigner::tryCreate(m_configuration.lanKey());
    const bool somewhere =
        m_configuration.hasKitchenDevice() || KitchenEndpoint::tryParse(m_manualKitchenAddress).has_value();
    if (!signer || !somewhere || m_context.model->disposed() ||
        m_configuration.kitchenOutput() == QStringLiteral("printer")) {
        _stopKitchen();
        return;
    }
    // With the same key the running client stays, even if the addresses changed, because it gets
    // them through its callback. A new key needs a new client, since the signer is handed over at
    // construction.
    if (m_kitchenClient && m_kitchenClientKey == m_configuration.lanKey()) {
        return;
    }
    _stopKitchen();
    m_kitchenClientKey = m_configuration.lanKey();
    const QPointer<PosData> self(m_context.model);
    const std::shared_ptr<OperationsStore> operations = m_context.operations;
    const std::shared_ptr<const Clock> time = m_context.clock;
    // The client can outlive the model while it is being disposed, so the callbacks that use
    // `this` test `self` first and otherwise return a task that finishes with nothing done.
    KitchenClient::Endpoints endpoints = [this, self] { return self ? _kitchenEndpoints() : noEndpoints(); };
    KitchenClient::OnConnected connected = [this, self](KitchenEndpoint endpoint) {
        if (self) {
            // `_kitchenEndpoints` reads this setting back, so a later search can start with the
            // display that last answered.
            m_context.writeSetting(device_setting::kitchenLastEndpoint, endpoint.toString());
        }
        return nothing();
    };
    KitchenClient::OnOrders received = [this, self](QList<KitchenOrder> orders) {
        return self ? _onKitchenOrders(std::move(orders)) : nothing();
    };
    // This callback holds the store and the clock themselves instead of `this`, so it needs no
    // check of the model. The cutoff is worked out anew at each call.
    KitchenClient::PendingOrders pending = [operations, time] {
        return pendingOf(operations, time->now().addSecs(-kWaitingSeconds));
    };
    m_kitchenClient = std::make_unique<KitchenClient>(
        m_context.identity.businessId(), m_context.identity.deviceId(), m_context.identity.deviceName(),
        std::move(endpoints), std::move(connected), std::move(received), std::move(pending), *signer,
        m_kitchenScanner, m_kitchenTimings);
    QObject::connect(m_kitchenClient.get(), &KitchenClient::changes, m_context.model,
                     &PosData::notifyChanged);
    m_kitchenClient->start();
}

void LinkedKitchenLink::_stopKitchen() {
    m_kitchenClientKey.reset();
    if (!m_kitchenClient) {
        return;
    }
    // Moving the client out leaves `m_kitchenClient` null at once, so `_updateKitchenLink` can
    // build a successor while the old one is still being disposed.
    std::unique_ptr<KitchenClient> client = std::move(m_kitchenClient);
    // Cut before disposal, so a state change of the outgoing client no longer notifies the model.
    QObject::disconnect(client.get(), nullptr, m_context.model, nullptr);
    disposeClient(std::move(client));
}

QCoro::Task<QList<KitchenEndpoint>> LinkedKitchenLink::_kitchenEndpoints() {
    const QPointer<PosData> self(m_context.model);
    const std::shared_ptr<DeviceSettingsStore> settings = m_context.settings;
    QList<KitchenEndpoint> endpoints;
    // The typed address is appended first because the order of the list is the order of the
    // attempts. An address that is absent or does not parse adds no entry.
    if (const std::optional<KitchenEndpoint> manual = KitchenEndpoint::tryParse(m_manualKitchenAddress)) {
        endpoints.append(*manual);
    }
    auto read = settings->read(device_setting::kitchenLastEndpoint);
    const std::optional<QString> last = co_await std::move(read);
    if (const std::optional<KitchenEndpoint> stored = KitchenEndpoint::tryParse(last)) {
        endpoints.append(*stored);
    }
    // The model may have gone during the read; the configuration is then left alone and the
    // addresses gathered so far are returned.
    if (self) {
        endpoints.append(m_configuration.kitchenEndpoints());
    }
    co_return endpoints;
}

QCoro::Task<> LinkedKitchenLink::_onKitchenOrders(QList<KitchenOrder> orders) {
    if (m_context.model->disposed()) {
        co_return;
    }
    const QPointer<PosData> self(m_context.model);
    const std::shared_ptr<OperationsStore> operations = m_context.operations;
    QList<KitchenOrder> merged;
    merged.reserve(orders.size());
    try {
        for (const KitchenOrder& order : orders) {
            // Orders are stored one after another, and the version the store returns, not the one
            // received, is what the model gets later.
            auto apply = operations->kitchenOrders().applyFromKitchen(order);
            const std::pair<KitchenOrder, bool> stored = co_await std::move(apply);
            merged.append(stored.first);
        }
    } catch (...) {
        // What was stored before the failure is not handed over here; the next sync takes it over.
        if (self) {
            // If the third of three orders fails, the ids of the first two are noted here, and the
            // exception still goes on to the client.
            for (const KitchenOrder& stored : std::as_const(merged)) {
                m_notHandedOver.insert(stored.id());
            }
        }
        throw;
    }
    if (!self) {
        co_return;
    }
    // The count is renewed before the model takes the orders. A failed recount does not hold them
    // back, since it is caught and logged there.
    auto recount = _refreshWaiting();
    co_await std::move(recount);
    if (self && !m_context.model->disposed()) {
        m_context.model->kitchen().applyKitchenOrders(merged);
    }
}

QCoro::Task<> LinkedKitchenLink::_refreshWaiting() {
    const QPointer<PosData> self(m_context.model);
    const std::shared_ptr<OperationsStore> operations = m_context.operations;
    try {
        // The cutoff is fixed before the wait: a recount begun at 15:00 passes 12:00.
        auto pending = pendingOf(operations, m_context.clock->now().addSecs(-kWaitingSeconds));
        const QList<KitchenOrder> orders = co_await std::move(pending);
        if (self) {
            m_kitchenWaiting = static_cast<int>(orders.size());
        }
    } catch (const std::exception& error) {
        qWarning("Kitchen orders waiting for the display not counted: %s", error.what());
    }
}

void LinkedKitchenLink::kitchenOrdersChanged() {
    // Nobody waits for the recount, so the delivery below is asked for without depending on its
    // result.
    recountThenNotify(*this, QPointer<PosData>(m_context.model));
    if (m_kitchenClient) {
        m_kitchenClient->deliverPending();
    }
}

KitchenConnection LinkedKitchenLink::kitchenConnection() const {
    // With a printer as output the answer is a default connection, without the typed address or
    // the waiting count.
    if (m_configuration.kitchenOutput() == QStringLiteral("printer")) {
        return KitchenConnection{};
    }
    KitchenConnection connection;
    connection.manualAddress = m_manualKitchenAddress;
    connection.waiting = m_kitchenWaiting;
    if (!m_kitchenClient) {
        // Without a client, the key decides the status: an unusable key gives `noKey`, a usable
        // one `noKitchen`.
        connection.status = LanSigner::tryCreate(m_configuration.lanKey()) ? KitchenLinkStatus::noKitchen
                                                                           : KitchenLinkStatus::noKey;
        return connection;
    }
    connection.status = statusOf(m_kitchenClient->state());
    // The peer's name is given only while connected, whereas the endpoint below is reported in
    // whatever state the client has one.
    if (m_kitchenClient->state() == KitchenLinkState::connected) {
        connection.peerName = m_kitchenClient->peerName();
    }
    if (const std::optional<KitchenEndpoint>& endpoint = m_kitchenClient->endpoint()) {
        connection.endpoint = endpoint->toString();
    }
    return connection;
}

void LinkedKitchenLink::searchKitchen() {
    if (m_kitchenClient) {
        m_kitchenClient->searchNow();
    }
}

QCoro::Task<> LinkedKitchenLink::setKitchenAddress(QString text) {
    const QPointer<PosData> self(m_context.model);
    const QString trimmed = text.trimmed();
    // Empty text is allowed and clears the address. Text that does not parse is refused before the
    // setting or the running link is changed.
    if (!trimmed.isEmpty() && !KitchenEndpoint::tryParse(trimmed)) {
        throw PosActionException(kBadAddress);
    }
    const QString stored = trimmed.isEmpty() ? QString() : plainAddress(trimmed);
    const std::shared_ptr<DeviceSettingsStore> settings = m_context.settings;
    // Written before the member changes, so a failed write leaves the address in use and the link
    // as they were.
    auto write = settings->write(device_setting::kitchenManualAddress, stored);
    co_await std::move(write);
    if (!self) {
        co_return;
    }
    m_manualKitchenAddress = stored.isEmpty() ? std::nullopt : std::optional<QString>(stored);
    // The link comes first because a first address may have to create the client that
    // `searchKitchen` then uses. If clearing the address stopped the client, the search does
    // nothing.
    _updateKitchenLink();
    searchKitchen();
    m_context.model->notifyChanged();
}

} // namespace tepali
