/*
 * Searches the local network for a kitchen display, connects to it and exchanges orders until the
 * connection ends, then searches again. `_loop` drives this: `_find` picks candidates, `_connect`
 * fetches a challenge over HTTP and trades greetings over a WebSocket, and `_serve` hands on
 * received orders while a timer resends the pending ones. `start` and `stop` raise a generation
 * number, by which a loop left from an earlier start knows that it is out of date. The coroutines
 * hold a guarded pointer to the client, because it may be destroyed while they are suspended.
 */
#include "tepali_data/kitchen/kitchen_client.h"

#include <algorithm>
#include <utility>

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSet>
#include <QWebSocket>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/json_fields.h"
#include "tepali_data/async/delete_later.h"
#include "tepali_data/async/signal_wait.h"
#include "tepali_data/kitchen/kitchen_lan.h"
#include "tepali_data/kitchen/lan_channel.h"
#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"

namespace tepali {

namespace {

// The largest challenge answer accepted: 1024 bytes pass, 1025 are refused.
constexpr qsizetype maxChallengeBytes = 1024;
const QString defaultPeerName = QStringLiteral("Cocina");

/// A display that answered the challenge with another protocol version.
class OtherVersion : public StateError {
public:
    OtherVersion()
        : StateError(QStringLiteral("Velkora habla otra versión del enlace")) {}
};

constexpr const char* kNameNotText = "El nombre de Velkora no es un texto";
constexpr JsonRecord kWelcome{"el saludo de Velkora", JsonErrorKind::type, kNameNotText, JsonErrorKind::type,
                              kNameNotText};

} // namespace

/// One connection that opened its WebSocket: the socket, the channel made after the challenge,
/// the greeting, and the queue of messages received after it, which ends with the connection.
class KitchenClient::Link : public QObject {
    Q_OBJECT

public:
    Link(KitchenEndpoint at, QString businessId, std::chrono::milliseconds keepAlive)
        : endpoint(std::move(at))
        , m_businessId(std::move(businessId))
        , m_keepAlive(keepAlive) {
        // A kitchen display sits on the same local network: never reach it through a proxy.
        socket->setProxy(QNetworkProxy::NoProxy);
        // A message may be split into several frames, so the whole message and the single frame
        // are limited separately.
        socket->setMaxAllowedIncomingMessageSize(KitchenLan::maxIncomingBytes);
        socket->setMaxAllowedIncomingFrameSize(KitchenLan::maxIncomingBytes);
        connect(socket.get(), &QWebSocket::textMessageReceived, this, &Link::onFrame);
        connect(socket.get(), &QWebSocket::pong, this, [this] { m_awaitingPong = false; });
        connect(socket.get(), &QWebSocket::disconnected, this, [this] {
            if (socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData) {
                qCWarning(kitchenLinkLog).noquote() << "Closed the kitchen link: the display sent more than"
                                                    << KitchenLan::maxIncomingBytes << "bytes in one message";
            }
            // After a socket error this text is not used, because `end` keeps the first reason it
            // was given.
            end(QStringLiteral("Velkora cerró la conexión"));
        });
        connect(socket.get(), qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this] {
            // Once the socket has failed, no further frame may be added to the queue.
            disconnect(socket.get(), &QWebSocket::textMessageReceived, this, &Link::onFrame);
            end(socket->errorString());
        });
        connect(m_pingTimer.get(), &QTimer::timeout, this, &Link::ping);
    }

    // The members are still alive while the destructor body runs, so a handler set off by this
    // close can use them.
    ~Link() override { close(); }

    void startKeepAlive() { m_pingTimer->start(m_keepAlive); }

    /// Closes the WebSocket, if open, without waiting.
    void close() {
        m_pingTimer->stop();
        if (socket->state() != QAbstractSocket::UnconnectedState) {
            socket->close();
        }
    }

