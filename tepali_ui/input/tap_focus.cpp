#include "tepali_ui/input/tap_focus.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QWidget>

namespace tepali {

namespace {

/// Takes the click out of the focus of every control but a field, as each is first polished.
class TapFocusFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            const bool types = qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
                               qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractScrollArea*>(widget);
            if (!types && (widget->focusPolicy() & Qt::TabFocus) &&
                (widget->focusPolicy() & Qt::ClickFocus)) {
                widget->setFocusPolicy(Qt::TabFocus);
            }
        }
        return false;
    }
};

} // namespace

void keepTapFocusOnFields(QApplication& application) {
    // Found by its name: a class without its own meta-object would match any child.
    const QString name = QStringLiteral("tepali-tap-focus");
    if (application.findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) {
        return;
    }
    auto* filter = new TapFocusFilter(&application);
    filter->setObjectName(name);
    application.installEventFilter(filter);
}

} // namespace tepali
