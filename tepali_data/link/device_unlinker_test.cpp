/*
 * Runs SupabaseDeviceUnlinker against a fake backend that holds a device linked by the real
 * DeviceLinkService. The tests change the fake's tables, replace its function or add faults to its
 * paths, then look at the message, the client's session and the device's row. Together they check
 * that a failed unlink call keeps the session and that a failed sign-out does not undo an unlink.
 */
#include "tepali_data/link/device_unlinker.h"

#include <gtest/gtest.h>

#include "tepali_data/link/device_link_service.h"
#include "tepali_data/link/require_session.h"
#include "tepali_data/link/supabase_link_backend.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/fake_device_link.h"
#include "tepali_data/testing/linked_world.h"

namespace tepali {
namespace {

using test::awaitError;
using test::awaitTask;
using test::Fault;

// In the order unlink, sign-out, check. All are far below the 4000 delays used in the tests, so a
// delayed answer ends in a time-out without a long wait.
const UnlinkTimeouts kShortTimeouts{std::chrono::milliseconds(1000), std::chrono::milliseconds(300),
                                    std::chrono::milliseconds(1000)};

// The unlinker takes its client from world, so world has to be declared before it: members are
// initialized in declaration order.
class DeviceUnlinkerTest : public ::testing::Test {
protected:
    test::LinkedWorld world;
    SupabaseDeviceUnlinker unlinker{world.client, kShortTimeouts};
    QString deviceId;

    // Links a device as the owner of a business, which leaves the client with a session and the
    // server with an active row. Requests made on the way are cleared at the end, so tests that
    // look at the request list see only their own.
    void SetUp() override {
        test::addBusinessMember(world.server, QStringLiteral("b1"), QStringLiteral("Rosa"),
                                QStringLiteral("ana@example.com"), QStringLiteral("secreto1"),
                                QStringLiteral("owner"));
        DeviceLinkService service(std::make_shared<SupabaseLinkBackend>(world.client), world.settings);
        deviceId = awaitTask(service.link(std::nullopt, QStringLiteral("Caja 1"),
                                          QStringLiteral("ana@example.com"), QStringLiteral("secreto1")))
                       .deviceId();
        world.server.clearRequests();
    }

    // Reads the server's own row rather than asking through the client, so it works after the
    // sign-out too. The row must exist, because the result is dereferenced; a row without "active"
    // counts as inactive.
    bool deviceActive() const {
        return world.server.tables().row(QStringLiteral("devices"), deviceId)->value("active", false);
    }

