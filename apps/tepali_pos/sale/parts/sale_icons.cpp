/*
 * Draws the sale screen's add and edit marks from the kit's icons, passing size and colour
 * through.
 */
#include "apps/tepali_pos/sale/parts/sale_icons.h"

#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

QIcon plusIcon(int size, const QColor& color) {
    return iconOf(TepaliIcon::add, size, color);
}

QIcon pencilIcon(int size, const QColor& color) {
    return iconOf(TepaliIcon::pencil, size, color);
}

} // namespace tepali
