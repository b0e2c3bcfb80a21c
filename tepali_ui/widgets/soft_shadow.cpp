#include "tepali_ui/widgets/soft_shadow.h"

#include <QPainter>

#include "tepali_ui/theme/tepali_colors.h"

namespace tepali {

void paintSoftShadow(QPainter& painter, const QRectF& shape, qreal radius, int alpha, qreal offsetY,
                     qreal blur) {
    painter.save();
    painter.setPen(Qt::NoPen);
    const int steps = std::max(1, qRound(blur / 2));
    const QRectF base = shape.translated(0, offsetY);
    for (int i = steps; i >= 1; --i) {
        const qreal grow = blur / 2 * i / steps;
        // The rings overlap, so each holds a share of the alpha that adds up to `alpha` at the centre.
        painter.setBrush(TepaliColors::shadow(std::max(1, alpha / steps)));
        painter.drawRoundedRect(base.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
    }
    painter.restore();
}

} // namespace tepali
