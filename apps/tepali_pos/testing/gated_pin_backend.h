#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "tepali_data/async/task_outcome.h"

namespace tepali::test {

/// The demonstration whose PIN check waits until the test lets it answer, so that a screen can be
/// seen while a check is under way.
class GatedPinBackend : public DemoBackend {
public:
    /// Waits for `release`, then answers as the demonstration does, or fails when asked to.
    QCoro::Task<std::optional<PosWorker>> verifyPin(QString pin) override;

    /// Lets every waiting check answer.
    void release() { Q_EMIT m_gate.settled(); }
    /// Makes the next checks fail as a broken hash check would.
    void setFailing(bool failing) { m_failing = failing; }
    /// The PINs asked for, in order.
    const QList<QString>& asked() const { return m_asked; }

private:
    TaskSettled m_gate;
    QList<QString> m_asked;
    bool m_failing = false;
};

/// Types `digits` on the hardware keyboard, as a worker at the counter does.
void typeDigits(QWidget* target, const QString& digits);

} // namespace tepali::test
