/*
 * Runs a real client against a test display over loopback sockets and checks what shows from
 * outside: its state, its signal, the orders it hands back and the display's counters. The fixture
 * starts the display first, makeClient builds a client whose callbacks record into the fixture,
 * and after start() the work advances while qWaitFor, QSignalSpy::wait or QCoro::waitFor run the
 * event loop. The business and the timings are passed at construction and must be set before
 * makeClient, whereas endpoints and pending are read afresh at each callback. Where a test builds
 * several clients, the recorded lists and the shared display carry on from one to the next.
 */
#include "tepali_data/kitchen/kitchen_client.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/errors.h"
#include "tepali_data/testing/kitchen_test_orders.h"
#include "tepali_data/testing/test_kitchen_display.h"
#include "testing/event_waits.h"

namespace tepali {
namespace {

using namespace std::chrono_literals;

// Milliseconds. The waits return as soon as their condition holds, so a generous bound costs time
// only when a test fails.
constexpr int patience = 5000;

/// A scanner that never probes anything: the tests that need discovery give their own.
KitchenScanner noScan() {
    return KitchenScanner(
        400ms, 48, []() -> QCoro::Task<QStringList> { co_return QStringList(); },
        [](QString, quint16, std::chrono::milliseconds) -> QCoro::Task<bool> { co_return false; });
}

/// A loopback TCP relay in front of the display that can stop passing bytes without closing
/// anything, as a display that hangs.
class FreezableRelay {
public:
    // The lambdas capture this, so the relay must stay where it is while its server runs.
    explicit FreezableRelay(KitchenEndpoint target)
        : m_target(std::move(target)) {
        // Port 0 lets the system pick a free port; endpoint() reads it back, which works only
        // because listening starts here.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket* inbound = m_server.nextPendingConnection();
            // The server owns the inbound socket and the inbound socket owns the outbound one, so
            // both go when the relay does.
            auto* outbound = new QTcpSocket(inbound);
            outbound->connectToHost(m_target.host(), m_target.port());
            pipe(inbound, outbound);
            pipe(outbound, inbound);
        });
    }

    KitchenEndpoint endpoint() const { return KitchenEndpoint("127.0.0.1", m_server.serverPort()); }
    // There is no way back: bytes that arrive while frozen are read and thrown away, not held for
    // later.
    void freeze() { m_frozen = true; }

private:
    // Carries one direction only, so the constructor calls it twice for each connection.
    void pipe(QTcpSocket* from, QTcpSocket* to) {
        // The receiving socket is the context object, so Qt drops this connection when that socket
        // is destroyed and the lambda never writes to a dead one.
        QObject::connect(from, &QTcpSocket::readyRead, to, [this, from, to] {
            const QByteArray bytes = from->readAll();
            if (!m_frozen) {
                to->write(bytes);
            }
        });
        // A close is passed on even while frozen; freezing holds back bytes only, which leaves the
        // keep-alive as the client's means of noticing the hang.
        QObject::connect(from, &QTcpSocket::disconnected, to, [to] { to->disconnectFromHost(); });
    }

    KitchenEndpoint m_target;
    QTcpServer m_server;
    bool m_frozen = false;
};

// Member order matters: the endpoint comes from the display already built above it, and the client
// is declared after the lists its callbacks write to, so it is destroyed before them.
class KitchenClientTest : public ::testing::Test {
protected:
    TestKitchenDisplay display{QStringLiteral("negocio-1"), testLanKey()};
    KitchenEndpoint endpoint = display.listen();
    QList<KitchenEndpoint> endpoints{endpoint};
    QList<KitchenOrder> pending{testKitchenOrder("c1")};
    QList<QList<KitchenOrder>> received;
    QList<KitchenEndpoint> connectedTo;
    // Milliseconds since the last makeClient, one entry per search, because the client asks for
    // its endpoints as a search begins. The differences between entries are the waits that the
    // back-off tests measure.
    QList<qint64> searchStarts;
    QElapsedTimer sinceStart;
    int pendingAsks = 0;
    // With these values failed searches are spaced 100, 200, then 250 ms instead of 400. The
    // keep-alive stays long so that pings play no part except in the test that shortens it.
    KitchenClientTimings timings{.firstSearchWait = 100ms,
                                 .longestSearchWait = 250ms,
                                 .afterConnectionWait = 50ms,
                                 .resendInterval = 150ms,
                                 .stepTimeout = 500ms,
                                 .keepAliveInterval = 15s};
    std::unique_ptr<KitchenClient> client;
    QString businessId = QStringLiteral("negocio-1");

