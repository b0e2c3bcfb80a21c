#pragma once

#include <QColor>
#include <QIcon>

#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

/// The older names of the kit's icons, kept for the screens that have not taken `TepaliIcon`,
/// `iconOf` and `IconView` yet.
using DialogIcon = TepaliIcon;
using AnyIcon = TepaliIcon;
using AnyIconView = IconView;

/// `iconOf` under its older name.
QIcon anyIconOf(TepaliIcon icon, int size, const QColor& color);

} // namespace tepali