    // Returns when the socket has disconnected or the timeout has passed, whichever comes first.
    // The state is tested again after `close` because the socket may disconnect at once, and
    // waiting for a signal that has already been emitted would use up the whole timeout.
    QCoro::Task<> closeAndWait(std::chrono::milliseconds timeout) {
        m_pingTimer->stop();
        if (socket->state() == QAbstractSocket::UnconnectedState) {
            co_return;
        }
        socket->close();
        if (socket->state() != QAbstractSocket::UnconnectedState) {
            co_await signalOf(socket.get(), &QWebSocket::disconnected, timeout);
        }
    }

    LaterPtr<QWebSocket> socket{new QWebSocket()};
    KitchenEndpoint endpoint;
    /// The display's name from its welcome.
    QString name;
    // Empty until the WebSocket is open. Until then `onFrame` drops what arrives and `_send` sends
    // nothing.
    std::optional<LanChannel> channel;
    // The nonce sent in the hello, which the welcome has to repeat.
    QString helloNonce;
    std::optional<Json> welcome;
    // Messages in order of arrival, taken out by `_serve`, which empties the queue even after the
    // connection has ended.
    QList<LanMessage> queue;
    // Never goes back to false; a new connection gets a new Link.
    bool ended = false;
    /// Why the connection ended before its greeting.
    QString failure;

Q_SIGNALS:
    /// The greeting completed, a message arrived or the connection ended.
    void changed();

private:
    // Before the greeting only a matching welcome has an effect, and other messages are dropped
    // even if they decode. After it, every message that decodes is queued.
    void onFrame(const QString& frame) {
        if (!channel || ended) {
            return;
        }
        auto message = channel->decode(frame);
        if (!message) {
            qCWarning(kitchenLinkLog).noquote() << "Dropped a frame of" << frame.size()
                                                << "characters from the kitchen display: it did not open";
            return;
        }
        if (!welcome) {
            const Json& body = message->b;
            // The nonce ties the welcome to this connection's hello, and the business to the one
            // this client works for. A missing key reads as null, which equals neither text.
            if (message->t == QLatin1String("welcome") && body.value("nonce", Json()) == Json(helloNonce) &&
                body.value("business", Json()) == Json(m_businessId)) {
                welcome = body;
                Q_EMIT changed();
            }
            return;
        }
        queue.append(std::move(*message));
        Q_EMIT changed();
    }

    // Acts only once. A socket error followed by a disconnect keeps the error's text as the
    // reason, and the second call does not emit `changed` again.
    void end(const QString& reason) {
        if (ended) {
            return;
        }
        ended = true;
        failure = reason;
        m_pingTimer->stop();
        Q_EMIT changed();
    }

    // Each tick sends a ping, unless the previous one is still unanswered; then the connection is
    // dropped. With an interval of 10 seconds, a ping sent at second 10 and not answered leads to
    // the abort at second 20. `abort` is used because a silent display would not take part in a
    // closing handshake.
    void ping() {
        if (m_awaitingPong) {
            socket->abort();
            return;
        }
        m_awaitingPong = true;
        socket->ping();
    }

    QString m_businessId;
    std::chrono::milliseconds m_keepAlive;
    LaterPtr<QTimer> m_pingTimer{new QTimer()};
    bool m_awaitingPong = false;
};

KitchenClient::KitchenClient(QString businessId, QString deviceId, QString deviceName, Endpoints endpoints,
                             OnConnected onConnected, OnOrders onOrders, PendingOrders pendingOrders,
                             LanSigner signer, KitchenScanner scanner, KitchenClientTimings timings)
    : m_businessId(std::move(businessId))
    , m_deviceId(std::move(deviceId))
    , m_deviceName(std::move(deviceName))
    , m_endpoints(std::move(endpoints))
    , m_onConnected(std::move(onConnected))
    , m_onOrders(std::move(onOrders))
    , m_pendingOrders(std::move(pendingOrders))
    , m_signer(std::move(signer))
    , m_scanner(std::move(scanner))
    , m_timings(timings) {
    // Nothing is sent by the timer until `_serve` starts it for a connection.
    connect(&m_resendTimer, &QTimer::timeout, this, [this] { deliverPending(); });
}

