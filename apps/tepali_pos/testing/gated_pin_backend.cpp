/*
 * Holds a demonstration PIN check at a gate until the test opens it, and feeds digits to a widget
 * as key events.
 */
#include "apps/tepali_pos/testing/gated_pin_backend.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "tepali_core/base/errors.h"
#include "tepali_data/async/signal_wait.h"

namespace tepali::test {

QCoro::Task<std::optional<PosWorker>> GatedPinBackend::verifyPin(QString pin) {
    // Recorded before the wait, so a test can see the request while it is held.
    m_asked.append(pin);
    co_await signalOf(&m_gate, &TaskSettled::settled);
    // Read after the gate opens, so a failure set during the wait still applies.
    if (m_failing) {
        throw StateError(QStringLiteral("No se pudo comprobar el PIN"));
    }
    auto check = DemoBackend::verifyPin(std::move(pin));
    co_return co_await std::move(check);
}

void typeDigits(QWidget* target, const QString& digits) {
    for (const QChar digit : digits) {
        // '7' becomes Qt::Key_0 + 7, that is Qt::Key_7; only digits give a valid key.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + digit.digitValue(), Qt::NoModifier, QString(digit));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_0 + digit.digitValue(), Qt::NoModifier, QString(digit));
        QApplication::sendEvent(target, &release);
    }
}

} // namespace tepali::test
