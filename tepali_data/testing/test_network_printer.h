#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>

class QTcpSocket;

namespace tepali::test {

/// A receipt printer on 127.0.0.1 that speaks raw TCP like a real one: it takes the bytes of each
/// connection as one job and never answers. It can also stall (take the connection but read
/// nothing, with small socket buffers so that a sender soon blocks) or cut the connection once the
/// first bytes of a job arrive.
class TestNetworkPrinter : public QObject {
    Q_OBJECT
public:
    enum class Behaviour { take, stall, closeMidJob };

    explicit TestNetworkPrinter(Behaviour behaviour = Behaviour::take, QObject* parent = nullptr);
    ~TestNetworkPrinter() override;

    static QString host() { return QStringLiteral("127.0.0.1"); }
    quint16 port() const;

    /// A loopback port on which nothing listens, so that connecting is refused.
    static quint16 refusingPort();

    void setBehaviour(Behaviour behaviour) { m_behaviour = behaviour; }

    /// The bytes of every connection the sender closed, in the order they were closed.
    const QList<QByteArray>& jobs() const { return m_jobs; }

    /// The most connections that were open at the same time.
    int mostAtOnce() const { return m_mostAtOnce; }

    /// Runs the event loop until `count` jobs have arrived or `milliseconds` have passed.
    bool waitForJobs(int count, int milliseconds = 5000);

signals:
    void jobReceived(const QByteArray& bytes);

private:
    class Server;
    void accept(qintptr descriptor);
    void noteClosedConnections();
    void finish(QTcpSocket* socket);

    Server* m_server;
    Behaviour m_behaviour;
    QList<QTcpSocket*> m_open;
    QList<qintptr> m_stalled;
    QList<QByteArray> m_jobs;
    int m_mostAtOnce = 0;
};

} // namespace tepali::test
