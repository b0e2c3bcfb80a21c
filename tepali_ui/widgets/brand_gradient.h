#pragma once

#include <QLinearGradient>
#include <QRectF>

namespace tepali {

/// The brand gradient across `box`, left to right, clamped.
QLinearGradient brandGradient(const QRectF& box);

} // namespace tepali
