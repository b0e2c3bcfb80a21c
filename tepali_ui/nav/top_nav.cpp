/*
 * Lays out and paints the wide navigation bar. Changes of width and of destination both end in
 * layOut(), which decides which labels are shown, lets the tabs work out their natural widths and
 * then gives them one common scale. The order matters: setShowLabel() has to run on the whole row
 * before its width is known, and setScale() uses the widths it leaves behind. A tap does not move
 * the selection by itself; it emits destinationTapped, and setDestination() does the rest.
 */
#include "tepali_ui/nav/top_nav.h"

#include <QLabel>
#include <QPainter>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/brand_gradient.h"
#include "tepali_ui/nav/nav_item.h"
#include "tepali_ui/widgets/tepali_mark.h"
#include "tepali_ui/widgets/placed_by_hand.h"

namespace tepali {

namespace {

using namespace std::chrono_literals;

constexpr int kIconSize = 20;
constexpr int kItemHeight = 48;

QFont tabFont(bool selected) {
    QFont font = textFont(TextRole::bodyMedium);
    font.setWeight(selected ? QFont::ExtraBold : QFont::DemiBold);
    return font;
}

/// One tab: a pill with the icon and, when shown, the label.
class TopItem : public NavItem {
public:
    TopItem(TepaliDestination destination, QWidget* parent)
        : NavItem(destination, 220ms, QEasingCurve::OutCubic, parent) {}

    /// Shows or hides the label; the tab's unscaled width follows.
    void setShowLabel(bool show) {
        m_showLabel = show;
        setToolTip(show ? QString() : label(destination()));
        const int padding = show ? 16 : 12;
        // Measured in the heavier, selected font whatever the tab's state, so selecting a tab in
        // the wide bar does not change its width and push the others aside.
        const int labelWidth =
            show ? 8 + QFontMetrics(tabFont(true)).horizontalAdvance(label(destination())) : 0;
        // Without a label the sum is 2 * 12 + 20 = 44, raised to 48, so the pill is a circle; with
        // one it is 60 plus the text.
        m_naturalWidth = std::max(kItemHeight, 2 * padding + kIconSize + labelWidth);
    }

    int naturalWidth() const { return m_naturalWidth; }

    /// Draws the tab at `scale` of its natural size (the row shrinks as a whole when it does not fit).
    void setScale(qreal scale) {
        m_scale = scale;
        // The widget itself shrinks, not just the drawing, so the area that takes clicks matches
        // what is seen.
        setFixedSize(qRound(m_naturalWidth * scale), qRound(kItemHeight * scale));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Coordinates below are the natural ones, such as 16 for the left padding; the painter
        // shrinks them to the widget's size.
        painter.scale(m_scale, m_scale);
        const qreal width = m_naturalWidth;
        const qreal height = kItemHeight;
        QColor fill = QColor::fromRgba(TepaliColors::kSurface);
        fill.setAlphaF(0.14 * selection());
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(0, 0, width, height), height / 2.0, height / 2.0);

        const qreal iconSize = kIconSize * (1 + 0.08 * selection());
        // Beside a label the icon grows about its own centre: at 21.6 its left edge goes from 16
        // to 15.2 while the centre stays at 26, so the gap to the text hardly changes.
        const qreal iconLeft = m_showLabel ? 16 - (iconSize - kIconSize) / 2 : (width - iconSize) / 2;
        paintIcon(painter, destinationIcon(destination()),
                  QRectF(iconLeft, (height - iconSize) / 2, iconSize, iconSize), foreground());
        if (m_showLabel) {
            painter.setPen(foreground());
            painter.setFont(tabFont(isChecked()));
            painter.drawText(QRectF(16 + kIconSize + 8, 0, width, height), Qt::AlignLeft | Qt::AlignVCenter,
                             label(destination()));
        }
    }

private:
    bool m_showLabel = true;
    int m_naturalWidth = kItemHeight;
    qreal m_scale = 1.0;
};

} // namespace

TepaliTopNav::TepaliTopNav(QWidget* trailing, QWidget* parent)
    : QWidget(parent)
    , m_mark(new TepaliMark(this))
    , m_word(new QLabel(QStringLiteral("Tepali"), this))
    , m_trailing(trailing) {
    // It places each of its children itself.
    setLaysOutChildren(this);
    setFixedHeight(kHeight);
    QFont word = textFont(TextRole::figureMedium);
    word.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
    TepaliTheme::setTextStyle(m_word, {word, QColor::fromRgba(TepaliColors::kSurface)});
    // No layout sizes the word, and layOut() reads its width and height.
    m_word->adjustSize();
    // The bar takes the trailing widget over as its child. Null is allowed and leaves the room to
    // the tabs.
    if (m_trailing) {
        m_trailing->setParent(this);
    }
    for (TepaliDestination destination : allDestinations()) {
        auto* tab = new TopItem(destination, this);
        connect(tab, &QAbstractButton::clicked, this,
                [this, destination] { Q_EMIT destinationTapped(destination); });
        m_tabs.append(tab);
    }
    setDestination(m_destination);
}

void TepaliTopNav::setDestination(TepaliDestination destination) {
    m_destination = destination;
    for (NavItem* tab : m_tabs) {
        tab->setSelected(tab->destination() == destination);
    }
    // In the narrow bar the label moves to the newly selected tab, which changes tab widths and
    // with them the whole row.
    layOut();
}

void TepaliTopNav::resizeEvent(QResizeEvent*) {
    layOut();
}

void TepaliTopNav::layOut() {
    const bool wide = width() >= kWideFrom;
    int left = 16;
    m_mark->move(left, (height() - m_mark->height()) / 2);
    left += m_mark->width();
    m_word->setVisible(wide);
    if (wide) {
        left += 10;
        m_word->move(left, (height() - m_word->height()) / 2);
        left += m_word->width();
    }
    left += 16;
    int right = width() - 16;
    if (m_trailing) {
        // The preferred size is taken anew on each pass, before the tabs share out what is left.
        m_trailing->adjustSize();
        m_trailing->move(right - m_trailing->width(), (height() - m_trailing->height()) / 2);
        right -= m_trailing->width() + 12;
    }
    int rowWidth = 0;
    for (NavItem* tab : m_tabs) {
        // The cast holds because the constructor appends nothing but TopItem objects.
        auto* item = static_cast<TopItem*>(tab);
        item->setShowLabel(wide || tab->destination() == m_destination);
        // The 4 is the tab's spacing, 2 on either side, and is scaled along with the tab below.
        rowWidth += item->naturalWidth() + 4;
    }
    // A row that does not fit is scaled down as a whole, never up.
    const qreal scale = rowWidth > right - left ? std::max(0.0, qreal(right - left)) / rowWidth : 1.0;
    // A row of 600 in a room of 450 gets the scale 0.75. It then starts at left even in the wide
    // bar, because max() turns the negative slack into 0; a row with room to spare is centred
    // there.
    int x = wide ? left + std::max(0, (right - left - rowWidth) / 2) : left;
    for (NavItem* tab : m_tabs) {
        static_cast<TopItem*>(tab)->setScale(scale);
        tab->move(x + qRound(2 * scale), (height() - tab->height()) / 2);
        x += tab->width() + qRound(4 * scale);
    }
}

void TepaliTopNav::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), brandGradient(QRectF(rect())));
}

} // namespace tepali
