#include "tepali_ui/input/enter_key.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "tepali_ui/widgets/window_layer.h"

namespace tepali {

namespace {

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

} // namespace tepali
