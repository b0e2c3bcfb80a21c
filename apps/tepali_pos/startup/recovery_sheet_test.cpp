/*
 * Walks a forgotten-password reset from the link screen to a changed password, against the fake
 * backend. The fixture registers one account and shows the link screen; the single test then goes
 * through the sheet in order, with later steps relying on the state earlier ones left: a refused
 * address, the sent code, the countdown, refused changes and the accepted one. The code is read
 * back from the backend, and the result is checked both in the stored password and in the link
 * form. Steps that reach the backend are waited for, while the sheet's own refusals are read
 * straight after the click.
 */
#include "apps/tepali_pos/startup/recovery_sheet.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "apps/tepali_pos/startup/link_screen.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_data/backend/backend_client.h"
#include "tepali_data/link/password_recovery.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/fake_backend.h"
#include "tepali_data/testing/memory_session_store.h"
#include "tepali_ui/input/code_field.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

using namespace std::chrono_literals;

const QString kRecoveryEmail = QStringLiteral("ana@example.com");

/// The link screen with its recovery sheet over the test backend's sign-in service; the countdown
/// ticks every 30 ms.
class RecoverySheetTest : public PosThemedTest {
protected:
    void SetUp() override {
        PosThemedTest::SetUp();
        test::awaitTask(client->initialize());
        // The account has to exist before the sheet asks for a code, because the test later reads
        // the code issued to this address.
        server.auth().addUser(kRecoveryEmail, QStringLiteral("vieja-clave"));
        // Linking is not part of the test, so it fails if reached. The co_return after the throw
        // never runs, but it makes the lambda a coroutine, so the error travels in the returned
        // task instead of leaving the call itself.
        LinkFunction link = [](QString, QString, QString,
                               std::optional<QString>) -> QCoro::Task<DeviceIdentity> {
            throw StateError(QStringLiteral("no se vincula en esta prueba"));
            co_return DeviceIdentity(QString(), QString(), QString(), QString(), QString(), {}, {});
        };
        screen = new LinkScreen(
            link, [](DeviceIdentity) {}, std::make_shared<SupabasePasswordRecovery>(client), 30ms);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        window.resize(1280, 800);
        window.show();
    }

    void TearDown() override {
        // The window is a member and would destroy the screen only with the fixture, after the
        // base's TearDown. Deleting it here ends the screen first and also takes it out of the
        // window's children, so it is not deleted twice.
        delete screen;
        PosThemedTest::TearDown();
    }

    RecoverySheet& sheet() const { return driver.child<RecoverySheet>(); }
    // Asks the window directly because a missing sheet is a normal answer here: the test polls
    // this before the sheet opens and again until it has closed.
    bool sheetShown() const {
        const auto* shown = window.findChild<RecoverySheet*>();
        return shown && shown->isVisible();
    }

    // A hidden label reads as empty, so an empty answer means that no such message is on screen,
    // whatever text the label still holds.
    QString sheetText(const QString& key) const {
        const auto& label = driver.child<QLabel>(key);
        return label.isVisible() ? label.text() : QString();
    }

    void pressMain() {
        QTest::mouseClick(&driver.find(QStringLiteral("recuperacion-principal")), Qt::LeftButton);
    }

    void waitIdle() {
        // The caption is the only sign of a running step that is used here: anything other than
        // the waiting text counts as idle. A failed ASSERT leaves only this helper, and the test
        // goes on.
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] {
            return driver.child<QPushButton>(QStringLiteral("recuperacion-principal")).text() !=
                   QStringLiteral("Un momento…");
        }));
    }

    void typeChange(const QString& code, const QString& password, const QString& repeat) {
        driver.child<TepaliCodeField>(QStringLiteral("codigo-recuperacion")).setCode(code);
        driver.child<QLineEdit>(QStringLiteral("contrasena-nueva")).setText(password);
        driver.child<QLineEdit>(QStringLiteral("repite-contrasena")).setText(repeat);
    }

    // Declared before the client, whose initializer reads the server's settings; members are
    // destroyed in reverse, so the fixture lets go of the client before the server ends.
    test::FakeBackend server;
    std::shared_ptr<BackendClient> client =
        std::make_shared<BackendClient>(server.settings(), std::make_shared<test::MemorySessionStore>());
    QWidget window;
    LinkScreen* screen = nullptr;
    test::WidgetDriver driver{&window};
};