    // An empty string means no DeviceLinkException came back, so comparing the result with a
    // message also checks that the unlink failed.
    QString failureOfUnlink() {
        const auto error = awaitError<DeviceLinkException>(unlinker.unlink(QStringLiteral("w1")));
        return error ? error->message() : QString();
    }
};

TEST_F(DeviceUnlinkerTest, UnlinkingLetsTheDeviceGoAndSignsOut) {
    EXPECT_FALSE(awaitTask(unlinker.isUnlinked(deviceId)));

    awaitTask(unlinker.unlink(QStringLiteral("w1")));

    EXPECT_FALSE(deviceActive());
    EXPECT_EQ(world.server.requestsTo(QStringLiteral("/rest/v1/rpc/device_unlink_self")).constFirst().body,
              Json({{"p_worker", "w1"}}));
    EXPECT_FALSE(world.client->hasSession());
    // The session is gone by now, so this true comes from the missing session and not from a read
    // of the table.
    EXPECT_TRUE(awaitTask(unlinker.isUnlinked(deviceId)));
}

TEST_F(DeviceUnlinkerTest, TheBackendNoLongerListingTheDeviceMeansUnlinked) {
    // Only the row changes and the session stays, so this true has to come from the empty result
    // of the read.
    world.server.tables().update(QStringLiteral("devices"), deviceId, Json{{"active", false}});
    EXPECT_TRUE(awaitTask(unlinker.isUnlinked(deviceId)));

    // The row is still inactive, so a read that worked would answer true. Getting false shows that
    // the error, and then the time-out, decided the result.
    world.server.addFault(
        {QStringLiteral("/rest/v1/devices"), Fault::answer(500, Json{{"message", "boom"}})});
    EXPECT_FALSE(awaitTask(unlinker.isUnlinked(deviceId)));
    world.server.addFault({QStringLiteral("/rest/v1/devices"), Fault::delay(4000)});
    EXPECT_FALSE(awaitTask(unlinker.isUnlinked(deviceId)));
}

TEST_F(DeviceUnlinkerTest, AWrongPinKeepsTheDeviceLinkedAndTellsTheAttemptsLeft) {
    // The fake function captures this by reference, so each case sets the next reply by assigning
    // to it.
    Json answer;
    world.server.setRpc(QStringLiteral("device_unlink_self"),
                        [&answer](test::FakeBackend&, const test::FakeCall&) { return answer; });
    const QString waitMessage = QStringLiteral("PIN incorrecto. Espera 15 minutos e inténtalo otra vez.");
    // Covers the plural, the singular and the waiting message. 2.9 is cut down to 2, while 0, a
    // missing count and the text "3" all end in the wait.
    const std::pair<Json, QString> cases[] = {
        {Json{{"ok", false}, {"quedan", 2}}, QStringLiteral("PIN incorrecto. Te quedan 2 intentos.")},
        {Json{{"ok", false}, {"quedan", 2.9}}, QStringLiteral("PIN incorrecto. Te quedan 2 intentos.")},
        {Json{{"ok", false}, {"quedan", 1}}, QStringLiteral("PIN incorrecto. Te queda 1 intento.")},
        {Json{{"ok", false}, {"quedan", 0}}, waitMessage},
        {Json{{"ok", false}}, waitMessage},
        {Json{{"ok", false}, {"quedan", "3"}}, waitMessage},
    };
    for (const auto& [refusal, message] : cases) {
        answer = refusal;
        EXPECT_EQ(failureOfUnlink(), message);
        // Matters for the next round as well: without a session, unlink would return at once and
        // failureOfUnlink would give an empty string.
        EXPECT_TRUE(world.client->hasSession());
    }
    // Text is not the boolean false, so this reply counts as success and the sign-out follows.
    answer = Json{{"ok", "false"}};
    awaitTask(unlinker.unlink(QStringLiteral("w1")));
    EXPECT_FALSE(world.client->hasSession());
}

// Takes the call through a dropped connection, a refusal, a late answer and an unreadable one. The
// refusal's text is shown as it came, while the unreadable answer gets the "No se pudo
// desvincular: " prefix.
TEST_F(DeviceUnlinkerTest, FailuresOfTheCallBecomeItsMessages) {
    const QString offline = QStringLiteral("Sin internet: para desvincular el equipo hace falta conexión");
    world.server.addFault({QStringLiteral("/rest/v1/rpc/device_unlink_self"), Fault::drop()});
    EXPECT_EQ(failureOfUnlink(), offline);
    world.server.addFault({QStringLiteral("/rest/v1/rpc/device_unlink_self"),
                           Fault::answer(400, Json{{"code", "P0001"}, {"message", "Hay una caja abierta"}})});
    EXPECT_EQ(failureOfUnlink(), QStringLiteral("Hay una caja abierta"));
    world.server.addFault({QStringLiteral("/rest/v1/rpc/device_unlink_self"), Fault::delay(4000)});
    EXPECT_EQ(failureOfUnlink(),
              QStringLiteral("El servidor no respondió. Revisa la conexión e inténtalo otra vez"));
    world.server.addFault({QStringLiteral("/rest/v1/rpc/device_unlink_self"), Fault::malformedJson()});
    EXPECT_EQ(failureOfUnlink(),
              QStringLiteral("No se pudo desvincular: La respuesta del servidor no se pudo leer"));
    // Checked once after all four failures: none of them may have reached the sign-out or changed
    // the row.
    EXPECT_TRUE(world.client->hasSession());
    EXPECT_TRUE(deviceActive());
}

TEST_F(DeviceUnlinkerTest, ASignOutThatFailsOrHangsStillCompletesTheUnlink) {
    for (const Fault& fault : {Fault::delay(4000), Fault::answer(500, Json{{"msg", "boom"}})}) {
        // The round before left the row inactive and the client signed out, so both are restored
        // before the next fault.
        world.server.tables().update(QStringLiteral("devices"), deviceId, Json{{"active", true}});
        if (!world.client->hasSession()) {
            // The new anonymous session belongs to a different user, so the device's row is
            // pointed at that user's id before unlinking again.
            world.server.tables().update(
                QStringLiteral("devices"), deviceId,
                Json{{"user_id", awaitTask(world.client->auth().signInAnonymously()).userId()}});
        }
        world.server.addFault({QStringLiteral("/auth/v1/logout"), fault});
        awaitTask(unlinker.unlink(QStringLiteral("w1")));
        EXPECT_FALSE(world.client->hasSession());
        EXPECT_FALSE(deviceActive());
    }
}

TEST_F(DeviceUnlinkerTest, WithoutASessionThereIsNothingToUnlinkAndServicesRefuse) {
    awaitTask(world.client->auth().signOut());
    // Clears whatever the sign-out sent, so the empty list checked below speaks only for unlink
    // and isUnlinked.
    world.server.clearRequests();

    awaitTask(unlinker.unlink(QStringLiteral("w1")));
    EXPECT_TRUE(awaitTask(unlinker.isUnlinked(deviceId)));
    EXPECT_TRUE(world.server.requests().isEmpty());

    // Services that need a session must throw a StateError instead of returning. The expected text
    // depends on the platform, since the way to link again differs.
    try {
        _requireSession(*world.client);
        ADD_FAILURE() << "a device without a session must be refused";
    } catch (const StateError& error) {
        // A desktop has no Android settings: the way back is this program's own unlink, which names
        // the unsent changes before it deletes them. On Android the system's "Borrar datos" is.
#if defined(Q_OS_ANDROID)
        EXPECT_EQ(error.message(),
                  QStringLiteral("El equipo perdió su sesión con el servidor: hay que vincularlo de "
                                 "nuevo (Ajustes de Android → Apps → Tepali POS → Borrar datos)"));
#else
        EXPECT_EQ(error.message(),
                  QStringLiteral("El equipo perdió su sesión con el servidor: hay que vincularlo de "
                                 "nuevo (Configuración → Este equipo → Desvincular este equipo)"));
#endif
    }
}

} // namespace
} // namespace tepali
