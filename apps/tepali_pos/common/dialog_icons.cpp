/*
 * Passes its arguments unchanged to `iconOf`, so both names give the same icon.
 */
#include "apps/tepali_pos/common/dialog_icons.h"

namespace tepali {

QIcon anyIconOf(TepaliIcon icon, int size, const QColor& color) {
    return iconOf(icon, size, color);
}

} // namespace tepali
