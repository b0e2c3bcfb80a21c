/*
 * Shows floating messages on real windows and checks how they replace each other, expire, run
 * their action and sit in the window. The helpers look messages up by object name and count the
 * visible ones. Checks made straight after a call demand an immediate effect, while `waitUntil`
 * covers what depends on a timer.
 */
#include "apps/tepali_pos/common/pos_message.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/child_widget.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

using namespace std::chrono_literals;
// Short stand-ins for 4 s and 8 s, far enough apart that a busy machine keeps their order.
const PosMessageDurations kDurations{.plain = 40ms, .withAction = 1500ms};

class PosMessageTest : public PosThemedTest {
protected:
    void SetUp() override {
        PosThemedTest::SetUp();
        window.resize(1024, 700);
        window.show();
    }

    /// The messages shown on `on`.
    static QList<QWidget*> shownOn(const QWidget& on) {
        QList<QWidget*> visible;
        for (QWidget* message : on.findChildren<QWidget*>(QStringLiteral("mensaje-flotante"))) {
            if (message->isVisible()) {
                visible.append(message);
            }
        }
        return visible;
    }

    QList<QWidget*> shown() const { return shownOn(window); }

    // Empty both when no message is shown and when several are, so comparing it with a non-empty
    // text also checks that exactly one is there.
    QString shownText() const {
        const QList<QWidget*> messages = shown();
        return messages.size() == 1
                   ? test::childOf<QLabel>(*messages[0], QStringLiteral("mensaje-flotante-texto")).text()
                   : QString();
    }

    QWidget window;
    test::WidgetDriver driver{&window};
};

TEST_F(PosMessageTest, NewMessageReplacesTheShownOneAtOnce) {
    showPosMessage(&window, QStringLiteral("Ticket guardado"), std::nullopt, kDurations);
    showPosMessage(&window, QStringLiteral("Enviado a cocina"), std::nullopt, kDurations);
    // Nothing waits between the second call and this check: were the first message still visible,
    // two would count and the text would be empty.
    EXPECT_EQ(shownText(), QStringLiteral("Enviado a cocina"));
    EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return shown().isEmpty(); }));
}

TEST_F(PosMessageTest, MessageWithActionStaysLongerAndStillGoes) {
    int pressed = 0;
    showPosMessage(&window, QStringLiteral("Impresora sin papel"),
                   PosMessageAction{QStringLiteral("Reintentar"), [&pressed] { ++pressed; }}, kDurations);
    saveScreenshot(&window, QStringLiteral("message-with-action"));
    ASSERT_NE(window.findChild<QPushButton*>(QStringLiteral("mensaje-flotante-accion")), nullptr);
    // A plain message shown just after on another window: once it is gone, the plain duration is past.
    QWidget other;
    other.resize(1024, 700);
    other.show();
    showPosMessage(&other, QStringLiteral("Ticket guardado"), std::nullopt, kDurations);
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return shownOn(other).isEmpty(); }));
    // This message is older than the one on `other`: with the plain 40 ms it would be gone by now
    // as well.
    EXPECT_EQ(shown().size(), 1) << "an action keeps the message past the plain duration";
    EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return shown().isEmpty(); }));
    // Running out of time must not count as a press.
    EXPECT_EQ(pressed, 0);

    showPosMessage(&window, QStringLiteral("Impresora sin papel"),
                   PosMessageAction{QStringLiteral("Reintentar"), [&pressed] { ++pressed; }}, kDurations);
    driver.tap(QStringLiteral("mensaje-flotante-accion"));
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(PosMessageTest, MarginsFollowTheWindowWidth) {
    // Each pair straddles a limit: at 672 the right margin leaves a box of 672 - 16 - 376 = 280
    // pixels, and below 600 the bottom margin grows from 16 to 88.
    EXPECT_EQ(posMessageMargins(672), QMargins(16, 0, 376, 16));
    EXPECT_EQ(posMessageMargins(671), QMargins(16, 0, 16, 16));
    EXPECT_EQ(posMessageMargins(600), QMargins(16, 0, 16, 16));
    EXPECT_EQ(posMessageMargins(599), QMargins(16, 0, 16, 88));

    window.resize(599, 700);
    showPosMessage(&window, QStringLiteral("Sin conexión"), std::nullopt, kDurations);
    const QRect box = shown().value(0)->geometry();
    EXPECT_EQ(box.left(), 16);
    // `QRect::right()` is the last pixel inside the box, hence the extra 1: 599 - 16 - 1 = 582,
    // and likewise 611 for the bottom.
    EXPECT_EQ(box.right(), 599 - 16 - 1);
    EXPECT_EQ(box.bottom(), 700 - 88 - 1);
    saveScreenshot(&window, QStringLiteral("message-narrow"));

    window.resize(672, 700);
    EXPECT_EQ(shown().value(0)->geometry().right(), 672 - 376 - 1) << "the message follows the window";
}

} // namespace
} // namespace tepali
