/*
 * Builds and places the phone bar: one button per destination, the round home button among them,
 * and the gradient pill painted behind them. A tap leaves the selection as it is and emits
 * destinationTapped; the highlight moves when setDestination is called, which also starts the
 * animations. Placement and painting share barRect(), so the buttons stay on the pill as the width
 * changes. Children are moved by hand in resizeEvent, with no layout involved.
 */
#include "tepali_ui/nav/bottom_nav.h"

#include <QPainter>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/brand_gradient.h"
#include "tepali_ui/nav/home_button.h"
#include "tepali_ui/widgets/soft_shadow.h"
#include "tepali_ui/widgets/placed_by_hand.h"

namespace tepali {

namespace {

using namespace std::chrono_literals;

constexpr int kBarHeight = 68;
constexpr int kCentreButtonGap = 78;

/// One of the four items beside the home button: a small pill around the icon, the label under it.
class SideItem : public NavItem {
public:
    SideItem(TepaliDestination destination, QWidget* parent)
        : NavItem(destination, 220ms, QEasingCurve::OutCubic, parent) {
        setFixedHeight(64);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        constexpr qreal kPillHeight = 30;
        const qreal pillWidth = 40 + 12 * selection();
        // Centres the stack of pill (30), gap (3) and label (15) in the fixed height: (64 - 48) /
        // 2 leaves 8 above. The 3 and 15 return in the label's rectangle below and have to change
        // together with it.
        const qreal top = (height() - kPillHeight - 3 - 15) / 2;
        const QRectF pill((width() - pillWidth) / 2, top, pillWidth, kPillHeight);
        QColor fill = QColor::fromRgba(TepaliColors::kSurface);
        fill.setAlphaF(0.14 * selection());
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(pill, kPillHeight / 2, kPillHeight / 2);
        const qreal icon = 22 * (1 + 0.08 * selection());
        paintIcon(painter, destinationIcon(destination()),
                  QRectF(pill.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)), foreground());

        QFont font = textFont(TextRole::labelSmall);
        font.setWeight(isChecked() ? QFont::ExtraBold : QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(foreground());
        const QRectF line(2, pill.bottom() + 3, width() - 4, 15);
        painter.drawText(
            line, Qt::AlignCenter,
            QFontMetrics(font).elidedText(label(destination()), Qt::ElideRight, qFloor(line.width())));
    }
};

} // namespace

TepaliBottomNav::TepaliBottomNav(QWidget* parent)
    : QWidget(parent)
    , m_home(new TepaliHomeButton(this)) {
    // It places each of its children itself.
    setLaysOutChildren(this);
    setFixedHeight(kHeight);
    for (TepaliDestination destination : allDestinations()) {
        NavItem* item = destination == TepaliDestination::home ? static_cast<NavItem*>(m_home)
                                                               : new SideItem(destination, this);
        // setChecked does not emit clicked, so setDestination can run from a destinationTapped
        // handler without setting off another tap.
        connect(item, &QAbstractButton::clicked, this,
                [this, destination] { Q_EMIT destinationTapped(destination); });
        m_items.append(item);
    }
    // Has to follow the loop, since it marks the items already in m_items.
    setDestination(TepaliDestination::home);
}

void TepaliBottomNav::setDestination(TepaliDestination destination) {
    for (NavItem* item : m_items) {
        item->setSelected(item->destination() == destination);
    }
}

QRectF TepaliBottomNav::barRect() const {
    // The pill spans y 24 to 92, which leaves 24 above it for the raised button.
    return QRectF(12, 92 - kBarHeight, width() - 24, kBarHeight);
}

void TepaliBottomNav::resizeEvent(QResizeEvent*) {
    const QRectF bar = barRect().adjusted(6, 0, -6, 0);
    // At 360 wide the row runs from 18 to 342: (324 - 78) / 4 = 61.5, floored to 61 so that it
    // does not outgrow the bar. The items then start at 18, 79, 218 and 279.
    const int itemWidth = qFloor((bar.width() - kCentreButtonGap) / 4);
    // receipts, items, the room of the home button, shift, settings
    int x = qRound(bar.left());
    // Index 0 is home, the first entry of allDestinations(), which is placed after the loop.
    for (int i = 1; i < m_items.size(); ++i) {
        if (i == 3) {
            x += kCentreButtonGap;
        }
        m_items[i]->setFixedWidth(itemWidth);
        m_items[i]->move(x, qRound(bar.top() + (bar.height() - m_items[i]->height()) / 2));
        x += itemWidth;
    }
    m_home->move((width() - m_home->width()) / 2, 0);
    // The button is 86 wide against a gap of 78, so it overlaps both neighbours. Created before
    // them, it would otherwise lie underneath.
    m_home->raise();
}

void TepaliBottomNav::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar = barRect();
    paintSoftShadow(painter, bar, kBarHeight / 2.0, 0x29, 4, 14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brandGradient(bar));
    painter.drawRoundedRect(bar, kBarHeight / 2.0, kBarHeight / 2.0);
}

} // namespace tepali