    // Replaces any earlier client with a new one in its initial state. The key must be one that
    // LanSigner::tryCreate accepts, since its result is dereferenced unchecked.
    void makeClient(const QString& lanKey = testLanKey(), KitchenScanner scanner = noScan()) {
        sinceStart.start();
        client = std::make_unique<KitchenClient>(
            businessId, QStringLiteral("equipo-1"), QStringLiteral("Caja 1"),
            [this]() -> QCoro::Task<QList<KitchenEndpoint>> {
                searchStarts.append(sinceStart.elapsed());
                // A copy: QCoro moves from an lvalue given to co_return.
                co_return QList<KitchenEndpoint>(endpoints);
            },
            [this](KitchenEndpoint connected) -> QCoro::Task<> {
                connectedTo.append(connected);
                co_return;
            },
            [this](QList<KitchenOrder> orders) -> QCoro::Task<> {
                received.append(orders);
                co_return;
            },
            [this]() -> QCoro::Task<QList<KitchenOrder>> {
                ++pendingAsks;
                co_return QList<KitchenOrder>(pending);
            },
            *LanSigner::tryCreate(lanKey), std::move(scanner), timings);
    }

    // Samples the state while the event loop runs. It returns at once if the state already holds,
    // and a state entered and left between two samples goes unseen, so tests that need a second
    // connection count connectedTo instead.
    bool waitForState(KitchenLinkState state, int milliseconds = patience) {
        return QTest::qWaitFor([&] { return client->state() == state; }, milliseconds);
    }

    // Runs even after a failed ASSERT has left the test early, so the client stops while the
    // fixture's lists still exist. Tests that dispose the client themselves come through here
    // again, so a second dispose must do no harm; those that reset the pointer skip it.
    void TearDown() override {
        if (client) {
            QCoro::waitFor(client->dispose());
        }
    }
};

TEST_F(KitchenClientTest, ConnectsGreetsAndKeepsSendingPendingOrders) {
    makeClient();
    // Attached before start(), so that no change can slip past the count.
    QSignalSpy changes(client.get(), &KitchenClient::changes);
    client->start();
    ASSERT_TRUE(waitForState(KitchenLinkState::connected));
    EXPECT_EQ(client->peerName(), QStringLiteral("Cocina 1"));
    EXPECT_EQ(client->endpoint(), endpoint);
    EXPECT_EQ(connectedTo, QList<KitchenEndpoint>{endpoint});
    EXPECT_EQ(changes.count(), 1) << "construction is already searching; only connecting changes the state";

    // The pending callback keeps answering the same order, as nothing here marks it delivered. The
    // first copy goes out on connecting and the second on the 150 ms timer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return display.receivedOrders().size() >= 2; }, patience))
        << "pending orders are sent at once and again on the re-send timer";
    EXPECT_EQ(dumpJson(display.receivedOrders().first()), dumpJson(pending.first().toJson()));
}