// A destructor cannot wait, so the link is closed without waiting for the disconnect. Raising the
// generation and closing the change notifications comes first, so nothing set off from here on is
// announced.
KitchenClient::~KitchenClient() {
    m_running = false;
    ++m_generation;
    m_changesClosed = true;
    m_resendTimer.stop();
    // The shortened timer fires on a later turn of the event loop. By then the client is gone, and
    // the sleeping loop leaves at its guard instead of staying suspended for the rest of its wait.
    _wakeUp();
    if (m_link) {
        m_link->close();
    }
}

void KitchenClient::start() {
    if (m_running) {
        return;
    }
    m_running = true;
    // A stopped loop may still be suspended when `start` is called again. If the first start made
    // the generation 1, the stop made it 2 and this start makes it 3, so the loop holding 1 does
    // not pass for the current one.
    ++m_generation;
    // Not awaited: the loop runs on by itself after `start` returns.
    _loop(m_generation);
}

QCoro::Task<> KitchenClient::stop() {
    m_running = false;
    ++m_generation;
    m_resendTimer.stop();
    _wakeUp();
    // The link is taken out before the wait, so calls made meanwhile no longer find it. Nothing of
    // the client is used after the wait, which may therefore outlast it.
    const std::shared_ptr<Link> link = std::exchange(m_link, nullptr);
    if (link) {
        co_await link->closeAndWait(m_timings.stepTimeout);
    }
}

QCoro::Task<> KitchenClient::dispose() {
    QPointer<KitchenClient> self(this);
    co_await stop();
    if (self) {
        // Set only after the stop, so a state change while the connection closes is still
        // announced.
        m_changesClosed = true;
    }
}

// Closing the link makes `_serve` finish, but the loop is not sleeping yet at that point. The wake
// request stays set until its next `_sleep`, which then returns at once, so the new search starts
// without the usual pause.
void KitchenClient::searchNow() {
    if (m_link) {
        m_link->close();
    }
    _wakeUp();
}

// Sends every pending order, on connecting and again at each tick of the resend timer. Nothing is
// marked as sent here, so an order is repeated until `m_pendingOrders` stops listing it.
QCoro::Task<> KitchenClient::deliverPending() {
    QPointer<KitchenClient> self(this);
    // Held across the wait below. If the connection ends meanwhile, `_send` sees that the socket
    // is closed and drops the orders.
    const std::shared_ptr<Link> link = m_link;
    if (!link || !link->channel || m_state != KitchenLinkState::connected) {
        co_return;
    }
    QList<KitchenOrder> orders;
    try {
        orders = co_await m_pendingOrders();
    } catch (const std::exception& error) {
        qCWarning(kitchenLinkLog).noquote() << "Could not read the orders to send:" << failureReason(error);
        co_return;
    }
    if (!self) {
        co_return;
    }
    for (const KitchenOrder& order : std::as_const(orders)) {
        Json body;
        body["order"] = order.toJson();
        _send(link, QStringLiteral("order"), body);
    }
}

