#include "apps/tepali_pos/sale/options/modifier_group_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "apps/tepali_pos/sale/parts/height_for_width.h"
#include "apps/tepali_pos/sale/options/modifier_sheet_state.h"
#include "apps/tepali_pos/sale/parts/sale_text.h"
#include "apps/tepali_pos/sale/parts/tile_grid.h"
#include "tepali_ui/widgets/badge.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_fonts.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

namespace {

constexpr int kIndicator = 22;
constexpr int kTilePadding = 12;
constexpr int kTileMinHeight = 56;
constexpr int kOptionTileGap = 10;
constexpr QRgb kRequiredAmber = 0xFF92400E;
constexpr QRgb kRequiredAmberFill = 0xFFFEF3C7;
constexpr QRgb kGreenText = 0xFF166534;
constexpr QRgb kGreenFill = 0xFFDCF2E3;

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

void ChoiceIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = tone(TepaliColors::kBrandPurple);
    const QColor border = m_selected  ? primary
                          : m_enabled ? tone(TepaliColors::kMuted)
                                      : tone(TepaliColors::kHairline);
    painter.setPen(QPen(border, 2));
    painter.setBrush(m_multiple && m_selected ? primary : QColor(Qt::white));
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_multiple) {
        painter.drawRoundedRect(box, 6, 6);
        if (m_selected) {
            painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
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

OptionTile::OptionTile(const ModifierOption& option, bool multiple, bool selected, bool disabled, bool wide,
                       int priceWidth, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent)
    , m_selected(selected)
    , m_soldOut(ModifierSheetState::soldOut(option))
    , m_choosable(!m_soldOut && !disabled) {
    setObjectName(QStringLiteral("opcion-") + option.id());
    setText(option.name());
    setCheckable(true);
    setChecked(selected);
    setAutoExclusive(false);
    setEnabled(m_choosable || selected);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(option.name());
    setAccessibleDescription(multiple ? QString() : QStringLiteral("Elige una"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The state lies with the sheet: a click reports the tap and the sheet redraws the tile.
    connect(this, &QAbstractButton::clicked, this, [this, onTap = std::move(onTap)] {
        setChecked(m_selected);
        onTap();
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kTilePadding, 8, kTilePadding, 8);
    row->setSpacing(10);
    row->addWidget(new ChoiceIndicator(multiple, selected, m_choosable), 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* name = new ElidedLabel(option.name(), 2);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont nameFont = saleFont(14, QFont::Bold);
    TepaliTheme::setTextStyle(name,
                              {nameFont, tone(m_choosable ? TepaliColors::kInk : TepaliColors::kMuted)});
    column->addWidget(name);
    QWidget* trailing = nullptr;
    if (m_soldOut) {
        trailing = new TepaliBadge(QStringLiteral("Agotado"), tone(TepaliColors::kDangerTint),
                                   tone(TepaliColors::kDanger));
    } else if (const QString price = trailingText(option); !price.isEmpty()) {
        auto* label = new QLabel(price);
        label->setObjectName(QStringLiteral("precio-opcion-") + option.id());
        TepaliTheme::setTextStyle(label, {saleFont(13, QFont::DemiBold), tone(TepaliColors::kMuted)});
        if (wide) {
            label->setMaximumWidth(std::max(0, priceWidth));
        }
        trailing = label;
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

QSize OptionTile::sizeHint() const {
    return {170, heightForWidth(170)};
}

QSize OptionTile::minimumSizeHint() const {
    return {0, kTileMinHeight};
}

int OptionTile::heightForWidth(int width) const {
    return std::max(kTileMinHeight, layout()->totalHeightForWidth(width));
}

void OptionTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = m_selected  ? tone(TepaliColors::kBrandTint)
                        : m_soldOut ? tone(TepaliColors::kSoftFill)
                                    : Qt::white;
    const qreal borderWidth = m_selected ? 2 : 1.5;
    const QColor border = m_selected ? tone(TepaliColors::kBrandPurple) : tone(TepaliColors::kHairline);
    painter.setPen(QPen(border, borderWidth));
    painter.setBrush(fill);
    const qreal inset = borderWidth / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 12, 12);
    if (hasFocus()) {
        painter.setPen(QPen(tone(TepaliColors::kBrandPurple), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 10, 10);
    }
}

TileRows::TileRows(QList<QWidget*> tiles, int perRow, int tileWidth, int gap, QWidget* parent)
    : QWidget(parent)
    , m_tiles(std::move(tiles))
    , m_perRow(std::max(1, perRow))
    , m_tileWidth(tileWidth)
    , m_gap(gap) {
    for (QWidget* tile : m_tiles) {
        tile->setParent(this);
    }
    setSizePolicy(heightForWidthPolicy());
}

int TileRows::arrange(bool apply) const {
    int top = 0;
    for (qsizetype start = 0; start < m_tiles.size(); start += m_perRow) {
        const qsizetype end = std::min<qsizetype>(start + m_perRow, m_tiles.size());
        int rowHeight = 0;
        for (qsizetype i = start; i < end; ++i) {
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

ModifierGroupCard::ModifierGroupCard(Modifier modifier, QStringList chosen, std::optional<QString> error,
                                     int minTileWidth, std::function<void(const ModifierOption&)> onToggle,
                                     QWidget* parent)
    : QFrame(parent)
    , m_modifier(std::move(modifier))
    , m_chosen(std::move(chosen))
    , m_hasError(error.has_value())
    , m_minTileWidth(minTileWidth)
    , m_onToggle(std::move(onToggle))
    , m_margin(m_hasError ? 15 : 16) {
    setObjectName(QStringLiteral("grupo-") + m_modifier.id());
    setSizePolicy(heightForWidthPolicy());
    const int count = static_cast<int>(m_chosen.size());
    const int minimum = ModifierSheetState::effectiveMin(m_modifier);
    const std::optional<int> maximum = ModifierSheetState::effectiveMax(m_modifier);
    const bool atMaximum =
        m_modifier.selectionType() == SelectionType::multiple && maximum && count >= *maximum;

    m_head = new QWidget(this);
    auto* head = new QVBoxLayout(m_head);
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new ElidedLabel(m_modifier.name(), 2);
    TepaliTheme::setTextStyle(title, {saleFont(17, QFont::ExtraBold), tone(TepaliColors::kInk)});
    titles->addWidget(title);
    auto* rule = new QLabel(atMaximum ? QStringLiteral("Máximo %1").arg(*maximum)
                                      : ModifierSheetState::ruleText(m_modifier));
    rule->setObjectName(QStringLiteral("regla-") + m_modifier.id());
    TepaliTheme::setTextStyle(rule, {saleFont(13, QFont::DemiBold), tone(TepaliColors::kMuted)});
    titles->addWidget(rule);
    titleRow->addLayout(titles, 1);
    TepaliBadge* badge = nullptr;
    if (minimum > 0 && count < minimum) {
        badge =
            new TepaliBadge(QStringLiteral("Obligatorio"), tone(kRequiredAmberFill), tone(kRequiredAmber));
    } else if (minimum > 0) {
        badge = new TepaliBadge(QStringLiteral("✓ Listo"), tone(kGreenFill), tone(kGreenText));
    } else {
        badge = new TepaliBadge(QStringLiteral("Opcional"), tone(TepaliColors::kSoftFill),
                                tone(TepaliColors::kMuted));
    }
    badge->setObjectName(QStringLiteral("insignia-") + m_modifier.id());
    titleRow->addWidget(badge, 0, Qt::AlignTop);
    head->addLayout(titleRow);
    if (error) {
        auto* errorRow = new QWidget;
        errorRow->setObjectName(QStringLiteral("error-grupo-") + m_modifier.id());
        auto* errorLayout = new QHBoxLayout(errorRow);
        errorLayout->setContentsMargins(0, 2, 0, 0);
        errorLayout->setSpacing(6);
        errorLayout->addWidget(new IconView(TepaliIcon::error, 16, tone(TepaliColors::kDanger)));
        auto* text = new QLabel(*error);
        text->setObjectName(QStringLiteral("texto-error-grupo-") + m_modifier.id());
        text->setWordWrap(true);
        TepaliTheme::setTextStyle(text, {saleFont(13, QFont::Bold), tone(TepaliColors::kDanger)});
        errorLayout->addWidget(text, 1);
        head->addWidget(errorRow);
    }
    buildTiles(minTileWidth * 2 + kOptionTileGap);
}

bool ModifierGroupCard::buildTiles(int inner) {
    if (inner == m_tilesInner) {
        return false;
    }
    m_tilesInner = inner;
    delete m_tiles;
    const auto [perRow, tileWidth] = tileGrid(inner, m_minTileWidth);
    const bool wide = tileWidth >= 200;
    const int priceWidth = static_cast<int>(std::max(0, tileWidth - 56) * 0.45);
    const bool multiple = m_modifier.selectionType() == SelectionType::multiple;
    const std::optional<int> maximum = ModifierSheetState::effectiveMax(m_modifier);
    const bool atMaximum = multiple && maximum && m_chosen.size() >= *maximum;
    QList<QWidget*> tiles;
    for (const ModifierOption& option : m_modifier.options()) {
        const bool selected = m_chosen.contains(option.id());
        tiles.append(new OptionTile(option, multiple, selected, atMaximum && !selected, wide, priceWidth,
                                    [this, option] { m_onToggle(option); }));
    }
    m_tiles = new TileRows(tiles, perRow, tileWidth, kOptionTileGap, this);
    m_tiles->show();
    return true;
}

int ModifierGroupCard::heightForWidth(int width) const {
    const int inner = width - 2 * m_margin;
    const int headHeight = m_head->layout()->totalHeightForWidth(inner);
    const int tilesHeight = m_tiles->heightForWidth(inner);
    return m_margin + headHeight + 14 + tilesHeight + m_margin;
}

QSize ModifierGroupCard::sizeHint() const {
    const int width = 2 * m_minTileWidth + kOptionTileGap + 2 * m_margin;
    return {width, heightForWidth(width)};
}

QSize ModifierGroupCard::minimumSizeHint() const {
    return {0, 0};
}

void ModifierGroupCard::resizeEvent(QResizeEvent*) {
    const int inner = width() - 2 * m_margin;
    if (buildTiles(inner)) {
        // The layout measured the card with the tiles of its former width: more or fewer columns
        // change its height.
        updateGeometry();
    }
    const int headHeight = m_head->layout()->totalHeightForWidth(inner);
    m_head->setGeometry(m_margin, m_margin, inner, headHeight);
    m_tiles->setGeometry(m_margin, m_margin + headHeight + 14, inner, m_tiles->heightForWidth(inner));
}

void ModifierGroupCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal borderWidth = m_hasError ? 2 : 1;
    painter.setPen(
        QPen(m_hasError ? tone(TepaliColors::kDanger) : tone(TepaliColors::kHairline), borderWidth));
    painter.setBrush(Qt::white);
    const qreal inset = borderWidth / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 16, 16);
}

} // namespace tepali