TEST_F(RecoverySheetTest, AResetWithTheMailedCodeFillsThePasswordOfTheLinkForm) {
    // The incomplete address is typed in the link form on purpose: it shows that the sheet takes
    // over what was typed there, and then serves as the address to refuse.
    driver.find<QLineEdit>(QStringLiteral("correo-administrador")).setText(QStringLiteral("ana@example"));
    QTest::mouseClick(&driver.find(QStringLiteral("olvide-contrasena")), Qt::LeftButton);
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return sheetShown(); }));
    EXPECT_EQ(sheetText(QStringLiteral("titulo-recuperacion")), QStringLiteral("¿Olvidaste tu contraseña?"));
    EXPECT_EQ(driver.child<QLineEdit>(QStringLiteral("correo-recuperacion")).text(),
              QStringLiteral("ana@example"));

    // An address without a dot is not sent.
    server.clearRequests();
    pressMain();
    EXPECT_EQ(sheetText(QStringLiteral("error-recuperacion")),
              QStringLiteral("Escribe el correo de tu cuenta"));
    // The log was emptied just before the click, so an empty log proves that the refusal came from
    // the sheet and not from the backend.
    EXPECT_TRUE(server.requests().isEmpty());

    // The leading space must be dropped: the information line below is expected to show the
    // address without it.
    driver.child<QLineEdit>(QStringLiteral("correo-recuperacion"))
        .setText(QStringLiteral(" ") + kRecoveryEmail);
    pressMain();
    waitIdle();
    ASSERT_TRUE(sheet().codeSent());
    EXPECT_EQ(sheetText(QStringLiteral("titulo-recuperacion")), QStringLiteral("Elige tu nueva contraseña"));
    EXPECT_EQ(
        sheetText(QStringLiteral("info-recuperacion")),
        QStringLiteral("Si hay una cuenta con ana@example.com, te llegará un código en un momento. Revisa "
                       "también la carpeta de spam."));
    EXPECT_TRUE(sheetText(QStringLiteral("error-recuperacion")).isEmpty());
    auto* resend = &driver.child<QPushButton>(QStringLiteral("reenviar-codigo"));
    EXPECT_TRUE(resend->text().startsWith(QStringLiteral("Reenviar código en ")) &&
                resend->text().endsWith(" s"))
        << resend->text().toStdString();
    // The countdown starts at 60 and loses one per 30 ms tick, so a floor of 50 leaves about 300
    // ms between the start and this check. The whole countdown takes about 1.8 s.
    EXPECT_GE(sheet().cooldown(), 50);
    EXPECT_FALSE(resend->isEnabled());
    // Lets pending layout events run, as the height is only meaningful once the sheet has been
    // placed again for its second stage.
    QApplication::processEvents();
    EXPECT_GE(sheet().height(), sheet().sizeHint().height()) << "the sheet grew with its new lines";
    saveScreenshot(&window, QStringLiteral("recovery-code-sent"));
    ASSERT_TRUE(
        test::WidgetDriver::waitUntil([&] { return resend->text() == QStringLiteral("Reenviar código"); }));
    EXPECT_TRUE(resend->isEnabled());

    struct Case {
        QString code;
        QString password;
        QString repeat;
        QString error;
    };
    // Each case breaks one rule and keeps the others: five digits instead of six, a password of
    // five characters where six are needed, and a repeat that differs in its last letter. The
    // message is read without waiting, so these checks must answer within the click.
    for (const Case& c :
         {Case{"12345", "nueva-clave", "nueva-clave", "Escribe los 6 dígitos del código"},
          Case{"123456", "corta", "corta", "La contraseña nueva debe tener al menos 6 caracteres"},
          Case{"123456", "nueva-clave", "nueva-clavo", "Las contraseñas no son iguales"}}) {
        typeChange(c.code, c.password, c.repeat);
        pressMain();
        EXPECT_EQ(sheetText(QStringLiteral("error-recuperacion")), c.error);
    }

    // A wrong or expired code is typed again; the passwords stay.
    const QString code = server.auth().lastRecoveryCode(kRecoveryEmail);
    ASSERT_EQ(code.size(), 6);
    // Picks a code that is sure to differ from the issued one, even if that happens to be all
    // zeros.
    const QString wrong =
        code == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    // Types the passwords again too, since the last refused case left a repeat that does not
    // match.
    typeChange(wrong, QStringLiteral("nueva-clave"), QStringLiteral("nueva-clave"));
    pressMain();
    waitIdle();
    EXPECT_TRUE(sheetText(QStringLiteral("error-recuperacion")).contains(QStringLiteral("código")));
    EXPECT_TRUE(driver.child<TepaliCodeField>(QStringLiteral("codigo-recuperacion")).code().isEmpty());
    EXPECT_EQ(driver.child<QLineEdit>(QStringLiteral("contrasena-nueva")).text(),
              QStringLiteral("nueva-clave"));
    saveScreenshot(&window, QStringLiteral("recovery-wrong-code"));

    // Only the code is typed: the change succeeds with the passwords kept from the refused
    // attempt.
    driver.child<TepaliCodeField>(QStringLiteral("codigo-recuperacion")).setCode(code);
    pressMain();
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !sheetShown(); }));
    EXPECT_TRUE(server.auth().passwordIs(kRecoveryEmail, QStringLiteral("nueva-clave")));
    ASSERT_TRUE(test::WidgetDriver::waitUntil(
        [&] { return driver.child<QLabel>(QStringLiteral("aviso-vinculo")).isVisible(); }));
    EXPECT_EQ(driver.find<QLineEdit>(QStringLiteral("contrasena")).text(), QStringLiteral("nueva-clave"));
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("aviso-vinculo")).text(),
              QStringLiteral("Contraseña cambiada. Ahora toca «Vincular equipo»."));
    saveScreenshot(&window, QStringLiteral("recovery-done-link-form"));
    // Neither the new password nor the code reaches the request log.
    for (const test::FakeRequest& request : server.requests()) {
        // The log was last emptied before the first press, so this covers the request for the code
        // as well as the refused and the accepted change.
        const QString body = QString::fromStdString(request.body.dump());
        EXPECT_FALSE(body.contains(QStringLiteral("nueva-clave"))) << request.path.toStdString();
        EXPECT_FALSE(body.contains(code)) << request.path.toStdString();
    }
}

} // namespace
} // namespace tepali
