#pragma once

#include <QColor>
#include <QRectF>

#include "tepali_ui/widgets/tepali_icon.h"

class QPainter;

namespace tepali {

/// Whether `icon` is drawn in proportion to its box (`TepaliIcon::add` to `TepaliIcon::sideTable`)
/// rather than on the 24 x 24 grid.
bool isFittedIcon(TepaliIcon icon);

/// Draws a fitted icon in `box` in `color`.
void paintFittedIcon(QPainter& painter, TepaliIcon icon, const QRectF& box, const QColor& color);

} // namespace tepali
