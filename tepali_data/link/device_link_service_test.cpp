/*
 * Runs DeviceLinkService with the real SupabaseLinkBackend against a fake server. Each test first
 * adds business members to the server, may plant faults for single paths, then links and looks at
 * three places: the stored identity, the client's session and the administrator's sessions on the
 * server. Together they fix what a failure leaves behind at each stage, before and after the
 * switch to the device's session.
 */
#include "tepali_core/base/json_fields.h"
#include "tepali_data/link/device_link_service.h"

#include <gtest/gtest.h>

#include "tepali_data/link/supabase_link_backend.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/fake_device_link.h"
#include "tepali_data/testing/linked_world.h"

namespace tepali {
namespace {

using test::awaitError;
using test::awaitTask;
using test::Fault;

const QString kEmail = QStringLiteral("ana@example.com");
const QString kPassword = QStringLiteral("secreto1");

// The members are initialised in the order of their declaration: the backend needs the world's
// client, and the service needs the backend and the world's settings, so `world` has to stay
// first.
class DeviceLinkTest : public ::testing::Test {
protected:
    test::LinkedWorld world;
    std::shared_ptr<SupabaseLinkBackend> backend = std::make_shared<SupabaseLinkBackend>(world.client);
    DeviceLinkService service{backend, world.settings};

    // Returns the account's user id, which the tests use to count its sessions. A second call with
    // another business adds a membership for the same e-mail, which is how an account with several
    // businesses is set up.
    QString adminOf(const QString& businessId, const QString& name,
                    const QString& role = QStringLiteral("owner")) {
        return test::addBusinessMember(world.server, businessId, name, kEmail, kPassword, role);
    }