TEST_F(KitchenClientTest, HandsTheDisplaysVersionsBackInMessageOrder) {
    pending.clear();
    makeClient();
    client->start();
    ASSERT_TRUE(waitForState(KitchenLinkState::connected));

    display.send("order", Json{{"order", testKitchenOrder("c1").toJson()}});
    Json malformed = testKitchenOrder("c3").toJson();
    // Without this field the order cannot be parsed. Only that entry and the bare 7 may be
    // skipped; c2 and c4 around them must still arrive, in one list.
    malformed.erase("sent_at");
    display.send("orders", Json{{"orders", Json::array({testKitchenOrder("c2").toJson(), malformed, 7,
                                                        testKitchenOrder("c4").toJson()})}});
    display.send("orders", Json{{"orders", "no es una lista"}});
    // It carries a valid order under a type that is not handled, so c5 must not show up in the
    // result.
    display.send("progress", Json{{"order", testKitchenOrder("c5").toJson()}});
    // Acts as the end marker: messages are handled in order, so once c6 has arrived the two
    // messages that must yield nothing have already been dealt with.
    display.send("order", Json{{"order", testKitchenOrder("c6").toJson()}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() >= 3; }, patience));
    QList<QStringList> ids;
    for (const auto& orders : received) {
        QStringList batch;
        for (const auto& order : orders) {
            batch.append(order.id());
        }
        ids.append(batch);
    }
    // Five messages give three callbacks: the broken list and the unhandled type must not even
    // cause a call with an empty list.
    EXPECT_EQ(ids, (QList<QStringList>{{"c1"}, {"c2", "c4"}, {"c6"}}));
}