QCoro::Task<> KitchenClient::_loop(quint64 myGeneration) {
    QPointer<KitchenClient> self(this);
    auto wait = m_timings.firstSearchWait;
    while (alive(myGeneration)) {
        try {
            // Forgets a request that has already cut the last wait short. One made from here on,
            // during the search or the connection, shortens the next wait.
            m_wakeRequested = false;
            m_sawOtherVersion = false;
            _setState(KitchenLinkState::searching);
            std::shared_ptr<Link> link;
            try {
                link = co_await _find();
            } catch (const std::exception& error) {
                qCWarning(kitchenLinkLog).noquote()
                    << "The search for the kitchen display failed:" << failureReason(error);
                link = nullptr;
            }
            if (!self) {
                co_return;
            }
            // `stop` may have been called during the search. It could not close this link, which
            // is not yet in `m_link`, so that is done here.
            if (!alive(myGeneration)) {
                if (link) {
                    link->close();
                }
                co_return;
            }
            if (!link) {
                // One display with another version among the endpoints tried is enough to report
                // that instead of an unreachable one.
                _setState(m_sawOtherVersion ? KitchenLinkState::otherVersion : KitchenLinkState::unreachable);
                co_await _sleep(wait);
                if (!self) {
                    co_return;
                }
                // The wait doubles after each failed search up to the limit. With a first wait of
                // 2 seconds and a longest of 10, the waits would be 2, 4, 8, 10 and 10. Finding a
                // display starts the series again.
                wait = std::min(wait * 2, m_timings.longestSearchWait);
                continue;
            }
            wait = m_timings.firstSearchWait;
            co_await _serve(link, myGeneration);
        } catch (const std::exception& error) {
            qCWarning(kitchenLinkLog).noquote()
                << "The kitchen link ended on an error:" << failureReason(error);
            wait = m_timings.firstSearchWait;
        }
        if (!self) {
            co_return;
        }
        if (alive(myGeneration)) {
            // This pause keeps a display that drops the connection right after its greeting from
            // being called again without a break.
            co_await _sleep(m_timings.afterConnectionWait);
            if (!self) {
                co_return;
            }
        }
    }
}

QCoro::Task<std::shared_ptr<KitchenClient::Link>> KitchenClient::_find() {
    QPointer<KitchenClient> self(this);
    QList<KitchenEndpoint> candidates;
    try {
        candidates = co_await m_endpoints();
    } catch (const std::exception& error) {
        qCWarning(kitchenLinkLog).noquote()
            << "Could not read the known kitchen endpoints:" << failureReason(error);
        // A failed read counts as no known endpoints, so the search goes on with the scan.
        candidates.clear();
    }
    // An endpoint that has already failed as a known one is not tried a second time when the scan
    // finds it too.
    QSet<KitchenEndpoint> tried;
    // First the known endpoints; when none of them connects, the hosts a scan finds.
    for (const bool scanned : {false, true}) {
        if (scanned) {
            if (!self || !m_running) {
                co_return std::shared_ptr<Link>();
            }
            candidates.clear();
            QCoro::Task<QStringList> scanning = m_scanner.findOpen();
            const QStringList found = co_await std::move(scanning);
            for (const QString& host : found) {
                candidates.append(KitchenEndpoint(host));
            }
        }
        for (const KitchenEndpoint& endpoint : std::as_const(candidates)) {
            // The client may have been stopped or destroyed while the previous candidate was
            // tried, so this comes before any member is used.
            if (!self || !m_running) {
                co_return std::shared_ptr<Link>();
            }
            if (tried.contains(endpoint)) {
                continue;
            }
            tried.insert(endpoint);
            if (auto link = co_await _connect(endpoint)) {
                co_return link;
            }
        }
    }
    co_return std::shared_ptr<Link>();
}

