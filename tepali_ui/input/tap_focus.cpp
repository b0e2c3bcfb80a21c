/*
 * Filters Polish events and narrows the focus policy of widgets that accept both Tab and click,
 * leaving line edits, spin boxes, combo boxes and scroll areas as they are. The filter is
 * installed under a fixed name, which lets a repeated call be recognised.
 */
#include "tepali_ui/input/tap_focus.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QWidget>

#include "tepali_ui/widgets/application_watch.h"

namespace tepali {

namespace {

/// Takes the click out of the focus of every control but a field, as each is first polished.
class TapFocus : public QObject {
public:
    explicit TapFocus(QObject* parent)
        : QObject(parent) {
        m_polish.filterEvents([](QObject* watched, QEvent* event) { return polish(watched, event); });
    }

private:
    static bool polish(QObject* watched, QEvent* event) {
        if (event->type() == QEvent::Polish && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            const bool types = qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
                               qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractScrollArea*>(widget);
            // Both bits are required, so no control gains a way to the focus it lacked:
            // StrongFocus becomes TabFocus, while NoFocus and ClickFocus alone stay.
            if (!types && (widget->focusPolicy() & Qt::TabFocus) &&
                (widget->focusPolicy() & Qt::ClickFocus)) {
                widget->setFocusPolicy(Qt::TabFocus);
            }
        }
        // The event is only observed; the widget still has to polish itself.
        return false;
    }

    ApplicationWatch m_polish;
};

} // namespace

void keepTapFocusOnFields(QApplication& application) {
    installOnce(application, QStringLiteral("tepali-tap-focus"),
                [](QObject* parent) { return new TapFocus(parent); });
}

} // namespace tepali