// With Qt's own limits a display, even one that never proved the key, makes the point of sale
// buffer a whole frame of up to 2 GB before the link can drop it. The connection must close as soon
// as an oversize frame is announced, long before the greeting would time out. The display's writing
// of the flood is slow on a loaded machine, so the wait is long, yet still half the greeting's.
TEST_F(KitchenClientTest, AnOversizeFrameClosesTheConnectionAtOnce) {
    timings.stepTimeout = 120s;
    // Without a welcome the client is still waiting for the greeting when the flood comes, so the
    // limit has to hold before the display has proved anything.
    display.setWelcome(TestKitchenDisplay::Welcome::none);
    for (const qsizetype megabytes : {16, 64}) {
        // Shifting by 20 turns megabytes into bytes: 16 becomes 16,777,216.
        display.setFloodOnConnect(megabytes << 20);
        QSignalSpy ended(&display, &TestKitchenDisplay::connectionEnded);
        makeClient();
        client->start();
        ASSERT_TRUE(ended.wait(60'000)) << megabytes << " MB";
        EXPECT_NE(client->state(), KitchenLinkState::connected);
        // Disposed before the next round, or this client would search again and meet the next
        // flood itself.
        QCoro::waitFor(client->dispose());
        client.reset();
    }
}

TEST_F(KitchenClientTest, GreetingMustAnswerThisHelloForThisBusiness) {
    struct Case {
        TestKitchenDisplay::Welcome welcome;
        // No value means that the greeting must be turned down and the attempt must fail.
        std::optional<QString> peerName;
    };
    const Case cases[] = {
        {TestKitchenDisplay::Welcome::withoutName, QStringLiteral("Cocina")},
        {TestKitchenDisplay::Welcome::otherNonce, std::nullopt},
        {TestKitchenDisplay::Welcome::otherBusiness, std::nullopt},
        {TestKitchenDisplay::Welcome::none, std::nullopt},
    };
    for (const auto& c : cases) {
        display.setWelcome(c.welcome);
        makeClient();
        client->start();
        if (c.peerName) {
            ASSERT_TRUE(waitForState(KitchenLinkState::connected));
            EXPECT_EQ(client->peerName(), c.peerName);
        } else {
            QElapsedTimer attempt;
            attempt.start();
            ASSERT_TRUE(waitForState(KitchenLinkState::unreachable));
            // The step time-out is 500 ms, and the 50 ms of slack covers Qt's coarse timers, which
            // may fire up to 5% early. A wrong greeting does not end the attempt sooner; it is
            // treated as if none had come.
            EXPECT_GE(attempt.elapsed(), 450) << "the attempt waits the greeting's time-out";
            EXPECT_EQ(client->peerName(), std::nullopt);
        }
        QCoro::waitFor(client->dispose());
    }
}

TEST_F(KitchenClientTest, ChallengeAnswersDecideBetweenVelkoraOtherVersionAndNothing) {
    auto answer = [](int status, QByteArray body) {
        return [status, body](const QString&) { return std::pair{status, body}; };
    };
    auto padded = [](int size) {
        // A valid answer padded with spaces to exactly `size` bytes; its challenge is fixed.
        QByteArray body = R"({"v":3,"reto":"AAAAAAAAAAAAAAAAAAAA"})";
        // JSON allows spaces after the value, so padding changes nothing but the length: 1025
        // bytes must fail where 1024 pass. The size must not be smaller than the body.
        return body + QByteArray(size - body.size(), ' ');
    };
    struct Case {
        const char* name;
        TestKitchenDisplay::ChallengeAnswer answer;
        KitchenLinkState state;
    };
    // Only a numeric version other than 3 counts as another version. The text "3" is not read as a
    // number and means no display, just as a bad challenge, an error status or a page from some
    // other server does. In the line feed case JSON decodes the escape to a real line break, which
    // a pattern ending in $ could let through.
    const Case cases[] = {
        {"1025 bytes", answer(200, padded(1025)), KitchenLinkState::unreachable},
        {"another version", answer(200, R"({"v":2,"reto":"AAAAAAAAAAAAAAAAAAAA"})"),
         KitchenLinkState::otherVersion},
        {"version as text", answer(200, R"({"v":"3","reto":"AAAAAAAAAAAAAAAAAAAA"})"),
         KitchenLinkState::unreachable},
        {"15-character challenge", answer(200, R"({"v":3,"reto":"AAAAAAAAAAAAAAA"})"),
         KitchenLinkState::unreachable},
        {"challenge with a slash", answer(200, R"({"v":3,"reto":"AAAAAAAAAAAAAAAA/"})"),
         KitchenLinkState::unreachable},
        {"challenge ending in a line feed", answer(200, R"({"v":3,"reto":"AAAAAAAAAAAAAAAA\n"})"),
         KitchenLinkState::unreachable},
        {"server error", answer(500, R"({"v":3,"reto":"AAAAAAAAAAAAAAAAAAAA"})"),
         KitchenLinkState::unreachable},
        {"not json", answer(200, "<html>router</html>"), KitchenLinkState::unreachable},
    };
    for (const auto& c : cases) {
        display.setChallengeAnswer(c.answer);
        makeClient();
        client->start();
        // EXPECT rather than ASSERT, so one failing case still disposes its client and lets the
        // remaining ones run.
        EXPECT_TRUE(waitForState(c.state)) << c.name;
        EXPECT_EQ(display.acceptedConnections(), 0) << c.name;
        // Both counters staying at zero shows that the attempt ended at the challenge, before any
        // WebSocket was opened.
        EXPECT_EQ(display.refusedConnections(), 0) << c.name << ": the client went on to the WebSocket";
        QCoro::waitFor(client->dispose());
    }

    // 1024 bytes is still a challenge answer; the display then checks the proof over its challenge.
    display.setChallengeAnswer(answer(200, padded(1024)));
    makeClient();
    client->start();
    // A refusal is the success here: the display did not issue this fixed challenge, so it turns
    // the proof down, but it can only do so if the client accepted the answer and went on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return display.refusedConnections() == 1; }, patience))
        << "the client must go on to the WebSocket with the padded answer's challenge";
}

TEST_F(KitchenClientTest, AnotherVersionYieldsToAnEndpointThatConnects) {
    TestKitchenDisplay old(QStringLiteral("negocio-1"), testLanKey());
    old.setChallengeAnswer([](const QString&) { return std::pair{200, QByteArray(R"({"v":2})")}; });
    // The old display comes first, so a client that stopped at the first answer would end in
    // otherVersion.
    endpoints = {old.listen(), endpoint};
    makeClient();
    client->start();
    ASSERT_TRUE(waitForState(KitchenLinkState::connected));
    EXPECT_EQ(client->endpoint(), endpoint);
}

TEST_F(KitchenClientTest, ForgedProofIsRefusedByTheDisplay) {
    makeClient(testLanKey('\x22'));
    client->start();
    ASSERT_TRUE(waitForState(KitchenLinkState::unreachable));
    // Exact, because the next search is 100 ms away when the state changes. Disposing the client
    // right after keeps further attempts out of the second count, which carries on from 1 to 2.
    EXPECT_EQ(display.refusedConnections(), 1);
    QCoro::waitFor(client->dispose());

    // The right key, but a device of another business.
    businessId = QStringLiteral("negocio-2");
    makeClient();
    client->start();
    ASSERT_TRUE(waitForState(KitchenLinkState::unreachable));
    EXPECT_EQ(display.refusedConnections(), 2);
    EXPECT_EQ(display.acceptedConnections(), 0);
    EXPECT_TRUE(display.receivedOrders().isEmpty());
}

TEST_F(KitchenClientTest, TriesEachEndpointOncePerSearchAndScansForTheRest) {
    display.setRefuseConnections(true);
    TestKitchenDisplay scanned(QStringLiteral("negocio-1"), testLanKey());
    // Listens on the default port so that the endpoint built from a scanned host equals this one;
    // otherwise the check for hosts already tried would have nothing to match.
    const KitchenEndpoint found = scanned.listen(QHostAddress("127.0.0.5"), KitchenLan::defaultPort);
    QStringList probed;
    KitchenScanner scanner(
        400ms, 48, []() -> QCoro::Task<QStringList> { co_return QStringList{"127.0.0.1"}; },
        [&](QString host, quint16, std::chrono::milliseconds) -> QCoro::Task<bool> {
            probed.append(host);
            co_return host == "127.0.0.5";
        });
    // The list holds a duplicate and the display that the scan will find as well. Both displays
    // refuse the connection, so the search has to go through the whole list and the scan before it
    // fails.
    endpoints = {endpoint, endpoint, found};
    scanned.setRefuseConnections(true);
    makeClient(testLanKey(), scanner);
    client->start();
    ASSERT_TRUE(waitForState(KitchenLinkState::unreachable));
    EXPECT_EQ(display.challengesIssued(), 1) << "the same endpoint twice is tried once";
    EXPECT_EQ(scanned.challengesIssued(), 1) << "a scanned host already tried is not tried again";
    // 254 host addresses in the last byte's range, less the one that the scanner's first callback
    // names.
    EXPECT_EQ(probed.size(), 253);
    QCoro::waitFor(client->dispose());

    // Now the known endpoint still refuses and only the scan leads to the other display, so
    // connecting proves that the scan's result is used.
    endpoints = {endpoint};
    scanned.setRefuseConnections(false);
    makeClient(testLanKey(), scanner);
    client->start();
    ASSERT_TRUE(waitForState(KitchenLinkState::connected));
    EXPECT_EQ(client->endpoint(), found);
}

TEST_F(KitchenClientTest, BacksOffBetweenFailedSearchesUpToTheLongestWait) {
    display.shutDown();
    timings.firstSearchWait = 200ms;
    timings.longestSearchWait = 500ms;
    makeClient();
    client->start();
    // Five starts give the four gaps checked below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return searchStarts.size() >= 5; }, patience));
    // 200, 400, then 500 instead of 800 and 1600: the bounds leave room for a busy machine.
    const std::pair<qint64, qint64> bounds[] = {{190, 380}, {380, 760}, {475, 760}, {475, 760}};
    for (int i = 0; i < 4; ++i) {
        const qint64 gap = searchStarts[i + 1] - searchStarts[i];
        EXPECT_GE(gap, bounds[i].first) << "wait " << i;
        EXPECT_LT(gap, bounds[i].second) << "wait " << i;
    }
}

TEST_F(KitchenClientTest, SearchNowCutsTheWaitShort) {
    display.shutDown();
    // Far longer than the limits below, so a second search within them can only come from
    // searchNow().
    timings.firstSearchWait = 10s;
    makeClient();
    client->start();
    ASSERT_TRUE(waitForState(KitchenLinkState::unreachable));
    QElapsedTimer sinceWake;
    sinceWake.start();
    client->searchNow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return searchStarts.size() == 2; }, 2000));
    EXPECT_LT(sinceWake.elapsed(), 1000);
}

