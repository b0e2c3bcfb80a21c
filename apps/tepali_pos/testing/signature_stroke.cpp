/*
 * Signs a pad by sending mouse events straight to the widget: a press, thirty moves and a release,
 * in that order.
 */
#include "apps/tepali_pos/testing/signature_stroke.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace tepali::test {

void drawSignature(QWidget& pad) {
    const auto send = [&pad](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, pad.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&pad, &event);
    };
    send(QEvent::MouseButtonPress, QPointF(40, 40), Qt::LeftButton);
    // x grows by 12 a step while y cycles from 40 to 80; i = 30 gives (400, 40), where the release
    // follows.
    for (int i = 1; i <= 30; ++i) {
        send(QEvent::MouseMove, QPointF(40 + i * 12, 40 + (i % 5) * 10), Qt::LeftButton);
    }
    // For a release, Qt reports the buttons still held, hence none here.
    send(QEvent::MouseButtonRelease, QPointF(400, 40), Qt::NoButton);
}

} // namespace tepali::test
