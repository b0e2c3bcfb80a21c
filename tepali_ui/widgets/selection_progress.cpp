/*
 * Keeps a number between two looks and animates it, asking the widget to repaint as it changes.
 */
#include "tepali_ui/widgets/selection_progress.h"

#include <QWidget>

namespace tepali {

SelectionProgress::SelectionProgress(QWidget* widget, std::chrono::milliseconds duration, QEasingCurve curve)
    : m_animation(new QVariantAnimation(widget)) {
    m_animation->setDuration(static_cast<int>(duration.count()));
    m_animation->setEasingCurve(curve);
    // The lambda holds `this`, so the object must keep its address while the animation can run.
    QObject::connect(m_animation, &QVariantAnimation::valueChanged, widget,
                     [this, widget](const QVariant& value) {
                         m_value = value.toReal();
                         widget->update();
                     });
}

void SelectionProgress::setSelected(bool selected) {
    const qreal target = selected ? 1.0 : 0.0;
    m_animation->stop();
    if (!m_started || m_animation->duration() == 0) {
        m_started = true;
        m_value = target;
        return;
    }
    // Starts from the present value: reversed at 0.4, it runs from 0.4 to 0 without a jump.
    m_animation->setStartValue(m_value);
    m_animation->setEndValue(target);
    m_animation->start();
}

} // namespace tepali
