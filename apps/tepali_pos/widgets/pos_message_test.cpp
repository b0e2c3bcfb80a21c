/*
 * Exercises the floating message through the widgets it adds under a test window, which are looked
 * up by object name. The durations are shortened so that expiry can be awaited in real time. The
 * tests cover replacement, expiry with and without an action, the action's click, and the margins
 * as the window's width changes.
 */
#include "apps/tepali_pos/widgets/pos_message.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_ui/testing/screenshots.h"

namespace tepali {
namespace {

using namespace std::chrono_literals;

// Short stand-ins for 4 s and 8 s.
const PosMessageDurations kDurations{.plain = 40ms, .withAction = 600ms};

class PosMessageTest : public PosThemedTest {
protected:
    void SetUp() override {
        PosThemedTest::SetUp();
        window.resize(1024, 700);
        window.show();
    }

    // Counts visible messages alone, so one that is hidden but still a child of the window is left
    // out.
    QList<QWidget*> shown() const {
        QList<QWidget*> visible;
        for (QWidget* message : window.findChildren<QWidget*>(QStringLiteral("mensaje-flotante"))) {
            if (message->isVisible()) {
                visible.append(message);
            }
        }
        return visible;
    }

    // Gives the empty string unless exactly one message is visible, so a comparison with a text
    // also proves that no second message is shown.
    QString shownText() const {
        const QList<QWidget*> messages = shown();
        return messages.size() == 1
                   ? messages[0]->findChild<QLabel*>(QStringLiteral("mensaje-flotante-texto"))->text()
                   : QString();
    }

    QWidget window;
};

TEST_F(PosMessageTest, NewMessageReplacesTheShownOneAtOnce) {
    showPosMessage(&window, QStringLiteral("Ticket guardado"), std::nullopt, kDurations);
    showPosMessage(&window, QStringLiteral("Enviado a cocina"), std::nullopt, kDurations);
    EXPECT_EQ(shownText(), QStringLiteral("Enviado a cocina"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown().isEmpty(); }, 1000));
}

TEST_F(PosMessageTest, MessageWithActionStaysLongerAndStillGoes) {
    int pressed = 0;
    showPosMessage(&window, QStringLiteral("Impresora sin papel"),
                   PosMessageAction{QStringLiteral("Reintentar"), [&pressed] { ++pressed; }}, kDurations);
    saveScreenshot(&window, QStringLiteral("message-with-action"));
    ASSERT_NE(window.findChild<QPushButton*>(QStringLiteral("mensaje-flotante-accion")), nullptr);
    // 150 ms lies past the plain 40 ms but well before the 600 ms for a message with an action.
    QTest::qWait(150);
    EXPECT_EQ(shown().size(), 1) << "an action keeps the message past the plain duration";
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown().isEmpty(); }, 1000));
    // Expiry must not run the action.
    EXPECT_EQ(pressed, 0);

    showPosMessage(&window, QStringLiteral("Impresora sin papel"),
                   PosMessageAction{QStringLiteral("Reintentar"), [&pressed] { ++pressed; }}, kDurations);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("mensaje-flotante-accion")),
                      Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
    // The click must also take the message away, without waiting for its 600 ms to end.
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(PosMessageTest, MarginsFollowTheWindowWidth) {
    // At 672 the wide right margin leaves 672 - 16 - 376 = 280 for the message, and one pixel less
    // switches to even side margins. Below 600 the bottom margin grows from 16 to 88.
    EXPECT_EQ(posMessageMargins(672), QMargins(16, 0, 376, 16));
    EXPECT_EQ(posMessageMargins(671), QMargins(16, 0, 16, 16));
    EXPECT_EQ(posMessageMargins(600), QMargins(16, 0, 16, 16));
    EXPECT_EQ(posMessageMargins(599), QMargins(16, 0, 16, 88));

    window.resize(599, 700);
    showPosMessage(&window, QStringLiteral("Sin conexión"), std::nullopt, kDurations);
    const QRect box = shown().value(0)->geometry();
    EXPECT_EQ(box.left(), 16);
    // QRect::right() and bottom() name the last pixel inside, hence the extra 1, which gives 582
    // here and 611 below.
    EXPECT_EQ(box.right(), 599 - 16 - 1);
    EXPECT_EQ(box.bottom(), 700 - 88 - 1);
    saveScreenshot(&window, QStringLiteral("message-narrow"));

    // No new message is shown after this resize, so the right edge at 295 shows that the existing
    // one was moved.
    window.resize(672, 700);
    EXPECT_EQ(shown().value(0)->geometry().right(), 672 - 376 - 1) << "the message follows the window";
}

} // namespace
} // namespace tepali
