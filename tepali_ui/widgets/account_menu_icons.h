#pragma once

#include <QColor>
#include <QRectF>

#include "tepali_ui/widgets/tepali_icon.h"

class QPainter;

namespace tepali {

/// Whether `icon` is one of the ticket's header and account menu marks (`TepaliIcon::moreVertical`
/// onwards), each drawn on a grid of its own size rather than the kit's 24.
bool isAccountMenuIcon(TepaliIcon icon);

/// Draws an account menu mark on its own grid scaled to `box`.
void paintAccountMenuIcon(QPainter& painter, TepaliIcon icon, const QRectF& box, const QColor& color);

} // namespace tepali
