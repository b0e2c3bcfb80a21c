/*
 * Builds a font from one of the theme's two families, sized in pixels so that points and DPI play
 * no part.
 */
#include "apps/tepali_pos/sale/parts/sale_text.h"

#include "tepali_ui/theme/tepali_fonts.h"

namespace tepali {

QFont saleFont(int pixelSize, QFont::Weight weight, bool display) {
    QFont font(display ? TepaliFonts::displayFamily() : TepaliFonts::textFamily());
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

} // namespace tepali