TEST_F(KitchenClientTest, SearchNowDropsTheConnectionAndSearchesWithoutTheUsualWait) {
    timings.afterConnectionWait = 10s;
    makeClient();
    client->start();
    ASSERT_TRUE(waitForState(KitchenLinkState::connected));
    QElapsedTimer sinceWake;
    sinceWake.start();
    client->searchNow();
    // The usual 10 s wait exceeds the 5 s patience, so a client that kept to it would fail here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return connectedTo.size() == 2; }, patience));
    EXPECT_LT(sinceWake.elapsed(), 2000);
    // Exactly one further search: the first one after the drop already connected.
    EXPECT_EQ(searchStarts.size(), 2);
}

TEST_F(KitchenClientTest, KeepAliveKeepsALiveDisplayAndDropsOneThatHangs) {
    FreezableRelay relay(endpoint);
    endpoints = {relay.endpoint()};
    timings.keepAliveInterval = 150ms;
    makeClient();
    client->start();
    ASSERT_TRUE(waitForState(KitchenLinkState::connected));
    ASSERT_TRUE(test::waitTimerTurns(timings.keepAliveInterval, 3));
    EXPECT_EQ(client->state(), KitchenLinkState::connected) << "a display that answers its pings stays";
    // The state alone could hide a quick drop and reconnect; a single connection rules that out.
    EXPECT_EQ(connectedTo.size(), 1);

    // New connections through the relay are frozen too, so the client cannot get back to connected
    // before the sample is taken.
    relay.freeze();
    EXPECT_TRUE(QTest::qWaitFor([&] { return client->state() != KitchenLinkState::connected; }, 2000))
        << "a display that stops answering ends the connection";
}

