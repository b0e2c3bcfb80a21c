#pragma once

#include <chrono>

#include <QEasingCurve>
#include <QVariantAnimation>

class QWidget;

namespace tepali {

/// How selected a part looks, from 0 (not) to 1 (fully), moving to its target over a duration and
/// repainting its widget on every step. A bouncing curve passes beyond 1 or below 0 on the way.
class SelectionProgress {
public:
    SelectionProgress(QWidget* widget, std::chrono::milliseconds duration, QEasingCurve curve);

    /// Moves towards 1 or 0; the first call after construction jumps there.
    void setSelected(bool selected);
    qreal value() const { return m_value; }

private:
    QVariantAnimation* m_animation;
    qreal m_value = 0;
    bool m_started = false;
};

} // namespace tepali
