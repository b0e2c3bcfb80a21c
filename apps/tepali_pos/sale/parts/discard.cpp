/*
 * Hides and unparents a widget before queuing its deletion, so it leaves its layout immediately.
 */
#include "apps/tepali_pos/sale/parts/discard.h"

#include <QWidget>

namespace tepali {

void discardLater(QWidget* part) {
    if (part != nullptr) {
        part->hide();
        part->setParent(nullptr);
        part->deleteLater();
    }
}

} // namespace tepali
