/*
 * Paints and measures the tile of a table, and makes the small widgets that go inside it. Two
 * flags, busy and here, drive both the painting and the margins, so a change of either goes
 * through one method that updates the two together. The sizes come from the layout, so the tile
 * grows with whatever is put in its top and bottom columns. The helpers return widgets without a
 * parent, which get one when added to a layout.
 */
#include "apps/tepali_pos/sale/tables/table_tile_frame.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/widgets/pos_dot.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/soft_shadow.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

namespace {

// Lengths in pixels. Divided by the pen width, as Qt wants them, the dash of 6 becomes 4 and the
// gap of 4 about 2.67, so a new width leaves the drawn lengths as they are.
constexpr qreal kDashWidth = 1.5;
constexpr qreal kDash = 6;
constexpr qreal kDashGap = 4;
constexpr int kStripe = 4;
/// Room kept under a busy card for its shadow.
constexpr int kShadowRoom = 3;

} // namespace

void paintDashedBorder(QPainter& painter, const QRectF& tile) {
    QPainterPath outline;
    // A stroke is centred on its path; moving the path in by half the pen keeps the whole line
    // inside the tile, where it is not cut.
    const qreal inset = kDashWidth / 2;
    outline.addRoundedRect(tile.adjusted(inset, inset, -inset, -inset), TableTileFrame::kRadius,
                           TableTileFrame::kRadius);
    QPen pen(QColor::fromRgba(TepaliColors::kDashedOutline), kDashWidth);
    // A square or round cap would add half a pen width to both ends of a dash, making it longer
    // and the gap shorter.
    pen.setCapStyle(Qt::FlatCap);
    // Qt measures the dashes in pen widths.
    pen.setDashPattern({kDash / kDashWidth, kDashGap / kDashWidth});
    // The painter belongs to the caller, who gets its pen, brush and hints back as they were.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    painter.restore();
}

TableTileFrame::TableTileFrame(bool busy, bool here, int padding, QWidget* parent)
    : QAbstractButton(parent)
    , m_busy(busy)
    , m_here(here)
    , m_padding(padding)
    , m_column(new QVBoxLayout(this))
    , m_top(new QVBoxLayout)
    , m_bottom(new QVBoxLayout) {
    setCursor(Qt::PointingHandCursor);
    // The tile is reached with Tab, and a click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    // The rows give every tile of a row the same height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    placeContent();
    m_column->setSpacing(Space::s);
    m_top->setSpacing(Space::xs + Space::xxs);
    m_bottom->setSpacing(Space::xs);
    m_column->addLayout(m_top);
    // Takes up the spare height when the tile is taller than its content, which keeps the bottom
    // column at the bottom edge.
    m_column->addStretch(1);
    m_column->addLayout(m_bottom);
}

void TableTileFrame::setLook(bool busy, bool here) {
    if (busy == m_busy && here == m_here) {
        return;
    }
    m_busy = busy;
    m_here = here;
    placeContent();
    update();
}

void TableTileFrame::placeContent() {
    // A busy card gives 4 more pixels on the left to the stripe and 3 more below to the shadow, so
    // the content keeps its distance from both. These margins must agree with what paintEvent()
    // draws.
    const int left = m_busy ? m_padding + kStripe : m_padding;
    m_column->setContentsMargins(left, m_padding, m_padding, m_busy ? m_padding + kShadowRoom : m_padding);
}

