/*
 * Clears the keyboard focus from a part, or from a widget inside it, before hiding it; showing
 * leaves the focus alone.
 */
#include "apps/tepali_pos/checkout/parts/shown_part.h"

#include <QApplication>
#include <QWidget>

namespace tepali {

void showPart(QWidget* part, bool shown) {
    // isAncestorOf is false for the widget itself, hence the separate comparison.
    if (QWidget* focused = QApplication::focusWidget();
        !shown && focused && (focused == part || part->isAncestorOf(focused))) {
        focused->clearFocus();
    }
    part->setVisible(shown);
}

} // namespace tepali
