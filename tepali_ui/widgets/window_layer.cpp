#include "tepali_ui/widgets/window_layer.h"

#include <algorithm>

#include <QEvent>

#include "tepali_ui/widgets/placed_by_hand.h"

namespace tepali {

namespace {

const char* const kAboveLayers = "tepaliAboveLayers";

bool isBand(const QWidget* widget) {
    return widget->property(kAboveLayers).toBool();
}

bool inBand(const QWidget* widget) {
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (isBand(w)) {
            return true;
        }
    }
    return false;
}

} // namespace

/// Places the shown layers of a band's window again whenever the band shows, hides or changes its
/// size: the layers start where it ends.
class LayerBandWatch : public QObject {
public:
    explicit LayerBandWatch(QWidget* band)
        : QObject(band) {
        band->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            for (WindowLayer* layer : WindowLayer::shownLayers(static_cast<QWidget*>(watched))) {
                layer->place();
            }
            break;
        default:
            break;
        }
        return false;
    }
};

QList<WindowLayer*> WindowLayer::shownLayers(const QWidget* context) {
    QList<WindowLayer*> shown;
    // Layers are children of the window, stacked in the order of its children.
    for (QObject* child : context->window()->children()) {
        auto* layer = qobject_cast<WindowLayer*>(child);
        if (layer && layer->isVisible()) {
            shown.append(layer);
        }
    }
    return shown;
}

bool WindowLayer::isUncovered(const QWidget* widget) {
    if (inBand(widget)) {
        return true;
    }
    const QList<WindowLayer*> shown = shownLayers(widget);
    return shown.isEmpty() || shown.last() == widget || shown.last()->isAncestorOf(widget);
}

bool WindowLayer::isScope(const QWidget* widget) {
    return widget->isWindow() || qobject_cast<const WindowLayer*>(widget) != nullptr;
}

const QWidget* WindowLayer::scopeOf(const QWidget* widget) {
    for (const QWidget* up = widget; up; up = up->parentWidget()) {
        if (isScope(up)) {
            return up;
        }
    }
    return nullptr;
}

void WindowLayer::keepAbove(QWidget* band) {
    if (!isBand(band)) {
        band->setProperty(kAboveLayers, true);
        new LayerBandWatch(band);
    }
    band->raise();
    for (WindowLayer* layer : shownLayers(band)) {
        layer->place();
    }
}

QRect WindowLayer::area(const QWidget* context) {
    const QWidget* window = context->window();
    QRect area = window->rect();
    for (const QObject* child : window->children()) {
        const auto* band = qobject_cast<const QWidget*>(child);
        if (band && isBand(band) && band->isVisibleTo(window) && band->y() <= area.top()) {
            area.setTop(std::max(area.top(), band->geometry().bottom() + 1));
        }
    }
    return area;
}

WindowLayer::WindowLayer(QWidget* context)
    // A sub-window is no window of its own, and Tab cycles among its controls only.
    : QDialog(context->window(), Qt::SubWindow) {
    // Closing a layer never ends the program, even while its window is hidden.
    setAttribute(Qt::WA_QuitOnClose, false);
    // It covers its window's area, beside whatever lays the page out.
    setPlacedByHand(this);
    hide();
    parentWidget()->installEventFilter(this);
}

void WindowLayer::place() {
    setGeometry(area(this));
    layOut();
}

void WindowLayer::showEvent(QShowEvent* event) {
    place();
    raise();
    for (QObject* sibling : parentWidget()->children()) {
        auto* band = qobject_cast<QWidget*>(sibling);
        if (band && isBand(band)) {
            band->raise();
        }
    }
    QWidget* focus = window()->focusWidget();
    m_focusBefore = focus && focus != this && !isAncestorOf(focus) ? focus : nullptr;
    setFocus(Qt::OtherFocusReason);
    m_focusWatch.followFocus([this](QWidget*, QWidget* now) { keepFocus(now); });
    QDialog::showEvent(event);
}

void WindowLayer::keepFocus(QWidget* now) {
    // A focused control that goes (a list drawn again) leaves the focus nowhere, and the keys would
    // go to the window under the layer. A window that loses the focus to another keeps its own.
    if (now == nullptr && isUncovered(this) && window()->isActiveWindow()) {
        setFocus(Qt::OtherFocusReason);
    }
}

void WindowLayer::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    m_focusWatch.stop();
    QWidget* focus = window()->focusWidget();
    if (focus && focus != this && !isAncestorOf(focus)) {
        return;
    }
    // A focus left on a hidden control would keep receiving the keys.
    const QList<WindowLayer*> shown = shownLayers(this);
    if (m_focusBefore && m_focusBefore->isVisible() && isUncovered(m_focusBefore)) {
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    } else if (!shown.isEmpty()) {
        shown.last()->setFocus(Qt::OtherFocusReason);
    } else if (focus) {
        focus->clearFocus();
    }
}

bool WindowLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
        place();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tepali
