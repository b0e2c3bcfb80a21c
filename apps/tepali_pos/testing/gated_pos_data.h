#pragma once

#include <QList>
#include <QString>

#include "apps/tepali_pos/data/demo/demo_pos_data.h"

namespace tepali::test {

/// The demonstration model whose PIN check waits until the test lets it answer, so that a screen
/// can be seen while a check is under way.
class GatedPosData : public DemoPosData {
    Q_OBJECT
public:
    using DemoPosData::DemoPosData;

    /// Waits for `release`, then answers as the demonstration does, or fails when asked to.
    QCoro::Task<std::optional<PosWorker>> verifyPin(QString pin) override;

    /// Lets every waiting check answer.
    void release() { Q_EMIT released(); }
    /// Makes the next checks fail as a broken hash check would.
    void setFailing(bool failing) { m_failing = failing; }
    /// The PINs asked for, in order.
    const QList<QString>& asked() const { return m_asked; }

Q_SIGNALS:
    void released();

private:
    QList<QString> m_asked;
    bool m_failing = false;
};

/// Types `digits` on the hardware keyboard, as a worker at the counter does.
void typeDigits(QWidget* target, const QString& digits);

} // namespace tepali::test