    // Gives the text of the error, or an empty text when there was none, so a link that wrongly
    // succeeds fails the comparison with the expected message.
    QString linkFailure(std::optional<QString> businessId = std::nullopt, QString email = kEmail,
                        QString password = kPassword, QString name = QStringLiteral("Caja 1")) {
        const auto error = awaitError<DeviceLinkException>(service.link(businessId, name, email, password));
        return error ? error->message() : QString();
    }
};

TEST_F(DeviceLinkTest, LinksEndToEndAndKeepsTheDeviceSessionAcrossARestart) {
    const QString adminId = adminOf(QStringLiteral("b1"), QStringLiteral("Pollería Rosa"));

    // The spaces around the name and the e-mail are deliberate: the sign-in must still work, and
    // the name must be stored as "Caja 1".
    const DeviceIdentity identity = awaitTask(service.link(std::nullopt, QStringLiteral("  Caja 1 "),
                                                           QStringLiteral(" ana@example.com "), kPassword));

    EXPECT_EQ(identity.businessId(), QStringLiteral("b1"));
    EXPECT_EQ(identity.businessName(), QStringLiteral("Pollería Rosa"));
    EXPECT_EQ(identity.deviceName(), QStringLiteral("Caja 1"));
    EXPECT_EQ(identity.app(), QStringLiteral("pos"));
    EXPECT_EQ(awaitTask(world.settings->identity()), identity);
    const auto device = world.server.tables().row(QStringLiteral("devices"), identity.deviceId());
    ASSERT_TRUE(device.has_value());
    // The trimmed name must have reached the server too, not just the local identity.
    EXPECT_EQ((*device)["name"], "Caja 1");

    // The administrator's session is over; the device works under its own anonymous one.
    EXPECT_EQ(world.server.auth().sessionCountOf(adminId), 0);
    ASSERT_TRUE(world.client->hasSession());
    const QString deviceUser = world.client->auth().currentSession()->userId();
    EXPECT_TRUE(world.server.auth().isAnonymous(deviceUser));
    // The row belongs to the anonymous user, so the claim was made under the device's session and
    // not the administrator's.
    EXPECT_EQ(optionalText(*device, "user_id"), deviceUser);

    // A new client must find the same user, so the device does not need to sign in again after a
    // restart.
    const auto restarted = world.restartedClient();
    ASSERT_TRUE(restarted->hasSession());
    EXPECT_EQ(restarted->auth().currentSession()->userId(), deviceUser);
}

TEST_F(DeviceLinkTest, TypedFieldsAreCheckedBeforeAnythingIsSent) {
    adminOf(QStringLiteral("b1"), QStringLiteral("Pollería Rosa"));
    const QString missing = QStringLiteral("Escribe el correo y la contraseña del administrador");
    const QString unnamed = QStringLiteral("Ponle un nombre a este equipo, por ejemplo «Caja 1»");
    struct Case {
        QString email;
        QString password;
        QString name;
        QString message;
    };
    // The third case leaves everything blank and expects the message about the e-mail and
    // password, which fixes the order of the checks.
    for (const Case& c : {Case{"   ", kPassword, "Caja 1", missing}, Case{kEmail, "", "Caja 1", missing},
                          Case{"", "", "   ", missing}, Case{kEmail, kPassword, "   ", unnamed}}) {
        EXPECT_EQ(linkFailure(std::nullopt, c.email, c.password, c.name), c.message);
    }
    // All four attempts have to be refused locally; even one sign-in request would show up here.
    EXPECT_TRUE(world.server.requests().isEmpty());
}

// One space is not an empty password. If link trimmed it, the attempt would be refused before
// reaching the server.
TEST_F(DeviceLinkTest, APasswordOfOneSpaceIsSentAsTyped) {
    test::addBusinessMember(world.server, QStringLiteral("b1"), QStringLiteral("Rosa"), kEmail,
                            QStringLiteral(" "), QStringLiteral("owner"));
    awaitTask(service.link(std::nullopt, QStringLiteral("Caja 1"), kEmail, QStringLiteral(" ")));
    EXPECT_TRUE(awaitTask(world.settings->identity()).has_value());
}

TEST_F(DeviceLinkTest, SeveralBusinessesAskForAChoiceAndTheChosenOneIsLinked) {
    const QString adminId = adminOf(QStringLiteral("b1"), QStringLiteral("Pollería Rosa"));
    adminOf(QStringLiteral("b2"), QStringLiteral("Cevichería Sol"), QStringLiteral("admin"));
    // The second business loses its name on the server, so the list must show the fallback
    // "Negocio" for it.
    world.server.tables().update(QStringLiteral("businesses"), QStringLiteral("b2"), Json{{"name", nullptr}});

    const auto choose = awaitError<ChooseBusinessException>(
        service.link(std::nullopt, QStringLiteral("Caja 1"), kEmail, kPassword));
    ASSERT_TRUE(choose);
    EXPECT_EQ(choose->message(), QStringLiteral("Elige el negocio al que pertenece este equipo"));
    EXPECT_EQ(choose->businesses(),
              (QList<AdminBusiness>{{QStringLiteral("b1"), QStringLiteral("Pollería Rosa")},
                                    {QStringLiteral("b2"), QStringLiteral("Negocio")}}));
    // Asking for a choice counts as a failed attempt, so the administrator is already signed out
    // when the list arrives. The next call needs the e-mail and password again along with the
    // chosen id.
    EXPECT_FALSE(world.client->hasSession());
    EXPECT_EQ(world.server.auth().sessionCountOf(adminId), 0);

    // An id outside the account's list is refused outright instead of asking for a choice again.
    EXPECT_EQ(linkFailure(QStringLiteral("b9")), QStringLiteral("Esta cuenta no administra ese negocio"));
    EXPECT_EQ(world.server.auth().sessionCountOf(adminId), 0);

    // The account's role in b2 is "admin" and not "owner", so this shows that either role may link
    // a device.
    const DeviceIdentity identity =
        awaitTask(service.link(QStringLiteral("b2"), QStringLiteral("Caja 1"), kEmail, kPassword));
    EXPECT_EQ(identity.businessId(), QStringLiteral("b2"));
}

TEST_F(DeviceLinkTest, AnAccountThatOnlyWorksAsCashierAdministersNothing) {
    // The sign-in itself works and the membership exists, but the cashier role keeps it out of the
    // list. The error then comes from the empty list, and the session must still be closed.
    adminOf(QStringLiteral("b1"), QStringLiteral("Pollería Rosa"), QStringLiteral("cashier"));
    EXPECT_EQ(linkFailure(), QStringLiteral("Esta cuenta no administra ningún negocio"));
    EXPECT_FALSE(world.client->hasSession());
}

// Each failure the screen can meet, told in its own words.
TEST_F(DeviceLinkTest, FailuresReachTheScreenAsItsOwnMessages) {
    adminOf(QStringLiteral("b1"), QStringLiteral("Pollería Rosa"));
    // This account has the right password but an unconfirmed e-mail, so its message must differ
    // from the one for a wrong password.
    world.server.auth().addUser(QStringLiteral("nuevo@example.com"), kPassword, false);
    const QString offline = QStringLiteral("Sin conexión a internet: vincular el equipo necesita internet");
    // Builds a 400 answer with the error fields of the auth service, so the cases below vary only
    // in code and text.
    const auto tokenAnswer = [](const char* code, const char* message) {
        return Fault::answer(400, Json{{"error_code", code}, {"msg", message}});
    };

    EXPECT_EQ(linkFailure(std::nullopt, kEmail, QStringLiteral("otra")),
              QStringLiteral("Correo o contraseña incorrectos"));
    EXPECT_EQ(linkFailure(std::nullopt, QStringLiteral("nuevo@example.com")),
              QStringLiteral("Tu correo todavía no está confirmado: entra al Back Office y escribe el código "
                             "que te enviamos"));

    // This fault and the next carry the same error code, so the text alone decides: a failed host
    // lookup is told as being offline, while any other text follows the general sign-in message.
    world.server.addFault({QStringLiteral("/auth/v1/token"),
                           tokenAnswer("unexpected_failure", "Failed host lookup: 'x.supabase.co'")});
    EXPECT_EQ(linkFailure(), offline);
    world.server.addFault({QStringLiteral("/auth/v1/token"),
                           tokenAnswer("unexpected_failure", "Database error querying schema")});
    EXPECT_EQ(linkFailure(), QStringLiteral("No se pudo iniciar sesión: Database error querying schema"));
    // A dropped connection gives no answer to read, yet it must lead to the same offline message
    // as the failed lookup.
    world.server.addFault({QStringLiteral("/auth/v1/token"), Fault::drop()});
    EXPECT_EQ(linkFailure(), offline);
    // The sign-in passes again here, so the earlier token faults no longer apply. The server's own
    // message must reach the screen without a prefix.
    world.server.addFault(
        {QStringLiteral("/rest/v1/rpc/create_device_link"),
         Fault::answer(403, Json{{"code", "42501"}, {"message", "Límite de equipos alcanzado"}})});
    EXPECT_EQ(linkFailure(), QStringLiteral("Límite de equipos alcanzado"));

    // The administrator's sign-in and the link code still succeed now. The failure comes at the
    // switch to the device's session, which needs an anonymous sign-in, and the message names the
    // setting to change.
    world.server.auth().setAnonymousSignInsEnabled(false);
    EXPECT_EQ(
        linkFailure(),
        QStringLiteral(
            "Activa los inicios de sesión anónimos en Supabase (Authentication → Sign In / Providers)"));
    world.server.auth().setAnonymousSignInsEnabled(true);

    // A world of its own keeps the short limit of 100 ms away from the other attempts. The delay
    // of 1000 ms is ten times longer, so the request for the members runs out of time while the
    // sign-in before it is not delayed.
    test::LinkedWorld slow(std::chrono::milliseconds(100));
    test::addBusinessMember(slow.server, QStringLiteral("b1"), QStringLiteral("Rosa"), kEmail, kPassword,
                            QStringLiteral("owner"));
    slow.server.addFault({QStringLiteral("/rest/v1/business_members"), Fault::delay(1000)});
    DeviceLinkService slowService(std::make_shared<SupabaseLinkBackend>(slow.client), slow.settings);
    const auto timedOut = awaitError<DeviceLinkException>(
        slowService.link(std::nullopt, QStringLiteral("Caja 1"), kEmail, kPassword));
    ASSERT_TRUE(timedOut);
    EXPECT_EQ(timedOut->message(),
              QStringLiteral("El servidor no respondió. Revisa la conexión e inténtalo otra vez"));

    // After all the failed attempts on the first world, neither an identity nor a session may
    // remain.
    EXPECT_FALSE(awaitTask(world.settings->identity()).has_value());
    EXPECT_FALSE(world.client->hasSession());
}

TEST_F(DeviceLinkTest, AFailedClaimStoresNoIdentityAndLeavesNoAdministratorSession) {
    const QString adminId = adminOf(QStringLiteral("b1"), QStringLiteral("Pollería Rosa"));
    // The claim runs after the switch of sessions, outside the part of link that signs the
    // administrator out on failure.
    world.server.addFault(
        {QStringLiteral("/rest/v1/rpc/claim_device_link"),
         Fault::answer(400, Json{{"code", "P0001"}, {"message", "Código de vinculación vencido"}})});

    EXPECT_EQ(linkFailure(), QStringLiteral("Código de vinculación vencido"));

    EXPECT_FALSE(awaitTask(world.settings->identity()).has_value());
    EXPECT_EQ(world.server.auth().sessionCountOf(adminId), 0);
    // Unlike the earlier failures, this one leaves a session behind: the anonymous one that the
    // device had already received.
    ASSERT_TRUE(world.client->hasSession());
    EXPECT_TRUE(world.server.auth().isAnonymous(world.client->auth().currentSession()->userId()));

    // A new attempt starts over and links.
    awaitTask(service.link(std::nullopt, QStringLiteral("Caja 1"), kEmail, kPassword));
    // The session left from the failed claim must not block the administrator's new sign-in, and
    // this time the identity is stored.
    EXPECT_TRUE(awaitTask(world.settings->identity()).has_value());
}

TEST(LooksOfflineTest, NamesConnectionFailuresOnly) {
    for (const char* text :
         {"socketexception: os error", "failed host lookup: 'x'", "clientexception with socket",
          "connection refused", "network is unreachable (errno = 101)"}) {
        EXPECT_TRUE(SupabaseLinkBackend::_looksOffline(QString::fromUtf8(text))) << text;
    }
    // A timeout must not count as being offline, because a slow server has its own message.
    // Refused credentials and an empty text say nothing about the connection either.
    for (const char* text : {"invalid login credentials", "timeout", ""}) {
        EXPECT_FALSE(SupabaseLinkBackend::_looksOffline(QString::fromUtf8(text))) << text;
    }
}

} // namespace
} // namespace tepali