TEST_F(KitchenClientTest, FailingCallbacksNeitherStopTheSearchNorTheConnection) {
    int endpointCalls = 0;
    bool pendingFails = true;
    client = std::make_unique<KitchenClient>(
        QStringLiteral("negocio-1"), QStringLiteral("equipo-1"), QStringLiteral("Caja 1"),
        [&]() -> QCoro::Task<QList<KitchenEndpoint>> {
            // The first search gets no endpoints and has no scan to fall back on, so it fails; the
            // second, 100 ms later, connects.
            if (++endpointCalls == 1) {
                throw StateError(QStringLiteral("no se pudo leer el ajuste"));
            }
            co_return QList<KitchenEndpoint>{endpoint};
        },
        [](KitchenEndpoint) -> QCoro::Task<> {
            throw StateError(QStringLiteral("no se pudo guardar el ajuste"));
            // Never reached, but it makes the lambda a coroutine. Without it the exception would
            // leave the call itself instead of being delivered through the task that the client
            // awaits.
            co_return;
        },
        [&](QList<KitchenOrder> orders) -> QCoro::Task<> {
            // Recorded before the throw, so that two entries prove the second message was still
            // handed over after the first callback had failed.
            received.append(orders);
            throw StateError(QStringLiteral("falla la base local"));
            co_return;
        },
        [&]() -> QCoro::Task<QList<KitchenOrder>> {
            if (pendingFails) {
                throw StateError(QStringLiteral("falla la base local"));
            }
            co_return QList<KitchenOrder>{testKitchenOrder("c1")};
        },
        *LanSigner::tryCreate(testLanKey()), noScan(), timings);
    client->start();
    ASSERT_TRUE(waitForState(KitchenLinkState::connected));
    EXPECT_EQ(endpointCalls, 2) << "a failing endpoints callback counts as an empty list";

    display.send("order", Json{{"order", testKitchenOrder("c1").toJson()}});
    display.send("order", Json{{"order", testKitchenOrder("c2").toJson()}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }, patience));
    EXPECT_TRUE(display.receivedOrders().isEmpty());
    // The callback reads the flag on each call, so the next re-send delivers over the connection
    // that is already open.
    pendingFails = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !display.receivedOrders().isEmpty(); }, patience));
    EXPECT_EQ(client->state(), KitchenLinkState::connected);
}

