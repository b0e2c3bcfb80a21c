/*
 * Runs the display's end of the kitchen link inside the test process. A client fetches a challenge
 * over HTTP, then opens a WebSocket whose connect header proves it holds the key. The accepted
 * socket gets a channel made from that challenge, and a valid hello marks it greeted. Orders
 * arrive through onFrame and go back through advance and send, which reach greeted connections
 * only. Lists and counters have no locking, so use the object from the thread that runs its event
 * loop.
 */
#include "tepali_data/testing/test_kitchen_display.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebSocket>

#include <openssl/crypto.h>

#include "tepali_core/base/time_text.h"
#include "tepali_data/kitchen/kitchen_lan.h"

namespace tepali {

// Passes the HTTP server's virtual hooks on to the display, which owns this server. A false answer
// from handleRequest leads to missingHandler and so to a 404.
class TestKitchenDisplay::Server : public QAbstractHttpServer {
public:
    explicit Server(TestKitchenDisplay* display)
        : m_display(display) {}

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        return m_display->handleRequest(request, socket);
    }
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override {
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
    }

public:
    using QAbstractHttpServer::makeResponder;

private:
    TestKitchenDisplay* m_display;
};

// One accepted WebSocket with its own channel. It is a raw allocation held in m_connections, so
// whoever takes it off that list must delete it.
struct TestKitchenDisplay::Connection {
    std::unique_ptr<QWebSocket> socket;
    LanChannel channel;
    bool greeted = false;
};

// The key text must be one that LanSigner accepts, since the result is dereferenced directly.
TestKitchenDisplay::TestKitchenDisplay(QString businessId, const QString& lanKeyText, QString name)
    : m_businessId(std::move(businessId))
    , m_name(std::move(name))
    , m_signer(*LanSigner::tryCreate(lanKeyText)) {}

TestKitchenDisplay::~TestKitchenDisplay() {
    // Drops the connections while the members that their handlers use are still alive.
    shutDown();
}

KitchenEndpoint TestKitchenDisplay::listen(const QHostAddress& address, quint16 port) {
    Q_ASSERT(address.isLoopback());
    m_server = std::make_unique<Server>(this);
    connect(m_server.get(), &QAbstractHttpServer::newWebSocketConnection, this,
            &TestKitchenDisplay::takeWebSocket);
    const quint16 bound = m_server->listen(address, port);
    Q_ASSERT(bound != 0);
    return KitchenEndpoint(address.toString(), bound);
}

// Orders, counters and knobs survive, so a later listen acts as the same display switched on
// again. Challenges do not: a proof prepared before the shutdown is refused afterwards.
void TestKitchenDisplay::shutDown() {
    closeConnections();
    m_server.reset();
    m_openChallenges.clear();
}

bool TestKitchenDisplay::hasGreetedConnection() const {
    return std::any_of(m_connections.begin(), m_connections.end(),
                       [](const Connection* c) { return c->greeted; });
}

bool TestKitchenDisplay::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    const QString path = request.url().path();
    if (path == QLatin1String(KitchenLan::challengePath) &&
        request.method() == QHttpServerRequest::Method::Get) {
        const QString challenge = KitchenLan::nonce();
        // Recorded before the answer is chosen, so a custom answer can still hand out a challenge
        // that works.
        m_openChallenges.insert(challenge);
        ++m_challengesIssued;
        Json body;
        body["v"] = KitchenLan::version;
        body["reto"] = challenge;
        auto [status, text] =
            m_challengeAnswer ? m_challengeAnswer(challenge) : std::pair{200, dumpJson(body).toUtf8()};
        Server::makeResponder(request, socket)
            .write(text, "application/json", QHttpServerResponder::StatusCode(status));
        return true;
    }
    if (path == QLatin1String(KitchenLan::webSocketPath)) {
        // While connections are refused the proof is not examined, so its challenge stays unspent.
        if (m_refuseConnections || !acceptsProof(request.value(KitchenLan::connectHeader))) {
            ++m_refusedConnections;
            return false;
        }
        ++m_acceptedConnections;
        return true;
    }
    return false;
}

// The header holds device id, challenge and proof, separated by single spaces. A doubled space
// makes a fourth, empty part and is refused. The challenge is spent before the proof is compared,
// so a wrong proof uses it up too.
bool TestKitchenDisplay::acceptsProof(const QByteArray& header) {
    const QList<QByteArray> parts = header.split(' ');
    if (parts.size() != 3) {
        return false;
    }
    const QString deviceId = QString::fromUtf8(parts[0]);
    const QString challenge = QString::fromUtf8(parts[1]);
    // Each challenge opens one connection at most.
    if (!m_openChallenges.remove(challenge)) {
        return false;
    }
    const QByteArray expected = m_signer.connectProof(m_businessId, deviceId, challenge).toLatin1();
    // CRYPTO_memcmp reads the given length from both buffers, so the sizes must match first. Its
    // duration does not depend on where the bytes differ.
    return expected.size() == parts[2].size() &&
           CRYPTO_memcmp(expected.constData(), parts[2].constData(), size_t(expected.size())) == 0;
}

