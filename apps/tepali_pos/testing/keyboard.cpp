/*
 * Gives tests window focus and key strokes. Events are sent straight to the target and handled
 * before the call returns; queued work they cause runs in the closing processEvents.
 */
#include "apps/tepali_pos/testing/keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace tepali::test {

void activateAsClicked(QWidget* window) {
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    QCoreApplication::processEvents();
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    // Chosen once, so the release goes to the same widget even if the press moves the focus.
    QWidget* target =
        QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    ASSERT_NE(target, nullptr) << "no window takes the keys";
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(target, &release);
    QCoreApplication::processEvents();
}

} // namespace tepali::test
