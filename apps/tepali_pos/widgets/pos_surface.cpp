/*
 * Derives the point of sale's theme from the kit's light theme. It copies the chip style,
 * overrides shape, border and colours, and leaves the style's other fields as the light theme sets
 * them.
 */
#include "apps/tepali_pos/widgets/pos_surface.h"

#include "tepali_ui/theme/tepali_colors.h"

namespace tepali {

TepaliTheme posTheme() {
    const TepaliTheme light = TepaliTheme::light();
    ChipStyle chips = light.chips();
    chips.selectedFill = TepaliColors::kBrandTint;
    chips.stadium = true;
    chips.borderWidth = 1;
    chips.border = TepaliColors::kHairline;
    chips.selectedBorder = TepaliColors::kSelectedChipBorder;
    chips.labelPixelSize = 14;
    chips.label = TepaliColors::kInk;
    chips.selectedLabel = TepaliColors::kBrandPurple;
    chips.disabledLabel = TepaliColors::kMuted;
    return light.withChips(chips);
}

} // namespace tepali
