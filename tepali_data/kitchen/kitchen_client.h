#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/json.h"
#include "tepali_core/kitchen/kitchen.h"
#include "tepali_data/kitchen/kitchen_endpoint.h"
#include "tepali_data/kitchen/lan_network.h"
#include "tepali_data/kitchen/lan_signer.h"

class QNetworkAccessManager;
class QWebSocket;

namespace tepali {

class LanChannel;

/// The kitchen display client's state, as the settings and sale screens show it.
enum class KitchenLinkState {
    /// Looking for the display or connecting.
    searching,
    /// A display answered and the connection runs.
    connected,
    /// The last search found no display.
    unreachable,
    /// The last search reached a display that speaks another protocol version.
    otherVersion,
};

/// The client's waits and time-outs; tests shorten them so that none waits the real back-off.
struct KitchenClientTimings {
    /// The wait after the first failed search; it doubles after each further one.
    std::chrono::milliseconds firstSearchWait{3000};
    std::chrono::milliseconds longestSearchWait{30000};
    /// The wait before searching again after a connection ended.
    std::chrono::milliseconds afterConnectionWait{1000};
    /// How often pending orders are sent again while connected.
    std::chrono::milliseconds resendInterval{5000};
    /// The bound of each network step of an attempt: challenge, WebSocket opening, greeting.
    std::chrono::milliseconds stepTimeout{3000};
    /// The keep-alive ping; a peer that misses one answer is dropped.
    std::chrono::milliseconds keepAliveInterval{15000};
};

/// The point of sale's side of the kitchen link: finds the Velkora kitchen display, connects with
/// a fresh challenge and the connect proof, keeps sending the orders still to be delivered and hands
/// back every version the display sends. It never gives up while it runs; no failure reaches the
/// user except as its state.
class KitchenClient : public QObject {
    Q_OBJECT

public:
    using Endpoints = std::function<QCoro::Task<QList<KitchenEndpoint>>()>;
    using OnConnected = std::function<QCoro::Task<>(KitchenEndpoint)>;
    using OnOrders = std::function<QCoro::Task<>(QList<KitchenOrder>)>;
    using PendingOrders = std::function<QCoro::Task<QList<KitchenOrder>>()>;

    /// `endpoints` answers the addresses to try before a scan; `onConnected` gets each new
    /// connection's endpoint; `onOrders` each non-empty list of orders the display sent;
    /// `pendingOrders` the orders still to be delivered. `scanner` looks for displays when no
    /// endpoint answers (the model passes `KitchenScanner::standard()`).
    KitchenClient(QString businessId, QString deviceId, QString deviceName, Endpoints endpoints,
                  OnConnected onConnected, OnOrders onOrders, PendingOrders pendingOrders, LanSigner signer,
                  KitchenScanner scanner, KitchenClientTimings timings = {});
    ~KitchenClient() override;

    KitchenLinkState state() const { return m_state; }
    /// The connected display's name; none before the first connection.
    const std::optional<QString>& peerName() const { return m_peerName; }
    /// The endpoint of the current or the last connection.
    const std::optional<KitchenEndpoint>& endpoint() const { return m_endpoint; }
    bool isRunning() const { return m_running; }

    /// Starts searching and serving when not running yet.
    void start();
    /// Ends the loop and the connection; the state stays as it is.
    QCoro::Task<> stop();
    /// Stops, and fires no further change.
    QCoro::Task<> dispose();
    /// Ends the current connection and cuts the current wait short.
    void searchNow();
    /// Sends every pending order when a connection runs; nothing otherwise.
    QCoro::Task<> deliverPending();

Q_SIGNALS:
    /// Fired on every change of `state`.
    void changes();

private:
    class Link;

    bool alive(quint64 generation) const { return m_running && m_generation == generation; }
    QCoro::Task<> _loop(quint64 myGeneration);
    QCoro::Task<std::shared_ptr<Link>> _find();
    QCoro::Task<std::shared_ptr<Link>> _connect(KitchenEndpoint endpoint);
    QCoro::Task<QString> _challenge(const KitchenEndpoint& endpoint, QNetworkAccessManager& http);
    QCoro::Task<> _serve(std::shared_ptr<Link> link, quint64 myGeneration);
    void _send(const std::shared_ptr<Link>& link, const QString& type, const Json& body);
    static std::optional<KitchenOrder> _parse(const Json& value);
    QCoro::Task<> _sleep(std::chrono::milliseconds duration);
    void _wakeUp();
    void _setState(KitchenLinkState state);

    const QString m_businessId;
    const QString m_deviceId;
    const QString m_deviceName;
    const Endpoints m_endpoints;
    const OnConnected m_onConnected;
    const OnOrders m_onOrders;
    const PendingOrders m_pendingOrders;
    const LanSigner m_signer;
    const KitchenScanner m_scanner;
    const KitchenClientTimings m_timings;

    KitchenLinkState m_state = KitchenLinkState::searching;
    std::optional<QString> m_peerName;
    std::optional<KitchenEndpoint> m_endpoint;
    /// The current connection: its WebSocket and channel.
    std::shared_ptr<Link> m_link;
    bool m_running = false;
    quint64 m_generation = 0;
    bool m_sawOtherVersion = false;
    bool m_wakeRequested = false;
    QPointer<QTimer> m_pendingWait;
    QTimer m_resendTimer;
    bool m_changesClosed = false;
};

} // namespace tepali