// Destroyed at any moment of its work, the client leaves nothing that touches it afterwards.
TEST_F(KitchenClientTest, DestroyedWhileWorkingLeavesNothingRunning) {
    timings.firstSearchWait = 200ms;
    // The points at which the client is destroyed: right after start(), once a challenge has been
    // issued, while connected, and with a message and a close under way. The last one acts as well
    // as tests; it returns true at once, so it runs a single time.
    const std::function<bool()> moments[] = {
        [] { return true; },
        [this] { return display.challengesIssued() > 0; },
        [this] { return client->state() == KitchenLinkState::connected; },
        [this] {
            display.send("order", Json{{"order", testKitchenOrder("c9").toJson()}});
            display.closeConnections();
            return true;
        },
    };
    int moment = 0;
    for (const auto& reached : moments) {
        const int greetedBefore = display.greetedConnections();
        makeClient();
        client->start();
        // Only the last moment needs a connection beforehand, since it sends over one.
        if (moment == 3) {
            ASSERT_TRUE(waitForState(KitchenLinkState::connected));
        }
        ASSERT_TRUE(QTest::qWaitFor(reached, patience)) << "moment " << moment;
        // Destroyed without dispose(), so the destructor alone has to end the work.
        client.reset();
        ASSERT_TRUE(test::waitTimerTurns(timings.stepTimeout, 1));
        // The one extra greeting allowed is from the connection this client may have made before
        // it was destroyed; a loop that lived on would add more.
        EXPECT_LE(display.greetedConnections(), greetedBefore + 1) << "moment " << moment;
        ++moment;
    }
    // The fifth moment: destroyed during the wait after a failed search. The test then outlasts
    // that wait, so a timer left behind would fire while it still watches.
    display.shutDown();
    makeClient();
    client->start();
    ASSERT_TRUE(waitForState(KitchenLinkState::unreachable));
    client.reset();
    ASSERT_TRUE(test::waitTimerTurns(timings.firstSearchWait, 1));
}

TEST_F(KitchenClientTest, DisposeEndsTheChangeNotifications) {
    makeClient();
    client->start();
    ASSERT_TRUE(waitForState(KitchenLinkState::connected));
    QCoro::waitFor(client->dispose());
    QSignalSpy changes(client.get(), &KitchenClient::changes);
    client->start();
    // A second connection proves that the client really ran again after dispose(); without it,
    // zero notifications would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return connectedTo.size() == 2; }, patience));
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(KitchenClientTest, SurvivesTheDisplayClosingAndStartsOverFromTheShortestWait) {
    display.shutDown();
    // Raised so that a wait that kept growing stays clearly apart from a fresh one: by the third
    // search 100 and 200 ms have passed and 400 comes next.
    timings.longestSearchWait = 1000ms;
    makeClient();
    client->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return searchStarts.size() >= 3; }, patience)) << "the wait has grown";
    // Back on the same port, because the client still asks for the endpoint recorded at the start.
    display.listen(QHostAddress::LocalHost, endpoint.port());
    ASSERT_TRUE(waitForState(KitchenLinkState::connected));

    display.closeConnections();
    ASSERT_TRUE(waitForState(KitchenLinkState::searching));
    ASSERT_TRUE(QTest::qWaitFor([&] { return connectedTo.size() == 2; }, patience))
        << "the next search finds the display again";

    display.shutDown();
    ASSERT_TRUE(waitForState(KitchenLinkState::unreachable));
    // The last entry is now the search that just failed, so the gap to the next one is the first
    // wait after the connection.
    const qsizetype failed = searchStarts.size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return searchStarts.size() > failed; }, patience));
    // 100 ms when the wait starts over; 400 ms or more had it kept growing.
    EXPECT_LT(searchStarts[failed] - searchStarts[failed - 1], 300)
        << "after a connection the wait starts again at its shortest";
}

