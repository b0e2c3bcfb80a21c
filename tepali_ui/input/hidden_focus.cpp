#include "tepali_ui/input/hidden_focus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "tepali_ui/widgets/application_watch.h"
#include "tepali_ui/widgets/window_layer.h"

namespace tepali {

namespace {

/// Whether `widget` is a field a person types into.
bool isTypedField(const QWidget* widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
        return !line->isReadOnly();
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) {
        return !text->isReadOnly();
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) {
        return !plain->isReadOnly();
    }
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

/// Clears the focus of a field as it hides, before Qt hands the focus to the next control.
class HiddenFocus : public QObject {
public:
    explicit HiddenFocus(QObject* parent)
        : QObject(parent) {
        m_hides.filterEvents([](QObject* watched, QEvent* event) { return drop(watched, event); });
    }

private:
    static bool drop(QObject* watched, QEvent* event) {
        if (event->type() != QEvent::Hide || !watched->isWidgetType()) {
            return false;
        }
        // A field hidden with what holds it is told as well: the field itself is what holds the focus.
        auto* field = static_cast<QWidget*>(watched);
        if (field != QApplication::focusWidget() || !isTypedField(field)) {
            return false;
        }
        // The layer or window around it still shows: only the field, or a part of the layer, went.
        const QWidget* scope = WindowLayer::scopeOf(field);
        if (scope && scope != field && scope->isVisible()) {
            field->clearFocus();
        }
        return false;
    }

    ApplicationWatch m_hides;
};

} // namespace

void dropFocusOfHiddenFields(QApplication& application) {
    installOnce(application, QStringLiteral("tepali-hidden-focus"),
                [](QObject* parent) { return new HiddenFocus(parent); });
}

} // namespace tepali
