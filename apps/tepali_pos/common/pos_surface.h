#pragma once

#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

/// The theme of the point of sale: the kit's light theme with the lighter selected chips (tinted
/// fill, stadium shape, thin border, brand-purple ring and label).
TepaliTheme posTheme();

} // namespace tepali
