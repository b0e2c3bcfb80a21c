/*
 * Tests the entry's choice of first window and the exit codes of a quit-when-ready run. The
 * backend address is empty throughout, so an accepted key leads to the demonstration and no client
 * is made. Both tests run on the shared QApplication, and the fixture puts back the default locale
 * that a run changes.
 */
#include "apps/tepali_pos/startup/pos_entry.h"

#include <sstream>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLocale>

#include <gtest/gtest.h>

#include "apps/tepali_pos/shell/tepali_pos_app.h"
#include "apps/tepali_pos/startup/failure_page.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

// A copy of the entry's text, which is private to its own source file: a change of wording has to
// be made in both.
const QString kSecretMessage =
    QStringLiteral("supabase.json tiene la clave SECRETA: usa la clave publicable (sb_publishable_…)");

// Builds a key of three parts joined by dots, the first two in base64url without padding. The role
// is spliced between the quotes of the payload, so "anon" gives "role":"anon"}; the other parts
// are the same for both roles, which leaves the role as the one thing that can decide.
QString token(const char* role) {
    const auto part = [](const QByteArray& json) {
        return QString::fromLatin1(
            json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return part(R"({"alg":"HS256","typ":"JWT"})") + u'.' +
           part(QByteArray(R"({"iss":"supabase","ref":"abcd","role":")") + role + R"("})") +
           QStringLiteral(".c2lnbmF0dXJl");
}

class PosEntryTest : public PosThemedTest {
protected:
    void TearDown() override {
        QLocale::setDefault(m_locale);
        PosThemedTest::TearDown();
    }

private:
    // Taken when the fixture is constructed, before the test body can change the default.
    QLocale m_locale;
};

// A secret key built into the program would hand every device the whole database: the program must
// say why it stops, and offer nothing that cannot help.
TEST_F(PosEntryTest, ASecretKeyIsRefusedAloudAndTheOthersOpenTheDemonstration) {
    // The two refused keys cover both forms a secret can take here, a prefixed key and a token
    // whose role is inside its payload; each has an accepted counterpart of the same form.
    const struct {
        const char* what;
        QString key;
        bool refused;
    } cases[] = {
        {"secret API key", QStringLiteral("sb_secret_0123456789abcdef"), true},
        {"service-role token", token("service_role"), true},
        {"publishable key", QStringLiteral("sb_publishable_0123456789abcdef"), false},
        {"anonymous token", token("anon"), false},
        {"no key", QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream errors;
        const EntryWindow opened = openTepaliPos({QString(), c.key}, errors);
        // Stops the test here, since the lines below read through the window.
        ASSERT_NE(opened.window, nullptr);
        EXPECT_EQ(opened.failed, c.refused);
        EXPECT_EQ(opened.window->windowTitle(), QStringLiteral("Tepali POS"));
        if (!c.refused) {
            EXPECT_EQ(errors.str(), "");
            EXPECT_NE(qobject_cast<TepaliPosApp*>(opened.window.get()), nullptr);
            continue;
        }
        // The whole output is compared, with the newline that std::endl adds, so a second message
        // would fail too.
        EXPECT_EQ(QString::fromStdString(errors.str()), kSecretMessage + u'\n');
        ASSERT_NE(qobject_cast<FailurePage*>(opened.window.get()), nullptr);
        const test::WidgetDriver page(opened.window.get());
        EXPECT_EQ(page.child<QLabel>(QStringLiteral("titulo-fallo")).text(),
                  QStringLiteral("No se pudo abrir Tepali POS"));
        EXPECT_EQ(page.child<QLabel>(QStringLiteral("texto-fallo")).text(), kSecretMessage);
        EXPECT_TRUE(opened.window->findChildren<QAbstractButton*>().isEmpty()) << "no retry, no reset";
        opened.window->resize(1280, 800);
        opened.window->show();
        // Lets the pending layout and paint events run before the picture is taken.
        QApplication::processEvents();
        saveScreenshot(opened.window.get(), QStringLiteral("failure-secret-key"));
        opened.window->resize(360, 640);
        QApplication::processEvents();
        saveScreenshot(opened.window.get(), QStringLiteral("failure-secret-key-360x640"));
    }
}

TEST_F(PosEntryTest, QuitWhenReadyEndsAfterTheFirstPaintOrAtOnceOnFailure) {
    // Both runs write to this one stream: the single message expected at the end also shows that
    // the successful run wrote nothing.
    std::ostringstream errors;
    const EntryOptions options{.quitWhenReady = true};
    EXPECT_EQ(runTepaliPos(*qApp, {QString(), QStringLiteral("sb_publishable_abc")}, options, errors), 0);
    // Read after the run has returned: the locale set by prepareApplication stays until TearDown.
    EXPECT_EQ(QLocale().name(), QStringLiteral("en_US"));
    EXPECT_NE(runTepaliPos(*qApp, {QString(), QStringLiteral("sb_secret_abc")}, options, errors), 0);
    EXPECT_EQ(QString::fromStdString(errors.str()), kSecretMessage + u'\n');
}

} // namespace
} // namespace tepali
