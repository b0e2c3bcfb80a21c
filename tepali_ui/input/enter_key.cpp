/*
 * Decides what a press of Enter does: an application-wide filter clicks the focused button, while
 * confirmsOnEnter() tells a layer whether the key is left to it. Main actions and fields that keep
 * Enter are marked with dynamic properties on the widgets themselves, which mainActionOf() and
 * keepsEnter() read back.
 */
#include "tepali_ui/input/enter_key.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVariant>

#include "tepali_ui/widgets/application_watch.h"
#include "tepali_ui/widgets/window_layer.h"

namespace tepali {

namespace {

const char* const kMainAction = "tepaliMainAction";
const char* const kKeepsEnter = "tepaliKeepsEnter";

/// Presses the focused control on Enter, as Space would, before any layer hears the key.
class FocusedEnter : public QObject {
public:
    explicit FocusedEnter(QObject* parent)
        : QObject(parent) {
        m_keys.filterEvents([](QObject* watched, QEvent* event) { return press(watched, event); });
    }

private:
    static bool press(QObject* watched, QEvent* event) {
        // A key passes the window before it reaches a widget; matching the focus widget makes one
        // key press the button once.
        if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget()) {
            return false;
        }
        const auto& key = *static_cast<const QKeyEvent*>(event);
        auto* button = qobject_cast<QAbstractButton*>(watched);
        // A line edit is no button, so its Enter goes on to the layer. The keypad modifier is not
        // tested, so the numeric pad's Enter presses too.
        if (!button || (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) ||
            (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            return false;
        }
        // A held key presses once; the key is the control's either way, so no layer takes it.
        if (!key.isAutoRepeat() && button->isEnabled()) {
            button->click();
        }
        return true;
    }

    ApplicationWatch m_keys;
};

// Accepts only a writable QLineEdit, either the widget itself or one above it; null gives false.
bool inTextField(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const auto* edit = qobject_cast<const QLineEdit*>(w); edit && !edit->isReadOnly()) {
            return true;
        }
    }
    return false;
}

} // namespace

bool confirmsOnEnter(const QKeyEvent& event, const QWidget* page) {
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (!enter || event.type() != QEvent::KeyPress || event.isAutoRepeat() ||
        (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        return false;
    }
    const QWidget* focused = QApplication::focusWidget();
    // A page or layer that holds the focus itself counts as no control having it.
    if (!focused || focused == page || WindowLayer::isScope(focused)) {
        return true;
    }
    return page->isAncestorOf(focused) && inTextField(focused);
}

void setMainAction(QAbstractButton* button) {
    button->setProperty(kMainAction, true);
}

QAbstractButton* mainActionOf(const QWidget* layer) {
    for (QAbstractButton* button : layer->findChildren<QAbstractButton*>()) {
        // findChildren() also descends into nested layers, whose buttons the scopeOf() test rules
        // out. The first match wins, even when disabled.
        if (button->property(kMainAction).toBool() && button->isVisible() &&
            WindowLayer::scopeOf(button) == layer) {
            return button;
        }
    }
    return nullptr;
}

// confirmsOnEnter() does not read this mark; a caller has to ask keepsEnter() as well.
void keepEnterIn(QWidget* field) {
    field->setProperty(kKeepsEnter, true);
}

bool keepsEnter(const QWidget* widget) {
    return widget->property(kKeepsEnter).toBool();
}

void pressFocusedOnEnter(QApplication& application) {
    installOnce(application, QStringLiteral("tepali-focused-enter"),
                [](QObject* parent) { return new FocusedEnter(parent); });
}

} // namespace tepali
