/*
 * Runs fetchAppVersions() against a small server on the loopback address that sends back raw bytes
 * set by the test. This gives control over what a real server would decide: the status, whether a
 * length is announced, and whether the connection stays open after too few bytes. The cases cover
 * the size limit from both sides, a refused status, a body that is not JSON and one that stalls.
 */
#include "apps/tepali_pos/update/fetch_app_versions.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using namespace std::chrono_literals;
using test::awaitTask;

/// A web server on 127.0.0.1 that answers every request with the same raw bytes, and may keep
/// the connection open after them. It keeps each request's head.
class RawServer : public QTcpServer {
public:
    // No port is given, so the system picks a free one and url() reads it back.
    RawServer() { listen(QHostAddress::LocalHost); }

    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/descargas/versiones.json?v=1").arg(serverPort()));
    }

    QByteArray answer;
    bool keepOpen = false;
    QList<QByteArray> heads;

protected:
    void incomingConnection(qintptr handle) override {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // Shared by all connections, so requests have to come one after another, as the
            // awaited fetches here do.
            m_pending += socket->readAll();
            // A blank line ends a request's head; until it arrives the pieces are only collected.
            if (!m_pending.contains("\r\n\r\n")) {
                return;
            }
            heads.append(m_pending);
            m_pending.clear();
            socket->write(answer);
            socket->flush();
            if (!keepOpen) {
                // Closes once the bytes written have gone out, which also marks the end of a body
                // without an announced length.
                socket->disconnectFromHost();
            }
        });
    }

private:
    QByteArray m_pending;
};

QByteArray response(const QByteArray& status, const QByteArray& body, bool announce) {
    QByteArray head = "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nConnection: close\r\n";
    if (announce) {
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    }
    return head + "\r\n" + body;
}

/// A JSON object of exactly `size` bytes.
QByteArray listOf(qsizetype size) {
    // The start takes 39 bytes and the end 2, so a size of 65,536 gets 65,495 fillers. `size` must
    // be at least 41.
    const QByteArray start = R"({"pos_windows":{"build":54},"relleno":")";
    const QByteArray end = R"("})";
    return start + QByteArray(size - start.size() - end.size(), 'x') + end;
}

VersionsFetchLimits quick() {
    // Only the wait between pieces is short, so the stalled body fails after 300 ms while the
    // other steps keep ample time.
    return {.connect = 2000ms, .open = 2000ms, .head = 2000ms, .chunk = 300ms};
}

TEST(FetchAppVersionsTest, ReadsUpToTheLimitAndRefusesMore) {
    RawServer server;
    struct Case {
        qsizetype size;
        bool announce;
        bool read;
    };
    // The limit itself and one byte more, each with and without a length, so both the check of the
    // head and the count of bytes read are exercised.
    for (const Case& c : {Case{65'536, true, true}, Case{65'536, false, true}, Case{65'537, true, false},
                          Case{65'537, false, false}}) {
        server.answer = response("200 OK", listOf(c.size), c.announce);
        const std::optional<Json> list = awaitTask(fetchAppVersions(server.url(), quick()));
        ASSERT_EQ(list.has_value(), c.read) << c.size << " announced " << c.announce;
        if (list) {
            EXPECT_EQ((*list)["pos_windows"]["build"], 54);
        }
    }
    ASSERT_FALSE(server.heads.isEmpty());
    EXPECT_TRUE(server.heads.first().toLower().contains("\r\ncache-control: no-cache\r\n"))
        << server.heads.first().toStdString();
}

TEST(FetchAppVersionsTest, AnotherStatusIsNoListAndAStalledBodyFails) {
    RawServer server;
    // The body is a valid list, so only the status can be the reason for the refusal.
    server.answer = response("404 Not Found", R"({"pos_windows":{"build":54}})", true);
    EXPECT_FALSE(awaitTask(fetchAppVersions(server.url(), quick())).has_value());

    server.answer = response("200 OK", "no es json", true);
    EXPECT_THROW(awaitTask(fetchAppVersions(server.url(), quick())), FormatError);

    // The head promises 100 bytes, ten come, then nothing.
    server.keepOpen = true;
    server.answer = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"pos_wind";
    // The open connection matters: closing it would end the reply, and the limit between pieces
    // would not be what fails.
    EXPECT_THROW(awaitTask(fetchAppVersions(server.url(), quick())), TimeoutError);
}

} // namespace
} // namespace tepali
