#include "apps/tepali_pos/widgets/sale/discard.h"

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
