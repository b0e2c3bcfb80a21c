/*
 * Shows the payment methods as checkable tiles in a balanced grid. `MethodTiles` makes the tiles
 * and hands them to a `MethodTileGrid`, which uses the arithmetic of `tileGrid` both for the
 * height it asks for and for the places it gives. A tap only emits `methodChosen`; the mark moves
 * when `showDraft` is called with a draft that holds the new method. The lists of methods and
 * tiles are matched by index, so they must keep the same order.
 */
#include "apps/tepali_pos/checkout/parts/method_tiles.h"

#include <algorithm>

#include <QPainter>
#include <QVBoxLayout>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/pos_dot.h"
#include "tepali_ui/widgets/placed_by_hand.h"

namespace tepali {

namespace {

constexpr int kTileGap = 8;
constexpr int kMethodTileHeight = 78;
/// A phone's tile: the icon and one line of the name between the paddings, a finger's reach high.
constexpr int kCompactTileHeight = 52;
constexpr int kCompactTileIcon = 20;
constexpr int kTileIcon = 26;
/// Tiles a narrow sheet puts in a row however narrow it is.
constexpr int kNarrowPerRow = 3;

} // namespace

// The switch has no default, so that a compiler can warn when a kind is added without an icon;
// `other` leaves it and takes the wallet.
TepaliIcon iconOfKind(PaymentKind kind) {
    switch (kind) {
    case PaymentKind::cash:
        return TepaliIcon::banknotes;
    case PaymentKind::yape:
        return TepaliIcon::phone;
    case PaymentKind::plin:
        return TepaliIcon::qrCode;
    case PaymentKind::card:
        return TepaliIcon::creditCard;
    case PaymentKind::transfer:
        return TepaliIcon::bank;
    case PaymentKind::other:
        break;
    }
    return TepaliIcon::wallet;
}

MethodTile::MethodTile(const PaymentMethod& method, bool compact, QWidget* parent)
    : QAbstractButton(parent)
    , m_kind(method.kind())
    , m_compact(compact) {
    // It places each of its children itself.
    setLaysOutChildren(this);
    setObjectName(QStringLiteral("metodo-") + method.code());
    setText(method.name());
    setAccessibleName(method.name());
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Focus comes by Tab and not by a click, so tapping a tile leaves the keyboard with the field
    // that had it.
    setFocusPolicy(Qt::TabFocus);
    setFont(textFont(TextRole::bodyStrong));
    setMinimumSize(60, compact ? kCompactTileHeight : kMethodTileHeight);
}

// The mark's existence is the selected state: `selected()` tests the pointer, and painting follows
// it. The checked state is set before the early return, so that it agrees with the draft even when
// the mark needs no change.
void MethodTile::setSelected(bool selected) {
    setChecked(selected);
    if (selected == this->selected()) {
        return;
    }
    if (selected) {
        m_mark = new PosCheckMark(this);
        m_mark->setObjectName(QStringLiteral("metodo-elegido"));
        // Without this the mark would take the taps that land on the tile's corner.
        m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_mark->move(width() - PosCheckMark::kSize - 7, 7);
        // A child made after its parent is on screen stays hidden until it is shown.
        m_mark->show();
    } else {
        delete m_mark;
        // Must be cleared along with the delete, since `selected()` and `resizeEvent` read the
        // pointer.
        m_mark = nullptr;
    }
    update();
}

// The name with 12 on either side, but at least 100 wide: a name of 40 asks for 100, one of 110
// for 134.
QSize MethodTile::sizeHint() const {
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
    return {std::max(100, textWidth + 24), m_compact ? kCompactTileHeight : kMethodTileHeight};
}

void MethodTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool chosen = selected();
    const qreal border = chosen ? 2.0 : 1.0;
    // A pen is centred on its path, so the box is drawn in by half the border, 1 for the chosen
    // tile and 0.5 for the others, to keep the whole stroke inside the widget.
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.setPen(
        QPen(QColor::fromRgba(chosen ? TepaliColors::kBrandPurple : TepaliColors::kHairline), border));
    painter.setBrush(QColor::fromRgba(chosen ? TepaliColors::kBrandTint : TepaliColors::kSurface));
    painter.drawRoundedRect(box, Radius::control, Radius::control);
    const QColor iconColor = QColor::fromRgba(chosen ? TepaliColors::kBrandPurple : TepaliColors::kMuted);
    painter.setFont(font());
    painter.setPen(QColor::fromRgba(TepaliColors::kInk));
    const int icon = m_compact ? kCompactTileIcon : kTileIcon;
    // A compact tile's name sits closer under its icon, so that a line with descenders ("Tarjeta")
    // stays clear of the border.
    const int iconTop = m_compact ? Space::xs + Space::xxs : Space::m + Space::xxs;
    paintIcon(painter, iconOfKind(m_kind), QRectF((width() - icon) / 2.0, iconTop, icon, icon), iconColor);
    QFont fitted = font();
    // Takes a pixel off at a time until the name fits with 8 free on either side. It stops at 9
    // pixels, where a name still too wide is cut by the text's rectangle.
    while (fitted.pixelSize() > 9 && QFontMetrics(fitted).horizontalAdvance(text()) > width() - 16) {
        fitted.setPixelSize(fitted.pixelSize() - 1);
    }
    painter.setFont(fitted);
    const int nameTop = iconTop + icon + (m_compact ? Space::xxs : Space::xs);
    painter.drawText(QRect(8, nameTop, width() - 16, height() - nameTop - Space::xs),
                     Qt::AlignHCenter | Qt::AlignTop, text());
    paintFocusRing(painter, *this, rect(), Radius::control);
}