// Tries one endpoint in three steps: the challenge, the opening of the WebSocket and the greeting.
// Each has its own time limit, so with a step of 5 seconds one endpoint can take about 15. A
// failure is logged and answered with a null link, which lets `_find` go on to the next candidate.
QCoro::Task<std::shared_ptr<KitchenClient::Link>> KitchenClient::_connect(KitchenEndpoint endpoint) {
    QPointer<KitchenClient> self(this);
    const auto step = m_timings.stepTimeout;
    LaterPtr<QNetworkAccessManager> http(new QNetworkAccessManager());
    http->setProxy(QNetworkProxy::NoProxy);
    http->setTransferTimeout(int(step.count()));
    std::shared_ptr<Link> link;
    try {
        const QString challenge = co_await _challenge(endpoint, *http);
        if (!self) {
            co_return std::shared_ptr<Link>();
        }
        link = std::make_shared<Link>(endpoint, m_businessId, m_timings.keepAliveInterval);
        QNetworkRequest request(endpoint.uri());
        // Three parts separated by spaces: the device id, the challenge, and the proof made from
        // the business, the device and the challenge.
        request.setRawHeader(KitchenLan::connectHeader,
                             (m_deviceId + u' ' + challenge + u' ' +
                              m_signer.connectProof(m_businessId, m_deviceId, challenge))
                                 .toUtf8());
        link->socket->open(request);
        // One deadline covers all state changes of the socket, and each wait gets only what is
        // left. With a step of 5 seconds and a first change after 2, the next wait has 3. The
        // lower bound of 1 keeps the wait positive when the deadline is about to pass.
        const QDeadlineTimer opening(step);
        while (link->socket->state() != QAbstractSocket::ConnectedState && !link->ended) {
            const std::chrono::milliseconds left(std::max<qint64>(opening.remainingTime(), 1));
            if (opening.hasExpired() ||
                !co_await signalOf(link->socket.get(), &QWebSocket::stateChanged, left)) {
                throw TimeoutError(QStringLiteral("Velkora no abrió la conexión a tiempo"));
            }
            if (!self) {
                co_return std::shared_ptr<Link>();
            }
        }
        // The wait also finishes when the connection fails; the reason is then the one `end`
        // recorded.
        if (link->ended) {
            throw StateError(link->failure);
        }
        link->startKeepAlive();
        // The channel and the nonce must be set before the hello goes out: without a channel
        // `_send` drops the message, and without the nonce the welcome could not be matched.
        link->channel.emplace(m_signer.channel(challenge));
        link->helloNonce = KitchenLan::nonce();

        Json hello;
        hello["business"] = m_businessId;
        hello["device"] = m_deviceId;
        hello["name"] = m_deviceName;
        hello["app"] = "pos";
        hello["nonce"] = link->helloNonce;
        _send(link, QStringLiteral("hello"), hello);
        const QDeadlineTimer greeting(step);
        while (!link->welcome && !link->ended) {
            const std::chrono::milliseconds left(std::max<qint64>(greeting.remainingTime(), 1));
            if (greeting.hasExpired() || !co_await signalOf(link.get(), &Link::changed, left)) {
                throw TimeoutError(QStringLiteral("Velkora no saludó a tiempo"));
            }
            if (!self) {
                co_return std::shared_ptr<Link>();
            }
        }
        // A welcome that came before the connection ended still counts, and `_serve` then handles
        // whatever was queued behind it.
        if (!link->welcome) {
            throw StateError(link->failure);
        }
        // An absent name is replaced by the default, but a name that is not a text fails the
        // connection.
        link->name = JsonFields(*link->welcome, kWelcome).optionalText("name").value_or(defaultPeerName);
        co_return link;
    } catch (const OtherVersion& error) {
        qCWarning(kitchenLinkLog).noquote()
            << "Could not connect to the kitchen display at" << endpoint.toString() << "-" << error.message();
        if (self) {
            m_sawOtherVersion = true;
        }
    } catch (const std::exception& error) {
        qCWarning(kitchenLinkLog).noquote() << "Could not connect to the kitchen display at"
                                            << endpoint.toString() << "-" << failureReason(error);
    }
    // There is a link to close only if the challenge succeeded and a later step failed.
    if (link) {
        link->close();
    }
    co_return std::shared_ptr<Link>();
}