TEST_F(KitchenClientTest, DeliversNothingWithoutAConnection) {
    display.shutDown();
    makeClient();
    QCoro::waitFor(client->deliverPending());
    client->start();
    ASSERT_TRUE(waitForState(KitchenLinkState::unreachable));
    QCoro::waitFor(client->deliverPending());
    // The list holds an order, so zero asks shows that the client does not even query it without a
    // connection, before start() as well as after a failed search.
    EXPECT_EQ(pendingAsks, 0);
}

TEST_F(KitchenClientTest, StopEndsTheConnectionAndStartConnectsAgain) {
    makeClient();
    client->start();
    ASSERT_TRUE(waitForState(KitchenLinkState::connected));
    QSignalSpy ended(&display, &TestKitchenDisplay::connectionEnded);
    QCoro::waitFor(client->stop());
    EXPECT_FALSE(client->isRunning());
    EXPECT_EQ(client->state(), KitchenLinkState::connected) << "stop leaves the state as it is";
    // QSignalSpy::wait only sees signals that come after it is called; the count covers an end
    // that already arrived while stop() was being awaited.
    ASSERT_TRUE(ended.wait(patience) || ended.count() == 1);
    const int asks = pendingAsks;
    // Two intervals are 300 ms, in which a timer still running would have asked again.
    ASSERT_TRUE(test::waitTimerTurns(timings.resendInterval, 2));
    EXPECT_EQ(pendingAsks, asks) << "the re-send timer stops with the client";

    client->start();
    // Counts connections because the state still reads connected from before the stop and would
    // pass at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return connectedTo.size() == 2; }, patience));
}

TEST_F(KitchenClientTest, DropsBadFramesAndKeepsTheLinkWorking) {
    pending.clear();
    makeClient();
    client->start();
    ASSERT_TRUE(waitForState(KitchenLinkState::connected));
    display.send("order", Json{{"order", testKitchenOrder("c1").toJson()}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, patience));

    // Taken after c1 was handed over, so sending it again repeats a frame the client has already
    // accepted.
    const QString replay = display.lastSentFrame();
    LanChannel forger =
        LanSigner::tryCreate(testLanKey('\x33'))->channel("AAAAAAAAAAAAAAAAAAAA", LanRole::kitchen);
    // These frames are never sent. They make the forged one the forger's sixth, so that a low
    // frame number is not what gets it dropped and its key must be.
    for (int i = 0; i < 5; ++i) {
        forger.encode("x", "x", Json::object());
    }
    Json tampered = *parseJson(replay);
    // Raised, not lowered, so the frame does not look like a repeat; it has to fail because the
    // changed number no longer fits the rest.
    tampered["n"] = 99;
    display.sendRawFrame(replay);
    display.sendRawFrame(
        forger.encode("order", "velkora", Json{{"order", testKitchenOrder("falsa").toJson()}}));
    display.sendRawFrame(dumpJson(tampered));
    // One character over 1,048,576. Unlike the flood of 16 MB and more, a frame this size is
    // dropped and the connection stays open.
    display.sendRawFrame(QString(1'048'577, u' '));
    display.send("order", Json{{"order", testKitchenOrder("c2").toJson()}});
    // c2 is sent last, so a count of two ending in c2 means none of the four bad frames got
    // through, and that they did not upset the acceptance of the genuine one after them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }, patience));
    EXPECT_EQ(received.last().first().id(), QStringLiteral("c2"));
    EXPECT_EQ(client->state(), KitchenLinkState::connected);
    EXPECT_EQ(connectedTo.size(), 1);
}

} // namespace
} // namespace tepali