void MethodTile::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    if (m_mark) {
        // The mark hangs from the right edge, and a tile may be selected before the grid has given
        // it its width.
        m_mark->move(width() - PosCheckMark::kSize - 7, 7);
    }
}

// A tile wants 100 and its gap 8, hence 108; the 8 added to the width stands for the gap the last
// tile lacks. Rows are counted first and the tiles then spread over them, so the last row is not
// left nearly empty: five tiles in 440 could go four to a row, need two rows, and so get three
// columns of (440 - 16) / 3 = 141. With 300 and `leastPerRow` 3, the two that fit are raised to
// three, each 94 wide. The lower bounds of 1 keep the divisors above zero when `count` is 0.
TileGrid tileGrid(int width, int count, int leastPerRow) {
    const int fit = std::max({1, leastPerRow, (width + kTileGap) / 108});
    const int rows = std::max(1, (count + fit - 1) / fit);
    const int columns = std::max(1, (count + rows - 1) / rows);
    return {columns, (width - (columns - 1) * kTileGap) / columns};
}

MethodTileGrid::MethodTileGrid(QList<MethodTile*> tiles, int leastPerRow, QWidget* parent)
    : QWidget(parent)
    , m_tiles(std::move(tiles))
    , m_leastPerRow(leastPerRow) {
    // It places each of its children itself.
    setLaysOutChildren(this);
    for (MethodTile* tile : m_tiles) {
        tile->setParent(this);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The first tile speaks for the rest: the height depends only on compactness, which `MethodTiles`
// gives alike to its tiles.
int MethodTileGrid::tileHeight() const {
    return m_tiles.isEmpty() ? 0 : m_tiles.constFirst()->sizeHint().height();
}

// Must use the same grid as `resizeEvent`, or tiles would be cut off or leave spare room. Five
// full tiles in 440 take two rows: 2 * 78 + 8 = 164.
int MethodTileGrid::heightForWidth(int width) const {
    const TileGrid grid = tileGrid(width, static_cast<int>(m_tiles.size()), m_leastPerRow);
    const int rows = static_cast<int>((m_tiles.size() + grid.columns - 1) / grid.columns);
    return rows * tileHeight() + (rows - 1) * kTileGap;
}

QSize MethodTileGrid::sizeHint() const {
    return {440, heightForWidth(440)};
}

void MethodTileGrid::resizeEvent(QResizeEvent*) {
    const TileGrid grid = tileGrid(width(), static_cast<int>(m_tiles.size()), m_leastPerRow);
    const int high = tileHeight();
    // Fills row by row from the left: with three columns of 141, index 4 falls in column 1 of row
    // 1, at x = 149.
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        const int column = static_cast<int>(i % grid.columns);
        const int row = static_cast<int>(i / grid.columns);
        m_tiles[i]->setGeometry(column * (grid.tileWidth + kTileGap), row * (high + kTileGap), grid.tileWidth,
                                high);
    }
}

MethodTiles::MethodTiles(const QList<PaymentMethod>& methods, bool wide, QWidget* parent)
    : QWidget(parent)
    , m_methods(methods) {
    for (qsizetype i = 0; i < m_methods.size(); ++i) {
        auto* tile = new MethodTile(m_methods[i], !wide);
        connect(tile, &QAbstractButton::clicked, this, [this, tile, i] {
            // The draft, not the tap, says which method is chosen.
            tile->setChecked(tile->selected());
            // Emitted for a tap on the tile already selected too, so whoever listens must accept
            // the same method again.
            Q_EMIT methodChosen(m_methods[i]);
        });
        m_tiles.append(tile);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MethodTileGrid(m_tiles, wide ? 1 : kNarrowPerRow));
}

void MethodTiles::showDraft(const PaymentDraft& draft) {
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        // Matched by code; a draft whose method is not among the tiles leaves them all unmarked.
        m_tiles[i]->setSelected(m_methods[i].code() == draft.method().code());
    }
}

} // namespace tepali
