#include "apps/tepali_pos/common/raised_card.h"

#include <QPainter>
#include <QRegion>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/soft_shadow.h"

namespace tepali {
namespace {

constexpr int kCornerRadius = Radius::l;

} // namespace

RaisedCard::RaisedCard(QWidget* parent)
    : QWidget(parent) {
    setContentsMargins(0, 0, 0, Space::s);
}

void RaisedCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(1, 1, -1, -8);
    // The surface hides the shadow under it; a long card (500 receipts) would otherwise blend every
    // ring over its whole visible area on each repaint. Pixels away from the rounded edge are left out.
    const int inset = kCornerRadius + 2;
    painter.save();
    painter.setClipRegion(QRegion(rect()) - QRegion(shape.toRect().adjusted(inset, inset, -inset, -inset)));
    paintSoftShadow(painter, shape, kCornerRadius, 22, 3, 8);
    painter.restore();
    painter.setPen(QColor::fromRgba(TepaliColors::kHairline));
    painter.setBrush(QColor::fromRgba(TepaliColors::kSurface));
    painter.drawRoundedRect(shape.adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
}

} // namespace tepali
