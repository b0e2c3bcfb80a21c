#pragma once

#include <QRectF>

class QPainter;

namespace tepali {

/// A black shadow of `alpha` (0 to 255) under a rounded shape, moved `offsetY` down and spread over
/// `blur` pixels, drawn as rings that fade outwards.
void paintSoftShadow(QPainter& painter, const QRectF& shape, qreal radius, int alpha, qreal offsetY,
                     qreal blur);

} // namespace tepali
