#include "tepali_ui/input/enter_key.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVariant>

#include "tepali_ui/widgets/window_layer.h"

namespace tepali {

namespace {

const char* const kMainAction = "tepaliMainAction";
const char* const kKeepsEnter = "tepaliKeepsEnter";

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
        if (button->property(kMainAction).toBool() && button->isVisible() &&
            WindowLayer::scopeOf(button) == layer) {
            return button;
        }
    }
    return nullptr;
}

void keepEnterIn(QWidget* field) {
    field->setProperty(kKeepsEnter, true);
}

bool keepsEnter(const QWidget* widget) {
    return widget->property(kKeepsEnter).toBool();
}

} // namespace tepali
