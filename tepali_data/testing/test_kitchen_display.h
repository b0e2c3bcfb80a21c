#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include "tepali_core/base/json.h"
#include "tepali_data/kitchen/kitchen_endpoint.h"
#include "tepali_data/kitchen/lan_channel.h"
#include "tepali_data/kitchen/lan_signer.h"

class QHttpServerRequest;
class QTcpSocket;
class QWebSocket;

namespace tepali {

/// A Velkora kitchen display for tests, speaking the real kitchen link on loopback: it hands out
/// one-time challenges over HTTP, checks the connect proof before it accepts the WebSocket, opens
/// and seals envelopes, greets, keeps the orders it receives and moves them on when asked. Knobs
/// make it refuse, answer another version or misbehave.
class TestKitchenDisplay : public QObject {
    Q_OBJECT

public:
    /// What the display answers to a hello.
    enum class Welcome { normal, none, otherNonce, otherBusiness, withoutName };

    /// Status and body of a challenge answer, given the challenge the display just issued.
    using ChallengeAnswer = std::function<std::pair<int, QByteArray>(const QString& challenge)>;

    TestKitchenDisplay(QString businessId, const QString& lanKeyText,
                       QString name = QStringLiteral("Cocina 1"));
    ~TestKitchenDisplay() override;

    /// Listens on a loopback address only; port 0 picks a free one. Answers the endpoint.
    KitchenEndpoint listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    /// Stops listening and drops every connection, as a display that is switched off.
    void shutDown();

    void setWelcome(Welcome welcome) { m_welcome = welcome; }
    void setChallengeAnswer(ChallengeAnswer answer) { m_challengeAnswer = std::move(answer); }
    /// Refuses every WebSocket connection, even with a good proof.
    void setRefuseConnections(bool refuse) { m_refuseConnections = refuse; }
    /// Sends each new connection, before anything else, one text frame of that many characters, as a
    /// hostile display that never proves the key would; 0 sends none.
    void setFloodOnConnect(qsizetype characters) { m_floodCharacters = characters; }

    int challengesIssued() const { return m_challengesIssued; }
    int refusedConnections() const { return m_refusedConnections; }
    int acceptedConnections() const { return m_acceptedConnections; }
    int greetedConnections() const { return m_greetedConnections; }
    /// Frames that did not open and were dropped.
    int droppedFrames() const { return m_droppedFrames; }
    bool hasGreetedConnection() const;

    /// Every "order" body's order received, in arrival order (repeats included).
    const QList<Json>& receivedOrders() const { return m_receivedOrders; }
    /// The display's latest copy of each order by id, as it shows them.
    std::optional<Json> orderById(const QString& id) const;

    /// Moves a shown order to "preparing" or "ready" (stamping the time) and sends it back.
    void advance(const QString& orderId, const QString& status,
                 const QString& statusBy = QStringLiteral("Chef"));
    /// Sends one message, sealed, to every greeted connection.
    void send(const QString& type, const Json& body);
    /// Sends a text frame as it is, to every greeted connection.
    void sendRawFrame(const QString& frame);
    /// The last frame sent to a greeted connection, to replay it.
    const QString& lastSentFrame() const { return m_lastSentFrame; }
    /// Closes every open connection from the display's side.
    void closeConnections();

Q_SIGNALS:
    void greeted();
    void orderReceived();
    void connectionEnded();

private:
    class Server;
    struct Connection;

    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket);
    bool acceptsProof(const QByteArray& header);
    void takeWebSocket();
    void onFrame(Connection* connection, const QString& frame);
    void sendTo(Connection* connection, const QString& type, const Json& body);

    QString m_businessId;
    QString m_name;
    LanSigner m_signer;
    std::unique_ptr<Server> m_server;
    QSet<QString> m_openChallenges;
    QList<Connection*> m_connections;
    QList<Json> m_receivedOrders;
    QList<Json> m_shownOrders;
    Welcome m_welcome = Welcome::normal;
    ChallengeAnswer m_challengeAnswer;
    bool m_refuseConnections = false;
    qsizetype m_floodCharacters = 0;
    int m_challengesIssued = 0;
    int m_refusedConnections = 0;
    int m_acceptedConnections = 0;
    int m_greetedConnections = 0;
    int m_droppedFrames = 0;
    QString m_lastSentFrame;
};

} // namespace tepali
