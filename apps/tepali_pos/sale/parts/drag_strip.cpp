#include "apps/tepali_pos/sale/parts/drag_strip.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QWheelEvent>

#include "tepali_ui/widgets/page_scroll.h"

namespace tepali {

DragStrip::DragStrip(int spacing, QWidget* parent)
    : QScrollArea(parent) {
    setPageScroll(this, {.clear = true});
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    m_row = new QHBoxLayout(content);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(spacing);
    setWidget(content);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Room for the kit's 48-pixel buttons.
    setFixedHeight(kHeight);
    // The buttons in the row take the presses; the strip watches them to tell a drag from a tap.
    m_presses.filterEvents([this](QObject* watched, QEvent* event) { return followPress(watched, event); });
}

void DragStrip::add(QWidget* control) {
    m_row->addWidget(control, 0, Qt::AlignVCenter);
    // Shown now rather than by the layout's queued show, so that the row can be measured at once.
    control->show();
}

bool DragStrip::overflows() const {
    return horizontalScrollBar()->maximum() > horizontalScrollBar()->minimum();
}

void DragStrip::centreOn(const QWidget* child) {
    if (child == nullptr || !widget()->isAncestorOf(child)) {
        return;
    }
    // Controls added just now take their places and the row its width before it is measured.
    widget()->layout()->activate();
    QCoreApplication::sendPostedEvents(widget(), QEvent::LayoutRequest);
    QScrollBar* bar = horizontalScrollBar();
    const QPoint at = child->mapTo(widget(), QPoint(0, 0));
    const int target =
        std::clamp(at.x() + child->width() / 2 - viewport()->width() / 2, bar->minimum(), bar->maximum());
    auto* slide = new QPropertyAnimation(bar, "value", this);
    slide->setDuration(200);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->setEndValue(target);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void DragStrip::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    if (delta.x() != 0 || delta.y() == 0 || !overflows()) {
        event->ignore();
        return;
    }
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(bar->value() - delta.y());
    event->accept();
}

bool DragStrip::followPress(QObject* watched, QEvent* event) {
    auto* target = qobject_cast<QWidget*>(watched);
    if (target == nullptr || (target != viewport() && !widget()->isAncestorOf(target))) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressAt = mouse->globalPosition().toPoint();
            m_pressScroll = horizontalScrollBar()->value();
            m_dragging = false;
        }
        return false;
    }
    case QEvent::MouseMove: {
        if (!m_pressAt) {
            return false;
        }
        const int dx = static_cast<QMouseEvent*>(event)->globalPosition().toPoint().x() - m_pressAt->x();
        if (!m_dragging && std::abs(dx) >= QApplication::startDragDistance() && overflows()) {
            m_dragging = true;
            // A press that turned into a drag is no tap: the button under it lets go without firing.
            if (auto* button = qobject_cast<QAbstractButton*>(target)) {
                button->setDown(false);
            }
        }
        if (m_dragging) {
            horizontalScrollBar()->setValue(m_pressScroll - dx);
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        const bool dragged = m_dragging;
        m_pressAt.reset();
        m_dragging = false;
        return dragged;
    }
    default:
        return false;
    }
}

} // namespace tepali
