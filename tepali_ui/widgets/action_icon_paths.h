#pragma once

#include <QPainterPath>

#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

/// The filled shape of an icon of actions and devices (`TepaliIcon::shield` to
/// `TepaliIcon::chevronRight`) on the 24 x 24 grid.
const QPainterPath& actionIconPath(TepaliIcon icon);

} // namespace tepali
