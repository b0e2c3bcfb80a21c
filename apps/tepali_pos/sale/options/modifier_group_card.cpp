/*
 * Draws one group of options as a card: a head with title, rule, badge and error line over a grid
 * of tiles that can be tapped. The choice is not decided here. A tap goes out as optionTapped, and
 * the new state comes back whole through setChoices, which refreshes the head and the marks of the
 * tiles. The width decides the grid: resizeEvent and setChoices both pass through buildTiles,
 * which widens the present tiles or makes new ones when their shape changes. Heights are measured
 * from the inside out, tile, rows, card, and the card places its head and rows by hand.
 */
#include "apps/tepali_pos/sale/options/modifier_group_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "apps/tepali_pos/sale/parts/discard.h"
#include "apps/tepali_pos/sale/parts/height_for_width.h"
#include "apps/tepali_pos/sale/options/modifier_sheet_state.h"
#include "apps/tepali_pos/sale/parts/tile_grid.h"
#include "tepali_ui/widgets/badge.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/widgets/kept_room.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/tepali_icon.h"
#include "tepali_ui/widgets/placed_by_hand.h"

namespace tepali {

namespace {

constexpr int kIndicator = 22;
constexpr int kTilePadding = Space::m;
constexpr int kTileMinHeight = 56;
constexpr int kOptionTileGap = Space::s + Space::xxs;

TepaliBadge* toneBadge(const QString& text, Tone tone) {
    const ToneColors colors = colorsOf(tone);
    return new TepaliBadge(text, QColor::fromRgba(colors.fill), QColor::fromRgba(colors.ink));
}

// An option without extra price gives an empty text, by which the tile knows to make no price
// label.
QString trailingText(const ModifierOption& option) {
    return option.extraPrice() == Money() ? QString() : QStringLiteral("+") + option.extraPrice().format();
}

} // namespace

ChoiceIndicator::ChoiceIndicator(bool multiple, bool selected, bool enabled, QWidget* parent)
    : QWidget(parent)
    , m_multiple(multiple)
    , m_selected(selected)
    , m_enabled(enabled) {
    setFixedSize(kIndicator, kIndicator);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ChoiceIndicator::setMarks(bool selected, bool enabled) {
    if (selected != m_selected || enabled != m_enabled) {
        m_selected = selected;
        m_enabled = enabled;
        update();
    }
}

// A group of several choices gets a rounded box with a tick, a group of one a circle with a dot.
// The pen is 2 wide, so the shape is drawn 1 inside the edge: of the 22 by 22 widget it takes 20
// by 20 around the centre (11, 11), and the tick runs from (6, 11) through (9.5, 14.5) to (16, 7).
void ChoiceIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = QColor::fromRgba(TepaliColors::kBrandPurple);
    // Selected is asked before enabled, so a chosen option that can no longer be chosen anew keeps
    // its purple border.
    const QColor border = m_selected  ? primary
                          : m_enabled ? QColor::fromRgba(TepaliColors::kMuted)
                                      : QColor::fromRgba(TepaliColors::kHairline);
    painter.setPen(QPen(border, 2));
    painter.setBrush(m_multiple && m_selected ? primary : QColor::fromRgba(TepaliColors::kSurface));
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_multiple) {
        painter.drawRoundedRect(box, Radius::xs, Radius::xs);
        if (m_selected) {
            painter.setPen(QPen(QColor::fromRgba(TepaliColors::kSurface), 2.2, Qt::SolidLine, Qt::RoundCap,
                                Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            const QPointF c = box.center();
            painter.drawPolyline(
                QPolygonF{{c.x() - 5, c.y()}, {c.x() - 1.5, c.y() + 3.5}, {c.x() + 5, c.y() - 4}});
        }
    } else {
        painter.drawEllipse(box);
        if (m_selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(primary);
            painter.drawEllipse(QRectF(box.center() - QPointF(5, 5), QSizeF(10, 10)));
        }
    }
}

// The initial values build on each other: m_choosable reads m_soldOut and the indicator reads
// m_choosable. Members are initialised in the order of their declaration, so the class must
// declare them in this order.
OptionTile::OptionTile(const ModifierOption& option, bool multiple, bool selected, bool disabled, bool wide,
                       int priceWidth, QWidget* parent)
    : QAbstractButton(parent)
    , m_selected(selected)
    , m_soldOut(ModifierSheetState::soldOut(option))
    , m_choosable(!m_soldOut && !disabled)
    , m_indicator(new ChoiceIndicator(multiple, selected, m_choosable))
    , m_name(new ElidedLabel(option.name(), 2)) {
    setObjectName(QStringLiteral("opcion-") + option.id());
    // The text is not painted, since paintEvent is replaced and the name is shown by m_name; the
    // button merely carries it.
    setText(option.name());
    setCheckable(true);
    setChecked(selected);
    // Sibling tiles must not uncheck one another, even in a group of one choice: the checked state
    // comes from setMarks.
    setAutoExclusive(false);
    // A selected tile stays enabled even when sold out or barred, so it can still report the tap
    // that would take it off.
    setEnabled(m_choosable || selected);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(option.name());
    setAccessibleDescription(multiple ? QString() : QStringLiteral("Elige una"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The state lies with the sheet: a click reports the tap and the sheet shows the tile's new marks.
    connect(this, &QAbstractButton::clicked, this, [this] { setChecked(m_selected); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kTilePadding, Space::s, kTilePadding, Space::s);
    row->setSpacing(Space::s + Space::xxs);
    row->addWidget(m_indicator, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(Space::xxs);
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    _styleName();
    column->addWidget(m_name);
    QWidget* trailing = nullptr;
    if (m_soldOut) {
        trailing = toneBadge(QStringLiteral("Agotado"), Tone::danger);
    } else if (const QString price = trailingText(option); !price.isEmpty()) {
        QLabel* priceLabel =
            label(price, TextRole::noteSemi, Tone::muted, QStringLiteral("precio-opcion-") + option.id());
        // Only a wide tile remembers its price label, because there the price shares the row with
        // the name and needs a limit. In a narrow tile the price stands under the name, and
        // setPriceWidth does nothing.
        if (wide) {
            m_price = priceLabel;
            setPriceWidth(priceWidth);
        }
        trailing = priceLabel;
    }
    if (trailing != nullptr) {
        trailing->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (wide) {
        row->addLayout(column, 1);
        if (trailing != nullptr) {
            row->addWidget(trailing, 0, Qt::AlignVCenter | Qt::AlignRight);
        }
    } else {
        if (trailing != nullptr) {
            column->addWidget(trailing, 0, Qt::AlignLeft);
        }
        row->addLayout(column, 1);
    }
}

// Brings the tile to a new state without making it anew. Here disabled means barred by the group,
// and it adds to sold out, which is fixed when the tile is made: a sold-out tile stays not
// choosable even when disabled is false.
void OptionTile::setMarks(bool selected, bool disabled) {
    const bool choosable = !m_soldOut && !disabled;
    if (selected == m_selected && choosable == m_choosable) {
        return;
    }
    // Compared before the members are overwritten; the name's colour depends on choosable alone,
    // so a change of selection needs no new style.
    const bool restyle = choosable != m_choosable;
    m_selected = selected;
    m_choosable = choosable;
    setChecked(selected);
    setEnabled(choosable || selected);
    m_indicator->setMarks(selected, choosable);
    if (restyle) {
        _styleName();
    }
    update();
}

void OptionTile::setPriceWidth(int width) {
    if (m_price != nullptr) {
        // Clamped at zero because a widget's maximum width must not be negative.
        m_price->setMaximumWidth(std::max(0, width));
    }
}

void OptionTile::_styleName() {
    TepaliTheme::setTextStyle(m_name,
                              {textFont(TextRole::bodyStrong),
                               QColor::fromRgba(m_choosable ? TepaliColors::kInk : TepaliColors::kMuted)});
}

QSize OptionTile::sizeHint() const {
    return {170, heightForWidth(170)};
}

QSize OptionTile::minimumSizeHint() const {
    return {0, kTileMinHeight};
}

// Never less than 56, and more when the name or the price needs it. It reads the layout that the
// constructor installs, so the tile cannot be measured before that.
int OptionTile::heightForWidth(int width) const {
    return std::max(kTileMinHeight, layout()->totalHeightForWidth(width));
}

// Paints the whole tile, without the button's own drawing. Selected wins over sold out for the
// fill, so a chosen option still looks chosen.
void OptionTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = m_selected  ? QColor::fromRgba(TepaliColors::kBrandTint)
                        : m_soldOut ? QColor::fromRgba(TepaliColors::kSoftFill)
                                    : QColor::fromRgba(TepaliColors::kSurface);
    const qreal borderWidth = m_selected ? 2 : 1.5;
    const QColor border =
        m_selected ? QColor::fromRgba(TepaliColors::kBrandPurple) : QColor::fromRgba(TepaliColors::kHairline);
    painter.setPen(QPen(border, borderWidth));
    painter.setBrush(fill);
    // A pen is drawn half on each side of its line, so the box is drawn in by half the border, 1
    // for a width of 2 and 0.75 for 1.5, and the stroke stays within the widget.
    const qreal inset = borderWidth / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), Radius::m, Radius::m);
    if (hasFocus()) {
        painter.setPen(QPen(QColor::fromRgba(TepaliColors::kBrandPurple), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), Radius::sm, Radius::sm);
    }
}

// The tiles become children of this widget, which then owns them. At least one tile per row is
// kept, because arrange steps by that number and would not advance with zero.
TileRows::TileRows(QList<QWidget*> tiles, int perRow, int tileWidth, int gap, QWidget* parent)
    : QWidget(parent)
    , m_tiles(std::move(tiles))
    , m_perRow(std::max(1, perRow))
    , m_tileWidth(tileWidth)
    , m_gap(gap) {
    // It places each of its children itself.
    setLaysOutChildren(this);
    for (QWidget* tile : m_tiles) {
        tile->setParent(this);
    }
    setSizePolicy(heightForWidthPolicy());
}

// Measures the rows and, with apply, also places the tiles, so the height reported and the places
// given cannot drift apart. With five tiles, two per row, a gap of 10 and rows 56, 72 and 56 high,
// the tops are 0, 66 and 148 and the result is 204. The last row has no gap after it, and an empty
// list gives 0.
int TileRows::arrange(bool apply) const {
    int top = 0;
    for (qsizetype start = 0; start < m_tiles.size(); start += m_perRow) {
        const qsizetype end = std::min<qsizetype>(start + m_perRow, m_tiles.size());
        int rowHeight = 0;
        for (qsizetype i = start; i < end; ++i) {
            // The tallest tile sets the height of its row, so neighbours end level even when one
            // name takes two lines.
            rowHeight = std::max(rowHeight, m_tiles[i]->heightForWidth(m_tileWidth));
        }
        if (apply) {
            for (qsizetype i = start; i < end; ++i) {
                const int column = static_cast<int>(i - start);
                m_tiles[i]->setGeometry(column * (m_tileWidth + m_gap), top, m_tileWidth, rowHeight);
            }
        }
        top += rowHeight + (end < m_tiles.size() ? m_gap : 0);
    }
    return top;
}

// The tiles are placed at once, because no resize event follows when the new grid leaves this
// widget's own size as it was.
void TileRows::setGrid(int perRow, int tileWidth) {
    m_perRow = std::max(1, perRow);
    m_tileWidth = tileWidth;
    updateGeometry();
    arrange(true);
}

// The width asked about is ignored: the height is that of the grid last set, so a new width must
// first go through setGrid.
int TileRows::heightForWidth(int) const {
    return arrange(false);
}

QSize TileRows::sizeHint() const {
    return {m_perRow * m_tileWidth + (m_perRow - 1) * m_gap, arrange(false)};
}

void TileRows::resizeEvent(QResizeEvent*) {
    arrange(true);
}

std::pair<int, int> ModifierGroupCard::tileGrid(int inner, int minTileWidth) {
    const RowGrid grid = rowGrid(inner, kOptionTileGap, minTileWidth);
    return {grid.perRow, grid.tileWidth};
}

// The head, its badges and the error row must exist before the closing setChoices, which fills
// them. That call also builds the first tiles, so m_tiles is set before the card is ever measured.
ModifierGroupCard::ModifierGroupCard(Modifier modifier, int minTileWidth, QWidget* parent)
    : QFrame(parent)
    , m_modifier(std::move(modifier))
    , m_minTileWidth(minTileWidth)
    , m_head(new QWidget(this))
    , m_rule(label({}, TextRole::noteSemi, Tone::muted))
    , m_errorRow(new QWidget)
    , m_errorText(label({}, TextRole::noteStrong, Tone::danger, {}, {.wrap = true})) {
    // It places each of its children itself.
    setLaysOutChildren(this);
    setObjectName(QStringLiteral("grupo-") + m_modifier.id());
    setSizePolicy(heightForWidthPolicy());

    auto* head = new QVBoxLayout(m_head);
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(Space::xs);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(Space::m);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(Space::xxs);
    auto* title = new ElidedLabel(m_modifier.name(), 2);
    TepaliTheme::setTextStyle(title,
                              {textFont(TextRole::figureXSmall), QColor::fromRgba(TepaliColors::kInk)});
    titles->addWidget(title);
    m_rule->setObjectName(QStringLiteral("regla-") + m_modifier.id());
    titles->addWidget(m_rule);
    titleRow->addLayout(titles, 1);
    // The order matters: _showBadge picks by position, 0 for required, 1 for ready and 2 for
    // optional.
    m_badges = {
        toneBadge(QStringLiteral("Obligatorio"), Tone::warning),
        toneBadge(QStringLiteral("✓ Listo"), Tone::success),
        toneBadge(QStringLiteral("Opcional"), Tone::muted),
    };
    for (QWidget* badge : std::as_const(m_badges)) {
        // An explicit hide keeps a badge from appearing along with the card; from then on
        // _showBadge alone decides.
        badge->hide();
        titleRow->addWidget(badge, 0, Qt::AlignTop);
    }
    head->addLayout(titleRow);
    auto* errorLayout = new QHBoxLayout(m_errorRow);
    errorLayout->setContentsMargins(0, Space::xxs, 0, 0);
    errorLayout->setSpacing(Space::xs + Space::xxs);
    errorLayout->addWidget(new IconView(TepaliIcon::error, 16, QColor::fromRgba(TepaliColors::kDanger)));
    errorLayout->addWidget(m_errorText, 1);
    // The missing-choice line sits over the tiles: its room is kept from the start, so that neither
    // a refused "Agregar" nor the choice that clears it moves the tiles under the finger.
    keepLineRoom(m_errorText);
    keepRoomWhenHidden(m_errorRow);
    m_errorRow->hide();
    head->addWidget(m_errorRow);
    setChoices({}, std::nullopt);
}

// Takes the full list of chosen ids and the current error, not a change to them, so a call without
// an error clears the one shown.
void ModifierGroupCard::setChoices(const QStringList& chosen, const std::optional<QString>& error) {
    m_chosen = chosen;
    const std::optional<int> maximum = ModifierSheetState::effectiveMax(m_modifier);
    const bool atMaximum = _atMaximum();
    // The maximum can be read here because _atMaximum is true only when there is one.
    m_rule->setText(atMaximum ? QStringLiteral("Máximo %1").arg(*maximum)
                              : ModifierSheetState::ruleText(m_modifier));
    _showBadge();
    _showError(error);
    // Before the first layout the tiles take the width of two; a new margin changes the tiles' width.
    buildTiles(m_laidOut ? width() - 2 * kMargin : m_minTileWidth * 2 + kOptionTileGap);
    const QList<ModifierOption>& options = m_modifier.options();
    for (qsizetype i = 0; i < m_optionTiles.size(); ++i) {
        // Tile and option are matched by position, which holds because buildTiles makes the tiles
        // in the order of the options.
        const bool selected = m_chosen.contains(options[i].id());
        // With a maximum of 2 and two of four options chosen, the other two are barred while the
        // chosen ones stay open to a tap.
        m_optionTiles[i]->setMarks(selected, atMaximum && !selected);
    }
    // The rule, the badge and the error row may take another height.
    updateGeometry();
    // Before the first resize the card has no real width to place its parts in; resizeEvent does
    // it then.
    if (m_laidOut) {
        _place();
    }
}

// Only a group of several choices can be full. In a group of one the other tiles stay open after a
// choice, so that another option can still be tapped.
bool ModifierGroupCard::_atMaximum() const {
    const std::optional<int> maximum = ModifierSheetState::effectiveMax(m_modifier);
    return m_modifier.selectionType() == SelectionType::multiple && maximum && m_chosen.size() >= *maximum;
}

void ModifierGroupCard::_showBadge() {
    const int minimum = ModifierSheetState::effectiveMin(m_modifier);
    const qsizetype count = m_chosen.size();
    // With a minimum of 2, one choice gives badge 0 and two give badge 1; with a minimum of 0 it
    // is badge 2 whatever is chosen.
    const qsizetype shown = minimum > 0 && count < minimum ? 0 : minimum > 0 ? 1 : 2;
    for (qsizetype i = 0; i < m_badges.size(); ++i) {
        // The name moves to the badge shown and is cleared on the others, so a search by that name
        // finds the visible one.
        m_badges[i]->setObjectName(i == shown ? QStringLiteral("insignia-") + m_modifier.id() : QString());
        m_badges[i]->setVisible(i == shown);
    }
}

void ModifierGroupCard::_showError(const std::optional<QString>& error) {
    const bool hasError = error.has_value();
    // Only a shown error row answers to its keys, as one made only when needed would.
    m_errorRow->setObjectName(hasError ? QStringLiteral("error-grupo-") + m_modifier.id() : QString());
    m_errorText->setObjectName(hasError ? QStringLiteral("texto-error-grupo-") + m_modifier.id() : QString());
    m_errorText->setText(error.value_or(QString()));
    m_errorRow->setVisible(hasError);
    if (hasError != m_hasError) {
        m_hasError = hasError;
        // The thicker red border is drawn within the margin, which stays: the tiles keep their place.
        update();
    }
}

// Fits the tiles to the inner width and tells whether anything was done. An unchanged width
// returns at once, so setChoices can call it each time without touching the tiles.
bool ModifierGroupCard::buildTiles(int inner) {
    if (inner == m_tilesInner) {
        return false;
    }
    m_tilesInner = inner;
    const auto [perRow, tileWidth] = tileGrid(inner, m_minTileWidth);
    // From 200 on a tile is wide. At 240 its price may take (240 - 56) * 0.45 = 82.8, cut to 82;
    // below 56 the limit is 0.
    const bool wide = tileWidth >= 200;
    const int priceWidth = static_cast<int>(std::max(0, tileWidth - 56) * 0.45);
    // While the shape stays the same the tiles are kept and merely moved, so they also keep their
    // marks and the keyboard focus.
    if (m_tiles != nullptr && wide == m_tilesWide) {
        for (OptionTile* tile : std::as_const(m_optionTiles)) {
            tile->setPriceWidth(priceWidth);
        }
        m_tiles->setGrid(perRow, tileWidth);
        return true;
    }
    // A wide tile puts its price beside its name: the tiles of the other shape are other tiles. The
    // old ones may be inside their own click.
    discardLater(m_tiles);
    m_tilesWide = wide;
    const bool multiple = m_modifier.selectionType() == SelectionType::multiple;
    const bool atMaximum = _atMaximum();
    QList<QWidget*> tiles;
    // These pointers lead to the tiles just discarded, so they are dropped before the new ones are
    // added.
    m_optionTiles.clear();
    for (const ModifierOption& option : m_modifier.options()) {
        // New tiles start with the current marks, because resizeEvent can rebuild them without a
        // setChoices after it.
        const bool selected = m_chosen.contains(option.id());
        auto* tile = new OptionTile(option, multiple, selected, atMaximum && !selected, wide, priceWidth);
        // Slots run in the order they were connected, so the tile has already put back its checked
        // state when optionTapped goes out. The option is captured by copy and does not depend on
        // the loop.
        connect(tile, &QAbstractButton::clicked, this, [this, option] { Q_EMIT optionTapped(option); });
        tiles.append(tile);
        m_optionTiles.append(tile);
    }
    m_tiles = new TileRows(tiles, perRow, tileWidth, kOptionTileGap, this);
    // A child added to a parent already on screen stays hidden until it is shown.
    m_tiles->show();
    return true;
}

// The head is measured for the width asked about, but the rows answer for the grid last built, so
// the result is exact only once buildTiles has run for that width. The margins and the 14 between
// head and tiles must match _place.
int ModifierGroupCard::heightForWidth(int width) const {
    const int inner = width - 2 * kMargin;
    const int headHeight = m_head->layout()->totalHeightForWidth(inner);
    const int tilesHeight = m_tiles->heightForWidth(inner);
    return kMargin + headHeight + 14 + tilesHeight + kMargin;
}

// Asks for room for two tiles of the least width, the same width the tiles are first built for.
QSize ModifierGroupCard::sizeHint() const {
    const int width = 2 * m_minTileWidth + kOptionTileGap + 2 * kMargin;
    return {width, heightForWidth(width)};
}

QSize ModifierGroupCard::minimumSizeHint() const {
    return {0, 0};
}

void ModifierGroupCard::resizeEvent(QResizeEvent*) {
    // From here on setChoices works with the card's real width instead of the assumed two tiles.
    m_laidOut = true;
    if (buildTiles(width() - 2 * kMargin)) {
        // The layout measured the card with the tiles of its former width: more or fewer columns
        // change its height.
        updateGeometry();
    }
    _place();
}

// Runs after each change of size or content, because a longer rule text or error can make the head
// higher and push the tiles down.
void ModifierGroupCard::_place() {
    const int inner = width() - 2 * kMargin;
    const int headHeight = m_head->layout()->totalHeightForWidth(inner);
    m_head->setGeometry(kMargin, kMargin, inner, headHeight);
    m_tiles->setGeometry(kMargin, kMargin + headHeight + 14, inner, m_tiles->heightForWidth(inner));
}

void ModifierGroupCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal borderWidth = m_hasError ? 2 : 1;
    painter.setPen(
        QPen(m_hasError ? QColor::fromRgba(TepaliColors::kDanger) : QColor::fromRgba(TepaliColors::kHairline),
             borderWidth));
    painter.setBrush(QColor::fromRgba(TepaliColors::kSurface));
    // Half the border again, 1 with an error and 0.5 without, keeps the whole stroke inside the
    // card.
    const qreal inset = borderWidth / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), Radius::l, Radius::l);
}

} // namespace tepali
