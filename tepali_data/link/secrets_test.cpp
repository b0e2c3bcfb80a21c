/*
 * Runs whole flows against the fakes (linking, pulling, unlinking, password recovery, the kitchen
 * link and a sync push) and then searches the text they left behind for known secret strings. A Qt
 * message handler is one per process, so the captured text lands in the globals `captured` and
 * `logged`, and each test has to put the previous handler back. The first test records every
 * message plus error texts and recorded requests. The other two go through `LogCapture`, which
 * keeps only "tepali." categories, so they can also demand exactly one line per failure.
 */
#include <QTest>

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "tepali_data/kitchen/kitchen_client.h"
#include "tepali_data/link/device_link_service.h"
#include "tepali_data/link/device_unlinker.h"
#include "tepali_data/link/password_recovery.h"
#include "tepali_data/link/supabase_link_backend.h"
#include "tepali_data/mirror/sync_puller.h"
#include "tepali_data/sync/testing/fake_sync_server.h"
#include "tepali_data/sync/testing/sync_device.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/fake_backend.h"
#include "tepali_data/testing/fake_device_link.h"
#include "tepali_data/testing/kitchen_test_orders.h"
#include "tepali_data/testing/linked_world.h"
#include "tepali_data/testing/test_kitchen_display.h"

namespace tepali {
namespace {

using test::awaitTask;
using test::Fault;

// Global because a Qt message handler is a plain function pointer and has nowhere else to keep its
// lines.
QStringList captured;

// Takes messages of every category, Qt's own included, since a secret printed by a library would
// be a leak too.
void capture(QtMsgType, const QMessageLogContext&, const QString& message) {
    captured << message;
}

// Log lines of one of our categories, as "category: message".
QStringList logged;

// Messages without a category or from a foreign one are dropped, so the size of `logged` counts
// only this program's lines and can be compared with 1.
void captureLog(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (context.category != nullptr && QByteArray(context.category).startsWith("tepali.")) {
        logged << QString::fromUtf8(context.category) + QStringLiteral(": ") + message;
    }
}

// Installs `captureLog` for one scope.
class LogCapture {
public:
    // The list is emptied after the handler is in place, so each scope starts at zero lines. What
    // it logged stays readable until the next `LogCapture` is made.
    LogCapture()
        : m_previous(qInstallMessageHandler(captureLog)) {
        logged.clear();
    }
    // Being a destructor, this also runs when a failed ASSERT returns early from the test, so
    // later tests do not inherit the handler.
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    // A copy would restore the handler a second time, perhaps over one installed in the meantime.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

private:
    QtMessageHandler m_previous;
};

// Looks for each secret as a substring of each line. An empty list of lines passes, so callers
// first assert that something was logged; an empty secret would match every line.
void expectNoSecret(const QStringList& lines, const QStringList& secrets) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        for (qsizetype j = 0; j < secrets.size(); ++j) {
            // Only the positions are printed: printing the secret would be the leak.
            EXPECT_FALSE(lines[i].contains(secrets[j])) << "line " << i << " holds secret " << j;
        }
    }
}

// Both callbacks answer without any network work: the first gives an empty list, the second says
// no. The clients below therefore depend on the endpoint handed to them directly.
KitchenScanner secretsNoScan() {
    using namespace std::chrono_literals;
    return KitchenScanner(
        400ms, 1, []() -> QCoro::Task<QStringList> { co_return QStringList(); },
        [](QString, quint16, std::chrono::milliseconds) -> QCoro::Task<bool> { co_return false; });
}

