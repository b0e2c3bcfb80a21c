/*
 * Builds a two-colour gradient between a box's top corners, so the height plays no part and points
 * beyond the sides keep the end colours.
 */
#include "tepali_ui/widgets/brand_gradient.h"

#include "tepali_ui/theme/tepali_colors.h"

namespace tepali {

QLinearGradient brandGradient(const QRectF& box) {
    QLinearGradient gradient(box.topLeft(), box.topRight());
    gradient.setColorAt(0, QColor::fromRgba(TepaliColors::kGradientStart));
    gradient.setColorAt(1, QColor::fromRgba(TepaliColors::kGradientEnd));
    gradient.setSpread(QGradient::PadSpread);
    return gradient;
}

} // namespace tepali