void TableTileFrame::sealContent() {
    // The search also goes into nested widgets, but finds only those that exist now. Content added
    // later needs another call.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

QSize TableTileFrame::sizeHint() const {
    return layout()->sizeHint();
}

QSize TableTileFrame::minimumSizeHint() const {
    return layout()->minimumSize();
}

int TableTileFrame::heightForWidth(int width) const {
    // Wrapping content makes the height depend on the width; when nothing in the layout wraps, the
    // plain hint is enough.
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                         : layout()->sizeHint().height();
}

void TableTileFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor purple = QColor::fromRgba(TepaliColors::kBrandPurple);
    // The free faces are finished here and return early. They paint no background, so what lies
    // behind the tile shows through.
    if (!m_busy) {
        if (m_here) {
            painter.setPen(QPen(purple, 2));
            painter.setBrush(Qt::NoBrush);
            // Moved in by 1, half of the pen of 2, to keep the line within the widget.
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kRadius, kRadius);
        } else {
            paintDashedBorder(painter, QRectF(rect()));
        }
        return;
    }
    // The card is smaller than the widget: 1 pixel is left at each side and 3 below, since the
    // shadow cannot be painted outside the widget.
    const QRectF card = QRectF(rect()).adjusted(1, 0, -1, -kShadowRoom);
    paintSoftShadow(painter, card, kRadius, 18, 1.5, kShadowRoom);
    QPainterPath shape;
    shape.addRoundedRect(card, kRadius, kRadius);
    painter.fillPath(shape, isDown() ? QColor::fromRgba(TepaliColors::kBrandTint)
                                     : QColor::fromRgba(TepaliColors::kSurface));
    painter.save();
    // The stripe is a plain rectangle; clipping to the card gives it the rounded corners on the
    // left. The restore lifts the clip before the border is drawn.
    painter.setClipPath(shape);
    painter.fillRect(QRectF(card.left(), card.top(), kStripe, card.height()), purple);
    painter.restore();
    // Half the border is the inset, as above: 1 for the border of 2, and 0.5 for the hairline of
    // 1.
    const qreal border = m_here ? 2 : 1;
    painter.setPen(QPen(m_here ? purple : QColor::fromRgba(TepaliColors::kHairline), border));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(card.adjusted(border / 2, border / 2, -border / 2, -border / 2), kRadius,
                            kRadius);
}

QWidget* dotLabel(Tone dot, const QString& text, Tone tone, TextRole role) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Space::xs + Space::xxs);
    layout->addWidget(new PosDot(QColor::fromRgba(colorsOf(dot).accent), 10), 0, Qt::AlignVCenter);
    auto* label = new ElidedLabel(text, 1);
    label->setObjectName(QStringLiteral("estado-mesa"));
    TepaliTheme::setTextStyle(label, {textFont(role), QColor::fromRgba(colorsOf(tone).ink)});
    layout->addWidget(label, 1);
    return row;
}

QWidget* tableFact(TepaliIcon icon, const QString& text, TextRole role, Tone tone, int maxLines,
                   const QString& key) {
    auto* fact = new QWidget;
    fact->setObjectName(key);
    fact->setAccessibleName(text);
    auto* layout = new QHBoxLayout(fact);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Space::xs);
    const QFont font = textFont(role);
    const ToneColors colors = colorsOf(tone);
    // The text's font must be set in pixels, because pixelSize() answers -1 for one set in points.
    // A text of 13 gets an icon of 14.
    layout->addWidget(new IconView(icon, font.pixelSize() + 1, QColor::fromRgba(colors.accent)), 0,
                      Qt::AlignTop);
    auto* label = new ElidedLabel(text, maxLines);
    // The fact is as wide as its text: the row it sits in wraps the facts and cuts a long one.
    QSizePolicy policy = label->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    label->setSizePolicy(policy);
    TepaliTheme::setTextStyle(label, {font, QColor::fromRgba(colors.ink)});
    layout->addWidget(label, 1);
    return fact;
}

FittedText::FittedText(QString text, QFont font, QColor color, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_font(std::move(font))
    , m_color(std::move(color)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize FittedText::sizeHint() const {
    const QFontMetrics metrics(m_font);
    return {metrics.horizontalAdvance(m_text), metrics.height()};
}

QSize FittedText::minimumSizeHint() const {
    // With no minimum width a layout may give less room than the text needs, which paintEvent()
    // then answers by shrinking the font. The height stays that of the full font, so the tile does
    // not jump.
    return {0, QFontMetrics(m_font).height()};
}

void FittedText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = m_font;
    const int natural = QFontMetrics(font).horizontalAdvance(m_text);
    if (natural > width() && natural > 0) {
        // Shrinks in proportion to the room: a font of 40 whose text measures 200 becomes 30 in a
        // width of 150. The division drops the fraction, and 8 is the smallest size used. m_font
        // itself is untouched, so a wider tile brings the full size back.
        font.setPixelSize(std::max(8, font.pixelSize() * width() / natural));
    }
    painter.setFont(font);
    painter.setPen(m_color);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

} // namespace tepali
