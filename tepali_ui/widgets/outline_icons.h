#pragma once

#include <QColor>
#include <QRectF>

#include "tepali_ui/widgets/tepali_icon.h"

class QPainter;

namespace tepali {

/// Whether `icon` is drawn with a pen (`TepaliIcon::banknotes` onwards) rather than filled.
bool isOutlineIcon(TepaliIcon icon);

/// Draws an outline icon with a 2-wide pen on the 24 x 24 grid scaled to `box`.
void paintOutlineIcon(QPainter& painter, TepaliIcon icon, const QRectF& box, const QColor& color);

} // namespace tepali
