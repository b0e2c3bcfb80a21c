/*
 * Accepts loopback connections and treats each by the behaviour set when it arrives. Bytes gather
 * in a property of their socket until it disconnects, when finish turns them into a job and
 * signals it. This happens in event loop turns, so a test must let the loop run, as waitForJobs
 * does, before it reads the jobs.
 */
#include "tepali_data/testing/test_network_printer.h"

#include <stdexcept>

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tepali::test {

namespace {

// Small enough that a stalled printer stops taking bytes after a few kilobytes.
constexpr int smallBuffer = 4096;

int listeningSocket(bool smallReceiveBuffer) {
    const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
    if (descriptor < 0) {
        throw std::runtime_error("no socket");
    }
    // Accepted connections inherit the receive buffer, which must be set before listening.
    if (smallReceiveBuffer) {
        ::setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &smallBuffer, sizeof smallBuffer);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which port() reads back from the server.
    address.sin_port = 0;
    if (::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(descriptor, 16) != 0) {
        ::close(descriptor);
        throw std::runtime_error("no listening socket on 127.0.0.1");
    }
    return descriptor;
}

} // namespace

class TestNetworkPrinter::Server : public QTcpServer {
public:
    explicit Server(TestNetworkPrinter* printer)
        : QTcpServer(printer)
        , m_printer(printer) {}

protected:
    // Takes the raw descriptor, so that a stalled connection gets no QTcpSocket, which would read
    // ahead into its own buffer.
    void incomingConnection(qintptr descriptor) override { m_printer->accept(descriptor); }

private:
    TestNetworkPrinter* m_printer;
};

TestNetworkPrinter::TestNetworkPrinter(Behaviour behaviour, QObject* parent)
    : QObject(parent)
    , m_server(new Server(this))
    , m_behaviour(behaviour) {
    // The small receive buffer depends on the behaviour given here. Switching to stall later keeps
    // the default buffer, so a sender blocks later.
    if (!m_server->setSocketDescriptor(listeningSocket(behaviour == Behaviour::stall))) {
        throw std::runtime_error("the test printer cannot listen");
    }
}

TestNetworkPrinter::~TestNetworkPrinter() {
    // Stalled descriptors have no socket object that would close them.
    for (const auto descriptor : m_stalled) {
        ::close(static_cast<int>(descriptor));
    }
}

quint16 TestNetworkPrinter::port() const {
    return m_server->serverPort();
}

quint16 TestNetworkPrinter::refusingPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

bool TestNetworkPrinter::waitForJobs(int count, int milliseconds) {
    // Counts jobs since construction, not since this call: after two jobs, waiting for one more
    // needs a count of 3.
    return QTest::qWaitFor([&] { return m_jobs.size() >= count; }, milliseconds);
}

void TestNetworkPrinter::accept(qintptr descriptor) {
    // A sender that closed one connection just before opening the next may be seen in either order
    // within one turn of the event loop: settle the open ones first.
    noteClosedConnections();
    if (m_behaviour == Behaviour::stall) {
        // Stays listed until destruction, so it still counts as open after its sender has gone.
        m_stalled.append(descriptor);
        m_mostAtOnce = std::max<int>(m_mostAtOnce, m_open.size() + m_stalled.size());
        return;
    }
    auto* socket = new QTcpSocket(this);
    socket->setSocketDescriptor(descriptor);
    socket->setProperty("job", QByteArray());
    m_open.append(socket);
    m_mostAtOnce = std::max<int>(m_mostAtOnce, m_open.size() + m_stalled.size());
    const bool cutting = m_behaviour == Behaviour::closeMidJob;
    connect(socket, &QTcpSocket::readyRead, this, [socket, cutting] {
        socket->setProperty("job", socket->property("job").toByteArray() + socket->readAll());
        if (cutting) {
            // The abort raises disconnected, so finish still records the bytes read so far as a
            // job.
            socket->abort();
        }
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { finish(socket); });
}

void TestNetworkPrinter::noteClosedConnections() {
    // Walks a copy, because waiting can raise disconnected, and finish then removes the socket
    // from m_open.
    for (auto* socket : QList<QTcpSocket*>(m_open)) {
        // A zero timeout takes only what is already there. The loop ends when nothing more is
        // ready or the close has been seen.
        while (socket->state() == QAbstractSocket::ConnectedState && socket->waitForReadyRead(0)) {
        }
    }
}

void TestNetworkPrinter::finish(QTcpSocket* socket) {
    if (!m_open.removeOne(socket)) {
        return;
    }
    // Adds bytes still buffered in the socket that no readyRead handler has collected.
    const QByteArray job = socket->property("job").toByteArray() + socket->readAll();
    socket->deleteLater();
    m_jobs.append(job);
    emit jobReceived(job);
}

} // namespace tepali::test
