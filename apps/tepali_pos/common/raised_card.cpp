#include "apps/tepali_pos/common/raised_card.h"

#include <QPainter>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/soft_shadow.h"

namespace tepali {

RaisedCard::RaisedCard(QWidget* parent)
    : QWidget(parent) {
    setContentsMargins(0, 0, 0, Space::s);
}

void RaisedCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(1, 1, -1, -8);
    paintSoftShadow(painter, shape, 16, 22, 3, 8);
    painter.setPen(QColor::fromRgba(TepaliColors::kHairline));
    painter.setBrush(QColor::fromRgba(TepaliColors::kSurface));
    painter.drawRoundedRect(shape.adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

} // namespace tepali