void TestKitchenDisplay::takeWebSocket() {
    while (m_server && m_server->hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = m_server->nextPendingWebSocketConnection();
        // handleRequest keeps nothing for each connection, so the challenge is read again from the
        // upgrade request.
        const QString challenge =
            QString::fromUtf8(socket->request().rawHeader(KitchenLan::connectHeader).split(' ').value(1));
        auto* connection = new Connection{std::move(socket), m_signer.channel(challenge, LanRole::kitchen)};
        m_connections.append(connection);
        connect(connection->socket.get(), &QWebSocket::textMessageReceived, this,
                [this, connection](const QString& frame) { onFrame(connection, frame); });
        connect(connection->socket.get(), &QWebSocket::disconnected, this, [this, connection] {
            // Only the handler that takes the connection off the list may free it, which rules out
            // a double delete.
            if (m_connections.removeOne(connection)) {
                // The socket is still emitting this signal, so its deletion is left to the event
                // loop.
                connection->socket.release()->deleteLater();
                delete connection;
                Q_EMIT connectionEnded();
            }
        });
        if (m_floodCharacters > 0) {
            // One frame, not Qt's default fragments of 512 KiB.
            connection->socket->setOutgoingFrameSize(quint64(m_floodCharacters));
            connection->socket->sendTextMessage(QString(m_floodCharacters, u'x'));
        }
    }
}

// A frame that does not decode counts as dropped. A decoded one of a type not handled here is
// ignored without being counted.
void TestKitchenDisplay::onFrame(Connection* connection, const QString& frame) {
    const auto message = connection->channel.decode(frame);
    if (!message) {
        ++m_droppedFrames;
        return;
    }
    if (message->t == QLatin1String("hello")) {
        // A hello without a business compares as null, so it is closed like one for another
        // business.
        if (message->b.value("business", Json()) != Json(m_businessId)) {
            connection->socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            return;
        }
        Json welcome;
        welcome["nonce"] = message->b.value("nonce", Json());
        // Each knob spoils a single field and leaves the others as in a normal welcome.
        welcome["business"] = m_welcome == Welcome::otherBusiness ? Json("otro-negocio") : Json(m_businessId);
        if (m_welcome == Welcome::otherNonce) {
            welcome["nonce"] = KitchenLan::nonce();
        }
        if (m_welcome != Welcome::withoutName) {
            welcome["name"] = m_name;
        }
        if (m_welcome != Welcome::none) {
            sendTo(connection, QStringLiteral("welcome"), welcome);
        }
        // Set even when no welcome was sent, so tests can still send to a client that is waiting
        // for one.
        connection->greeted = true;
        ++m_greetedConnections;
        Q_EMIT greeted();
        return;
    }
    if (message->t == QLatin1String("order") && message->b.contains("order") &&
        message->b["order"].is_object()) {
        const Json& order = message->b["order"];
        m_receivedOrders.append(order);
        const auto shown = std::find_if(m_shownOrders.begin(), m_shownOrders.end(),
                                        [&](const Json& o) { return o["id"] == order["id"]; });
        if (shown == m_shownOrders.end()) {
            m_shownOrders.append(order);
        } else {
            // The display keeps its own progress and takes the point of sale's lines and voids.
            Json merged = order;
            // For example, a "ready" order sent again as pending with a voided line stays "ready"
            // and shows the void.
            for (const char* key : {"status", "status_by", "preparing_at", "ready_at"}) {
                merged[key] = (*shown)[key];
            }
            *shown = merged;
        }
        Q_EMIT orderReceived();
    }
}

// Answers a copy, which later orders or advances do not change.
std::optional<Json> TestKitchenDisplay::orderById(const QString& id) const {
    for (const Json& order : m_shownOrders) {
        if (order["id"] == Json(id)) {
            return order;
        }
    }
    return std::nullopt;
}

// An unknown id changes nothing and sends nothing.
void TestKitchenDisplay::advance(const QString& orderId, const QString& status, const QString& statusBy) {
    for (Json& order : m_shownOrders) {
        if (order["id"] == Json(orderId)) {
            order["status"] = status;
            order["status_by"] = statusBy;
            // Any status other than "ready" stamps preparing_at. The time comes from the system
            // clock, not from a test clock.
            order[status == QLatin1String("ready") ? "ready_at" : "preparing_at"] =
                isoUtcText(QDateTime::currentDateTimeUtc());
            send(QStringLiteral("order"), Json{{"order", order}});
            return;
        }
    }
}

void TestKitchenDisplay::send(const QString& type, const Json& body) {
    for (Connection* connection : std::as_const(m_connections)) {
        if (connection->greeted) {
            sendTo(connection, type, body);
        }
    }
}

// Bypasses the channel and leaves m_lastSentFrame alone, so passing lastSentFrame() here repeats
// that exact text.
void TestKitchenDisplay::sendRawFrame(const QString& frame) {
    for (Connection* connection : std::as_const(m_connections)) {
        if (connection->greeted) {
            connection->socket->sendTextMessage(frame);
        }
    }
}

void TestKitchenDisplay::sendTo(Connection* connection, const QString& type, const Json& body) {
    // Each connection seals with its own channel. When send reaches several, the frame kept is the
    // one for the last greeted connection in the list.
    m_lastSentFrame = connection->channel.encode(type, QStringLiteral("velkora-prueba"), body);
    connection->socket->sendTextMessage(m_lastSentFrame);
}

void TestKitchenDisplay::closeConnections() {
    const QList<Connection*> open = m_connections;
    m_connections.clear();
    for (Connection* connection : open) {
        // The handlers are cut before the abort. Otherwise the disconnected signal could run them
        // in the middle of this teardown. It also means that connectionEnded is not emitted here.
        connection->socket->disconnect(this);
        connection->socket->abort();
        connection->socket.release()->deleteLater();
        delete connection;
    }
}

} // namespace tepali
