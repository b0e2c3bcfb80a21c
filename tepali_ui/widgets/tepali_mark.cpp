/*
 * Paints the brand mark from vectors, so it stays sharp at the size its constructor fixed. Each
 * paint lays down the rounded square, then the glyph, then the accent dot, later shapes covering
 * earlier ones. The glyph path lives in a unit square and is scaled by the widget's side, while
 * the square and the dot are computed in pixels.
 */
#include "tepali_ui/widgets/tepali_mark.h"

#include <QPainter>
#include <QPainterPath>

#include "tepali_ui/theme/tepali_colors.h"

namespace tepali {

namespace {

// A "T" with a curved stem foot, in a unit square; straight segments and quadratic curves only.
QPainterPath glyph() {
    QPainterPath path;
    path.moveTo(0.22, 0.26);
    path.lineTo(0.64, 0.26);
    path.quadTo(0.70, 0.26, 0.70, 0.32);
    path.lineTo(0.70, 0.35);
    path.quadTo(0.70, 0.41, 0.64, 0.41);
    path.lineTo(0.53, 0.41);
    path.lineTo(0.53, 0.62);
    path.quadTo(0.53, 0.68, 0.60, 0.68);
    path.lineTo(0.70, 0.68);
    path.lineTo(0.70, 0.80);
    path.lineTo(0.56, 0.80);
    path.quadTo(0.38, 0.80, 0.38, 0.62);
    path.lineTo(0.38, 0.41);
    path.lineTo(0.22, 0.41);
    path.quadTo(0.16, 0.41, 0.16, 0.35);
    path.lineTo(0.16, 0.32);
    path.quadTo(0.16, 0.26, 0.22, 0.26);
    path.closeSubpath();
    return path;
}

} // namespace

TepaliMark::TepaliMark(QWidget* parent)
    : TepaliMark(kSize, QColor::fromRgba(TepaliColors::kSurface),
                 QColor::fromRgba(TepaliColors::kBrandPurple), QColor::fromRgba(TepaliColors::kBrandAccent),
                 parent) {}

TepaliMark::TepaliMark(int size, QColor background, QColor glyph, QColor accent, QWidget* parent)
    : QWidget(parent)
    , m_background(std::move(background))
    , m_glyph(std::move(glyph))
    , m_accent(std::move(accent)) {
    setFixedSize(size, size);
    // The mark is only painted, so this name is what assistive technology has to announce.
    setAccessibleName(QStringLiteral("Tepali"));
}

void TepaliMark::paintEvent(QPaintEvent*) {
    const qreal side = std::min(width(), height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawRoundedRect(QRectF(0, 0, side, side), 0.29 * side, 0.29 * side);
    // The scale turns unit coordinates into pixels: at a side of 34, x = 0.22 lands at 7.48. It is
    // undone before the dot, whose position is already multiplied by the side.
    painter.save();
    painter.scale(side, side);
    painter.setBrush(m_glyph);
    painter.drawPath(glyph());
    painter.restore();
    painter.setBrush(m_accent);
    painter.drawEllipse(QPointF(0.76 * side, 0.24 * side), 0.062 * side, 0.062 * side);
}

} // namespace tepali