// Accepts only an answer with status 200, at most `maxChallengeBytes` long, that is a JSON object
// with the right version in "v" and a challenge of 16 to 64 permitted characters in "reto".
// Failures are thrown, for `_connect` to log.
QCoro::Task<QString> KitchenClient::_challenge(const KitchenEndpoint& endpoint, QNetworkAccessManager& http) {
    struct Read {
        QByteArray body;
        bool tooLarge = false;
    };
    // Shared with the handler below, so the buffer stays valid as long as the handler is
    // connected.
    auto read = std::make_shared<Read>();
    LaterPtr<QNetworkReply> reply(http.get(QNetworkRequest(endpoint.challengeUri())));
    QNetworkReply* raw = reply.get();
    connect(raw, &QNetworkReply::readyRead, raw, [raw, read] {
        read->body += raw->readAll();
        if (read->body.size() > maxChallengeBytes) {
            read->tooLarge = true;
            raw->abort();
        }
    });
    // A reply that has already finished will not emit `finished` again, so it must not be waited
    // for.
    if (!raw->isFinished() && !co_await signalOf(raw, &QNetworkReply::finished, m_timings.stepTimeout)) {
        raw->abort();
        throw TimeoutError(QStringLiteral("Velkora no respondió a tiempo"));
    }
    if (!read->tooLarge) {
        // Takes the bytes the handler has not read. They have not been counted yet, which is why
        // the size is tested again below.
        read->body += raw->readAll();
    }
    if (read->tooLarge || read->body.size() > maxChallengeBytes) {
        throw StateError(QStringLiteral("Respuesta demasiado grande"));
    }
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without a status no HTTP answer came, as when the connection is refused, so the network
    // error is the reason given.
    if (!status.isValid()) {
        throw StateError(raw->errorString());
    }
    if (status.toInt() != 200) {
        throw StateError(QStringLiteral("Velkora respondió ") + QString::number(status.toInt()));
    }
    const auto answer = parseJson(QString::fromUtf8(read->body));
    if (answer && answer->is_object()) {
        const auto version = wholeNumber(answer->value("v", Json()));
        // Compared before the challenge is looked at, so a display with another version is
        // recognised even if the rest of its answer differs. An answer without a whole number in
        // "v" falls through to the last error.
        if (version && *version != KitchenLan::version) {
            throw OtherVersion();
        }
        static const QRegularExpression pattern(
            QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_=-]{16,64}")));
        const Json challenge = answer->value("reto", Json());
        if (version && challenge.is_string() && pattern.match(challenge.get<QString>()).hasMatch()) {
            co_return challenge.get<QString>();
        }
    }
    throw StateError(QStringLiteral("No es Velkora"));
}

