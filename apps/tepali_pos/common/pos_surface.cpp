#include "apps/tepali_pos/common/pos_surface.h"

#include "tepali_ui/theme/tepali_colors.h"

namespace tepali {

TepaliTheme posTheme() {
    const TepaliTheme light = TepaliTheme::light();
    ChipStyle chips = light.chips();
    chips.selectedFill = TepaliColors::kBrandTint;
    chips.stadium = true;
    chips.borderWidth = 1;
    // The tint alone hardly differs from white in a bright room: a brand-purple ring marks the choice.
    chips.selectedBorderWidth = 2;
    chips.border = TepaliColors::kHairline;
    chips.selectedBorder = TepaliColors::kBrandPurple;
    chips.labelPixelSize = 14;
    chips.label = TepaliColors::kInk;
    chips.selectedLabel = TepaliColors::kBrandPurple;
    chips.disabledLabel = TepaliColors::kMuted;
    return light.withChips(chips);
}

} // namespace tepali