// Passwords, codes, tokens and sessions must never reach a log line, a printed error or the
// test backend's request log, whatever the path: success, refusal, refresh or lost connection.
TEST(SecretsTest, NoSecretReachesALogOrAnError) {
    test::LinkedWorld world;
    const QString password = QStringLiteral("clave-Secreta-91");
    const QString newPassword = QStringLiteral("nueva-Secreta-37");
    // The role matters: `signInAdmin` asks only for "owner" and "admin" memberships, so another
    // role would leave the account without a business to link.
    test::addBusinessMember(world.server, QStringLiteral("b1"), QStringLiteral("Rosa"),
                            QStringLiteral("ana@example.com"), password, QStringLiteral("owner"));
    QStringList errors;
    captured.clear();
    // Installed by hand because `LogCapture` would filter by category. The failures expected below
    // are caught one by one, so the flow goes on to the line that restores the handler.
    const QtMessageHandler previous = qInstallMessageHandler(capture);

    // Link backend, puller, unlinker and recovery all share `world.client`, so the session left by
    // one step is the one the next step works with.
    const auto backend = std::make_shared<SupabaseLinkBackend>(world.client);
    DeviceLinkService service(backend, world.settings);
    const auto keep = [&errors](const std::exception& error) { errors << QString::fromUtf8(error.what()); };
    // The refusal path: a wrong password, which must give the first of the three collected errors.
    try {
        awaitTask(service.link(std::nullopt, QStringLiteral("Caja 1"), QStringLiteral("ana@example.com"),
                               QStringLiteral("mala")));
    } catch (const std::exception& error) {
        keep(error);
    }
    const DeviceIdentity identity = awaitTask(
        service.link(std::nullopt, QStringLiteral("Caja 1"), QStringLiteral("ana@example.com"), password));
    // 3600 × 1000 = 3,600,000, an hour in milliseconds, passes between the sign-in and the first
    // pull, which gives the refresh path its turn.
    world.clock->advance(3600LL * 1000);
    SyncPuller puller(world.database, std::make_shared<SupabasePullSource>(world.client));
    awaitTask(puller.pullAll(identity.businessId()));
    // Added only after one pull has succeeded, so the second pull is the one that meets a reply
    // cut off in the middle and gives the second error.
    world.server.addFault({QStringLiteral("/rest/v1/roles"), Fault::cutBody()});
    try {
        awaitTask(puller.pullAll(identity.businessId()));
    } catch (const std::exception& error) {
        keep(error);
    }
    awaitTask(SupabaseDeviceUnlinker(world.client).unlink(QStringLiteral("w1")));

    SupabasePasswordRecovery recovery(world.client);
    awaitTask(recovery.sendCode(QStringLiteral("ana@example.com")));
    const QString code = world.server.auth().lastRecoveryCode(QStringLiteral("ana@example.com"));
    // A new password of three letters is refused, the third error. The flow then asks for another
    // code, and both codes are searched for.
    try {
        awaitTask(recovery.reset(code, QStringLiteral("ana@example.com"), QStringLiteral("abc")));
    } catch (const std::exception& error) {
        keep(error);
    }
    awaitTask(recovery.sendCode(QStringLiteral("ana@example.com")));
    const QString secondCode = world.server.auth().lastRecoveryCode(QStringLiteral("ana@example.com"));
    awaitTask(recovery.reset(secondCode, QStringLiteral("ana@example.com"), newPassword));

    // Restored before the first ASSERT, which could otherwise return from the test with the
    // handler still installed.
    qInstallMessageHandler(previous);

    QStringList secrets{password, newPassword, code, secondCode};
    secrets += world.server.auth().issuedTokens();
    // Guards the search itself: with few or no tokens issued, the loops below would pass without
    // having tested much.
    ASSERT_GE(world.server.auth().issuedTokens().size(), 8);
    QStringList seen = captured + errors;
    // The fake's recorded bodies and queries are held to the same rule, so its record of a sign-in
    // must not contain the password as it was sent.
    for (const test::FakeRequest& request : world.server.requests()) {
        seen << QString::fromStdString(request.body.dump()) << request.query.toString();
    }
    // One for the wrong password, one for the cut reply and one for the refused new password.
    // Fewer would mean that a failure path was not exercised.
    EXPECT_EQ(errors.size(), 3);
    for (qsizetype i = 0; i < seen.size(); ++i) {
        for (qsizetype j = 0; j < secrets.size(); ++j) {
            // Only the positions are printed: printing the secret would be the leak.
            EXPECT_FALSE(seen[i].contains(secrets[j])) << "text " << i << " holds secret " << j;
        }
    }
}

