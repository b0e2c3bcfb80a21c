#include "tepali_ui/input/focus_in_view.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

namespace tepali {

namespace {

/// Looks again, once the events of a change have run, whether the watched field still shows.
class FocusInViewWatch : public QObject {
public:
    explicit FocusInViewWatch(QWidget* field)
        : QObject(field)
        , m_field(field) {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_field && event->type() == QEvent::FocusIn) {
            watchAround();
        } else if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
            lookSoon();
        }
        return false;
    }

private:
    /// Its place changes when it or a widget around it moves or resizes, or a view scrolls: the
    /// widgets around it now, which a sheet may have been put into since it was made.
    void watchAround() {
        for (QWidget* up = m_field->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
            up->installEventFilter(this);
            if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) {
                for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
                    connect(bar, &QScrollBar::valueChanged, this, &FocusInViewWatch::lookSoon,
                            Qt::UniqueConnection);
                }
            }
        }
    }

    void lookSoon() {
        if (m_looking || !m_field->hasFocus()) {
            return;
        }
        m_looking = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_looking = false;
                if (m_field->hasFocus() && m_field->isVisible() && !isWholeInView(m_field)) {
                    m_field->clearFocus();
                }
            },
            Qt::QueuedConnection);
    }

    QPointer<QWidget> m_field;
    bool m_looking = false;
};

} // namespace

bool isWholeInView(const QWidget* widget) {
    for (const QWidget* up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        const auto* area =
            up->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(up->parentWidget()) : nullptr;
        if (area && area->viewport() == up) {
            const QRect shown(widget->mapTo(up, QPoint()), widget->size());
            if (!up->rect().contains(shown)) {
                return false;
            }
        }
    }
    return true;
}

void keepFocusOnlyInView(QWidget* field) {
    // Once for each field, however often its layer shows.
    if (!field->findChild<QObject*>(QStringLiteral("tepali-focus-in-view"), Qt::FindDirectChildrenOnly)) {
        (new FocusInViewWatch(field))->setObjectName(QStringLiteral("tepali-focus-in-view"));
    }
}

} // namespace tepali
