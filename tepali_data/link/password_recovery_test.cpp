/*
 * Checks password recovery in two ways. The fixture's tests run whole operations against a fake
 * server that records the code it sent, the password and the open sessions, and they add faults to
 * provoke failures. The last test needs no server: it passes made-up refusals straight to the
 * message mapping.
 */
#include "tepali_data/link/password_recovery.h"

#include <gtest/gtest.h>

#include "tepali_data/backend/backend_errors.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/linked_world.h"

namespace tepali {
namespace {

using test::awaitError;
using test::awaitTask;
using test::Fault;

const QString kRecoveryEmail = QStringLiteral("ana@example.com");

// The account starts with the password "vieja1". The 1500 ms time-out leaves room for normal
// answers but is well below the 5000 delay used later.
class PasswordRecoveryTest : public ::testing::Test {
protected:
    test::LinkedWorld world;
    QString adminId = world.server.auth().addUser(kRecoveryEmail, QStringLiteral("vieja1"));
    SupabasePasswordRecovery recovery{world.client, std::chrono::milliseconds(1500)};

    // Asks the server at each call, so it has to be used after sendCode and gives the latest code
    // for the address.
    QString code() const { return world.server.auth().lastRecoveryCode(kRecoveryEmail); }

    // Gives an empty string when no DeviceLinkException came back, so a comparison with a message
    // also fails if the operation succeeded.
    QString failureOf(QCoro::Task<> task) {
        const auto error = awaitError<DeviceLinkException>(std::move(task));
        return error ? error->message() : QString();
    }
};

// Spaces around the e-mail and the code must be dropped, but the one that starts " nueva22"
// belongs to the password and must be kept.
TEST_F(PasswordRecoveryTest, ACodeFromTheEmailSetsTheNewPasswordAndLeavesNoSession) {
    awaitTask(recovery.sendCode(QStringLiteral("  ana@example.com ")));
    awaitTask(recovery.reset(QStringLiteral(" ") + code() + QStringLiteral(" "),
                             QStringLiteral(" ana@example.com"), QStringLiteral(" nueva22")));

    EXPECT_TRUE(world.server.auth().passwordIs(kRecoveryEmail, QStringLiteral(" nueva22")));
    EXPECT_FALSE(world.client->hasSession());
    // Counts on the server's side: the session must have been ended there, not just forgotten by
    // the client.
    EXPECT_EQ(world.server.auth().sessionCountOf(adminId), 0);
}

// "vieja1" is the password the fixture created the account with, so this reset asks for no real
// change and must still complete without an error.
TEST_F(PasswordRecoveryTest, ResettingToTheCurrentPasswordSucceeds) {
    awaitTask(recovery.sendCode(kRecoveryEmail));
    awaitTask(recovery.reset(code(), kRecoveryEmail, QStringLiteral("vieja1")));
    EXPECT_FALSE(world.client->hasSession());
}

TEST_F(PasswordRecoveryTest, RefusalsBecomeTheScreenMessagesAndNeverLeaveASession) {
    awaitTask(recovery.sendCode(kRecoveryEmail));
    // A wrong code fails at the first step, before any password is sent.
    EXPECT_EQ(failureOf(recovery.reset(QStringLiteral("000000"), kRecoveryEmail, QStringLiteral("nueva22"))),
              QStringLiteral("El código no es correcto o ya venció: revísalo o pide otro"));

    // The code from the e-mail is still accepted after the wrong attempt, so this failure comes
    // from the password. The added sentence about a new code shows that the message built during
    // the reset arrives unchanged.
    EXPECT_EQ(
        failureOf(recovery.reset(code(), kRecoveryEmail, QStringLiteral("abc"))),
        QStringLiteral(
            "La contraseña debe tener al menos 6 caracteres. Pide un código nuevo para intentarlo otra vez"));
    EXPECT_FALSE(world.client->hasSession());
    // Verifying the code had opened a session, so zero here proves that the sign-out also ran
    // after the refused password.
    EXPECT_EQ(world.server.auth().sessionCountOf(adminId), 0);

    world.server.addFault({QStringLiteral("/auth/v1/recover"), Fault::drop()});
    EXPECT_EQ(failureOf(recovery.sendCode(kRecoveryEmail)), QStringLiteral("Sin conexión a internet"));

    // The number in the message has to come from the service's text: "after 37 seconds" becomes
    // "Espera 37 segundos".
    world.server.addFault(
        {QStringLiteral("/auth/v1/recover"),
         Fault::answer(429, Json{
                                {"error_code", "over_email_send_rate_limit"},
                                {"msg", "For security purposes, you can only request this after 37 seconds."},
                            })});
    EXPECT_EQ(failureOf(recovery.sendCode(kRecoveryEmail)),
              QStringLiteral("Espera 37 segundos antes de pedir otro código"));

    world.server.addFault({QStringLiteral("/auth/v1/recover"), Fault::delay(5000)});
    EXPECT_EQ(failureOf(recovery.sendCode(kRecoveryEmail)),
              QStringLiteral("El servidor no respondió. Revisa la conexión e inténtalo otra vez"));
}

// Each row gives a code, the service's text and the message expected on the screen.
TEST(PasswordRecoveryMessageTest, ServiceRefusalsMapToTheirMessages) {
    struct Case {
        const char* code;
        const char* message;
        const char* shown;
    };
    // Rows with an empty code must be recognized by their text alone, and "hook_timeout" with
    // "Failed" by its code alone. The first row shows that an offline text outranks the code, and
    // the last that an unknown refusal keeps the service's own words.
    const Case cases[] = {
        {"unexpected_failure", "SocketException: Connection refused", "Sin conexión a internet"},
        {"otp_expired", "Token has expired or is invalid",
         "El código no es correcto o ya venció: revísalo o pide otro"},
        {"", "Invalid OTP", "El código no es correcto o ya venció: revísalo o pide otro"},
        {"over_email_send_rate_limit", "email rate limit exceeded",
         "Espera un momento antes de pedir otro código"},
        {"", "For security purposes, you can only request this after 1 second.",
         "Espera 1 segundos antes de pedir otro código"},
        {"weak_password", "Weak", "La contraseña debe tener al menos 6 caracteres"},
        {"", "Password is known to be weak", "La contraseña debe tener al menos 6 caracteres"},
        {"hook_timeout", "Failed", "No se pudo enviar el correo. Inténtalo otra vez en un momento"},
        {"", "Error sending recovery email", "No se pudo enviar el correo. Inténtalo otra vez en un momento"},
        {"", "User not found", "No se pudo cambiar la contraseña: User not found"},
    };
    for (const Case& c : cases) {
        const AuthError error(QString::fromUtf8(c.message), QString::fromUtf8(c.code), 400);
        // The service's text is added to a failed check, so the output tells which row broke.
        EXPECT_EQ(SupabasePasswordRecovery::message(error).message(), QString::fromUtf8(c.shown))
            << c.message;
    }
}

} // namespace
} // namespace tepali