// A kitchen link that fails and goes on leaves one line with the reason: never the LAN key, the
// challenge's proof or an order's contents.
TEST(SecretsTest, SwallowedKitchenLinkFailuresLogOneLineWithoutSecrets) {
    using namespace std::chrono_literals;
    // The display holds this key. A client with the other one reaches the same endpoint but cannot
    // prove that it belongs there.
    const QString displayKey = testLanKey();
    const QString forgedKey = testLanKey('\x22');
    TestKitchenDisplay display(QStringLiteral("negocio-1"), displayKey);
    const KitchenEndpoint endpoint = display.listen();
    // The id doubles as the text to search for, so a log line that quoted the order by its id
    // would be caught.
    const KitchenOrder order = testKitchenOrder("orden-secreta");
    // The local store fails on the secret order and keeps the ones after it.
    QStringList kept;
    // Builds clients that differ only in their LAN key. `kept` is captured by reference, so a
    // client has to be disposed before this test's locals go away.
    const auto makeClient = [&](const QString& key) {
        return std::make_unique<KitchenClient>(
            QStringLiteral("negocio-1"), QStringLiteral("equipo-1"), QStringLiteral("Caja 1"),
            [endpoint]() -> QCoro::Task<QList<KitchenEndpoint>> {
                co_return QList<KitchenEndpoint>{endpoint};
            },
            [](KitchenEndpoint) -> QCoro::Task<> { co_return; },
            [&kept](QList<KitchenOrder> orders) -> QCoro::Task<> {
                // The throw leaves the loop at the secret order, so nothing after it in the same
                // list is kept. An order that arrives in a later call still is.
                for (const KitchenOrder& stored : orders) {
                    if (stored.id() == QStringLiteral("orden-secreta")) {
                        throw StateError(QStringLiteral("falla la base local"));
                    }
                    kept.append(stored.id());
                }
                co_return;
            },
            []() -> QCoro::Task<QList<KitchenOrder>> { co_return QList<KitchenOrder>(); },
            *LanSigner::tryCreate(key), secretsNoScan(),
            KitchenClientTimings{.firstSearchWait = 30s, .stepTimeout = 2s});
    };
    const QStringList secrets{displayKey, forgedKey, QStringLiteral("orden-secreta")};

    {
        const LogCapture capture;
        auto forged = makeClient(forgedKey);
        forged->start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return forged->state() == KitchenLinkState::unreachable; }, 5000));
        // Disposal is awaited before the lines are counted, so that a line logged while closing is
        // counted too.
        QCoro::waitFor(forged->dispose());
        ASSERT_EQ(logged.size(), 1) << logged.join(u'\n').toStdString();
        // The line must stay useful as well as discreet: category and endpoint are required in it,
        // while keys and order id are forbidden.
        EXPECT_TRUE(logged.constFirst().startsWith(QStringLiteral("tepali.kitchen-link: ")));
        EXPECT_TRUE(logged.constFirst().contains(endpoint.toString()));
        expectNoSecret(logged, secrets);
    }
    {
        const LogCapture capture;
        auto client = makeClient(displayKey);
        client->start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return client->state() == KitchenLinkState::connected; }, 5000));
        // This order makes the storing callback throw. The text of that error has to show up in
        // the log, the order's id must not.
        display.send(QStringLiteral("order"), Json{{"order", order.toJson()}});
        // The link handles its messages in order: once the next one is kept, the failure has said
        // all it says.
        display.send(QStringLiteral("order"), Json{{"order", testKitchenOrder("orden-siguiente").toJson()}});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !kept.isEmpty(); }, 5000));
        QCoro::waitFor(client->dispose());
        ASSERT_EQ(logged.size(), 1) << logged.join(u'\n').toStdString();
        EXPECT_TRUE(logged.constFirst().contains(QStringLiteral("falla la base local")));
        expectNoSecret(logged, secrets);
    }
}

// A sync run that fails leaves one line with the reason: never a token or the operations it carried.
TEST(SecretsTest, FailedSyncRunLogsOneLineWithoutSecrets) {
    test::FakeBackend server;
    test::FakeSyncServer sync{server};
    test::SyncDevice device{server, sync, QStringLiteral("b1"), QStringLiteral("caja-1"),
                            std::chrono::milliseconds(400)};
    // The text given to the queued tickets is the marker that the log is searched for below.
    device.queueTickets(3, QStringLiteral("fila-secreta"));
    // Three different ways to fail: a dropped connection, a reply that is not valid JSON, and a
    // refusal with status 500 and a message.
    const QList<test::Fault> faults{test::Fault::drop(), test::Fault::malformedJson(),
                                    test::Fault::answer(500, Json{{"message", "falla del servidor"}})};
    for (const test::Fault& fault : faults) {
        server.addFault({QStringLiteral("/rest/v1/rpc/sync_push"), fault});
        // A fresh capture in each round clears the lines of the round before, so the expected
        // count stays at one.
        const LogCapture capture;
        EXPECT_THROW(awaitTask(device.engine->pushAll()), std::exception);
        ASSERT_EQ(logged.size(), 1) << logged.join(u'\n').toStdString();
        EXPECT_TRUE(logged.constFirst().startsWith(QStringLiteral("tepali.sync: ")));
        // Read after the push, so tokens issued during it are searched for as well.
        QStringList secrets = server.auth().issuedTokens();
        secrets << QStringLiteral("fila-secreta");
        ASSERT_FALSE(server.auth().issuedTokens().isEmpty());
        expectNoSecret(logged, secrets);
    }
}

} // namespace
} // namespace tepali