// Makes the link the current one and handles its messages one after another until the connection
// has ended and the queue is empty. An error on the way is kept until the timer, the state and the
// link have been put back.
QCoro::Task<> KitchenClient::_serve(std::shared_ptr<Link> link, quint64 myGeneration) {
    QPointer<KitchenClient> self(this);
    m_link = link;
    m_endpoint = link->endpoint;
    m_peerName = link->name;
    _setState(KitchenLinkState::connected);
    try {
        // A failure to record the endpoint is only logged; the connection is used all the same.
        co_await m_onConnected(link->endpoint);
    } catch (const std::exception& error) {
        qCWarning(kitchenLinkLog).noquote()
            << "Could not record the kitchen display's endpoint:" << failureReason(error);
    }
    if (!self) {
        co_return;
    }
    m_resendTimer.start(m_timings.resendInterval);
    // Sends the pending orders now instead of at the first tick. It is not awaited, so incoming
    // messages are handled meanwhile.
    deliverPending();

    std::exception_ptr failure;
    try {
        // Both conditions are needed: orders that arrived just before the connection ended still
        // have to reach `m_onOrders`.
        while (!link->queue.isEmpty() || !link->ended) {
            if (link->queue.isEmpty()) {
                // Nothing suspends between the test of the queue and this wait, so no signal is
                // missed. `changed` also reports the end of the connection, hence the return to
                // the loop condition.
                co_await signalOf(link.get(), &Link::changed);
                if (!self) {
                    co_return;
                }
                continue;
            }
            const LanMessage message = link->queue.takeFirst();
            QList<KitchenOrder> orders;
            if (message.t == QLatin1String("order")) {
                if (auto order = _parse(message.b.value("order", Json()))) {
                    orders.append(*order);
                }
            } else if (message.t == QLatin1String("orders")) {
                const Json list = message.b.value("orders", Json());
                if (list.is_array()) {
                    for (const Json& value : list) {
                        // An entry that does not parse is left out and the others in the list are
                        // kept.
                        if (auto order = _parse(value)) {
                            orders.append(*order);
                        }
                    }
                }
            }
            if (!orders.isEmpty()) {
                try {
                    // Awaited before the next message is taken, so batches are kept in the order
                    // they arrived.
                    co_await m_onOrders(orders);
                } catch (const std::exception& error) {
                    qCWarning(kitchenLinkLog).noquote()
                        << "Could not keep the orders the kitchen display sent:" << failureReason(error);
                }
                if (!self) {
                    co_return;
                }
            }
        }
    } catch (...) {
        // Handed on to the loop, which logs it, once the connection is let go.
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    // After a stop and a new start, the timer and the state belong to the newer loop and must be
    // left alone.
    if (m_generation == myGeneration) {
        m_resendTimer.stop();
        if (m_running) {
            _setState(KitchenLinkState::searching);
        }
    }
    // `m_link` may already be empty or hold a newer connection, which must not be cleared.
    if (m_link == link) {
        m_link.reset();
    }
    link->close();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// A message that cannot be sent is dropped, not queued. Orders get another chance because
// `deliverPending` reads the pending ones afresh each time.
void KitchenClient::_send(const std::shared_ptr<Link>& link, const QString& type, const Json& body) {
    if (link->socket->state() != QAbstractSocket::ConnectedState || !link->channel) {
        return;
    }
    QString frame;
    try {
        frame = link->channel->encode(type, m_deviceId, body);
    } catch (const std::exception& error) {
        qCWarning(kitchenLinkLog).noquote()
            << "Could not seal a" << type << "message for the kitchen display:" << failureReason(error);
        return;
    }
    link->socket->sendTextMessage(frame);
}

// Turns a failure into no value, so one bad order does not end the connection.
std::optional<KitchenOrder> KitchenClient::_parse(const Json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    try {
        return KitchenOrder::fromJson(value);
    } catch (const std::exception& error) {
        qCWarning(kitchenLinkLog).noquote()
            << "Dropped an order the kitchen display sent:" << failureReason(error);
        return std::nullopt;
    }
}

// Waits for the given time or until `_wakeUp`. A request made before the wait began is used up
// here and skips it.
QCoro::Task<> KitchenClient::_sleep(std::chrono::milliseconds duration) {
    if (m_wakeRequested) {
        m_wakeRequested = false;
        co_return;
    }
    QPointer<KitchenClient> self(this);
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    // The timer lives in this coroutine, and this pointer is how `_wakeUp` reaches it.
    m_pendingWait = &timer;
    timer.start(duration);
    co_await signalOf(&timer, &QTimer::timeout);
    // Another loop may have begun its own wait meanwhile, and its timer must stay reachable.
    if (self && m_pendingWait == &timer) {
        m_pendingWait = nullptr;
    }
}

void KitchenClient::_wakeUp() {
    m_wakeRequested = true;
    if (m_pendingWait) {
        // Restarting with 0 lets the sleeper resume from the event loop and not inside this call,
        // so the caller can finish its own changes first.
        m_pendingWait->start(0);
    }
}

void KitchenClient::_setState(KitchenLinkState state) {
    if (state == m_state) {
        return;
    }
    m_state = state;
    // The state is kept up to date even when changes are no longer announced.
    if (!m_changesClosed) {
        Q_EMIT changes();
    }
}

} // namespace tepali

#include "kitchen_client.moc"
