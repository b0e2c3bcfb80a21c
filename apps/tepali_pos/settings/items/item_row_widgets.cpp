/*
 * Shows item rows as widgets that are built once and then refreshed in place through setRow. Each
 * row widget keeps a copy of its ItemRow, and its signals carry that copy, so listeners get the
 * row as last set. Product rows add a thumbnail, a status and an availability switch; option rows
 * have just a name, and both share StockLine for the count and its button. The constructors build
 * the frame and end with setRow, so the first fill and later updates take the same path.
 */
#include "apps/tepali_pos/settings/items/item_row_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/format/name_initial.h"
#include "apps/tepali_pos/common/network_image.h"
#include "apps/tepali_pos/settings/parts/settings_parts.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/widgets/progress_ring.h"
#include "tepali_ui/widgets/rounded_surface.h"
#include "tepali_ui/widgets/tepali_switch.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

namespace {

constexpr int kItemThumb = 52;

/// The initial of a product without a photo: the brand's purple, or the ink at 60 % when the product
/// cannot be sold. No tone has that grey, so the initial takes its colour from its palette.
void paintInitial(QLabel* letter, bool greyed) {
    QColor color = QColor::fromRgba(greyed ? TepaliColors::kInk : TepaliColors::kBrandPurple);
    if (greyed) {
        color.setAlphaF(0.6);
    }
    TepaliTheme::setTextStyle(letter, {textFont(TextRole::figureMedium), color});
}

// Sets the row's key and installs the column with the margins and spacing shared by both kinds of
// row.
QVBoxLayout* itemRowColumn(QWidget* row, const QString& key) {
    row->setObjectName(key);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(Space::m + Space::xxs, Space::s + Space::xxs, Space::m + Space::xxs,
                               Space::s + Space::xxs);
    column->setSpacing(Space::xs + Space::xxs);
    return column;
}

/// The product's photo, its initial on grey while it loads or when it fails, paler when it cannot be sold.
NetworkImage* itemPhoto(const ItemRow& row) {
    auto* photo = new NetworkImage(nameInitial(row.name), Radius::m);
    photo->setFixedSize(kItemThumb, kItemThumb);
    photo->setLetterPixelSize(textFont(TextRole::headlineXSmall).pixelSize());
    photo->setLetterWhileLoading(true);
    return photo;
}

/// The tile of a product without a photo: its initial on grey.
RoundedSurface* itemInitialTile() {
    auto* tile = new RoundedSurface(QColor::fromRgba(TepaliColors::kSoftFill), Radius::m);
    tile->setFixedSize(kItemThumb, kItemThumb);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 0, 0, 0);
    auto* letter = new QLabel;
    letter->setTextFormat(Qt::PlainText);
    letter->setWordWrap(true);
    letter->setAlignment(Qt::AlignCenter);
    // A starting style only: the label has no text yet, and showThumb sets the letter and its
    // final colour right after the tile is created.
    paintInitial(letter, false);
    column->addWidget(letter);
    return tile;
}

} // namespace

// The button exists only for someone who may change the stock, so later code has to test m_change
// before using it.
StockLine::StockLine(const QString& id, bool canChange, QWidget* parent)
    : QWidget(parent)
    , m_count(
          label(QString(), TextRole::bodySemi, Tone::neutral, QStringLiteral("stock-") + id, kSettingsText)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Space::m);
    row->addWidget(m_count);
    if (canChange) {
        m_change = settingsButton(QStringLiteral("Cambiar stock"), QStringLiteral("cambiar-stock-") + id,
                                  ButtonVariant::text, TepaliIcon::inventory);
        connect(m_change, &QPushButton::clicked, this, &StockLine::changeAsked);
        row->addWidget(m_change);
    }
    row->addStretch(1);
}

void StockLine::setStock(qint64 stock, bool saving) {
    m_count->setText(QStringLiteral("Stock: ") + QString::number(stock));
    // 0 and negative counts are shown in the danger tone; 1 and above are neutral.
    setTone(m_count, stock <= 0 ? Tone::danger : Tone::neutral);
    if (m_change) {
        // Hidden while a change is being saved, so that no second one can be asked for from this
        // row meanwhile.
        m_change->setVisible(!saving);
    }
}

ProductItemRow::ProductItemRow(const ItemRow& row, bool canChange, QWidget* parent)
    : ItemRowWidget(parent)
    , m_row(row)
    , m_line(new QHBoxLayout)
    , m_name(new ElidedLabel(row.name, 2))
    , m_status(new QLabel)
    , m_available(new TepaliSwitch)
    , m_saving(new ProgressRing(22))
    , m_stock(new StockLine(row.id, canChange)) {
    QVBoxLayout* column = itemRowColumn(this, row.key);
    m_status->setObjectName(QStringLiteral("precio-") + row.id);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_line->setSpacing(Space::m);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(Space::xxs);
    TepaliTheme::setTextStyle(m_name, {textFont(TextRole::lineStrong), QColor::fromRgba(TepaliColors::kInk)});
    texts->addWidget(m_name);
    texts->addWidget(m_status);
    m_line->addLayout(texts, 1);
    m_saving->setObjectName(QStringLiteral("guardando-") + row.id);
    m_line->addWidget(m_saving);
    m_available->setObjectName(QStringLiteral("disponible-") + row.id);
    m_available->setEnabled(canChange);
    // Reads m_row when the click comes, not when the row was built, so the signal carries the
    // latest data.
    connect(m_available, &TepaliSwitch::clicked, this,
            [this](bool on) { Q_EMIT availabilityChosen(m_row, on); });
    m_line->addWidget(m_available);
    column->addLayout(m_line);
    // Indents the stock line by the thumbnail's width and the gap after it, so the count lines up
    // under the name.
    m_stock->setContentsMargins(kItemThumb + Space::m, 0, 0, 0);
    connect(m_stock, &StockLine::changeAsked, this, [this] { Q_EMIT stockChangeAsked(m_row); });
    column->addWidget(m_stock);
    // Needs the layouts above in place, since it also inserts the thumbnail at the front of
    // m_line.
    setRow(row);
}

void ProductItemRow::setRow(const ItemRow& row) {
    // Stored first, because showThumb reads m_row and not the argument.
    m_row = row;
    const bool soldOut = row.soldOut();
    showThumb();
    m_name->setText(row.name);
    m_status->setText(row.statusText());
    // Through the palette: the status changes its weight, which a font set after the style sheet
    // has polished the label would lose.
    TepaliTheme::setTextStyle(m_status,
                              {textFont(soldOut ? TextRole::noteStrong : TextRole::note),
                               QColor::fromRgba(soldOut ? TepaliColors::kDanger : TepaliColors::kMuted)});
    // The ring and the switch take turns in the same place: during a save only the ring is
    // visible.
    m_saving->setVisible(row.saving);
    m_available->setVisible(!row.saving);
    m_available->setAccessibleName(row.name);
    // The switch follows the product's available flag, while the status text and its colour follow
    // soldOut. A row without a product leaves it off.
    m_available->setChecked(row.product && row.product->available());
    m_stock->setVisible(row.stock.has_value());
    // A missing stock is passed as 0, which is not seen because the line was just hidden.
    m_stock->setStock(row.stock.value_or(0), row.saving);
}

// Creates the thumbnail on the first call and replaces it only when the row gains or loses its
// photo. In other cases the same widget stays and gets a new letter, shade and address, so a plain
// stock change does not rebuild it.
void ProductItemRow::showThumb() {
    const bool greyed = m_row.soldOut();
    if (!m_thumb || m_thumbIsPhoto != m_row.photo.has_value()) {
        QWidget* thumb = m_row.photo ? static_cast<QWidget*>(itemPhoto(m_row)) : itemInitialTile();
        if (m_thumb) {
            // The new widget takes the old one's position in the line, and the old one is deleted
            // once control is back in the event loop.
            m_line->replaceWidget(m_thumb, thumb);
            m_thumb->deleteLater();
        } else {
            m_line->insertWidget(0, thumb);
        }
        m_thumb = thumb;
        m_thumbIsPhoto = m_row.photo.has_value();
    }
    if (auto* photo = qobject_cast<NetworkImage*>(m_thumb)) {
        photo->setLetter(nameInitial(m_row.name));
        photo->setGreyed(greyed);
        photo->setAddress(m_row.photo);
    } else if (auto* letter = m_thumb->findChild<QLabel*>()) {
        // The tile keeps no pointer to its letter, so the label is looked up as its child.
        letter->setText(nameInitial(m_row.name));
        paintInitial(letter, greyed);
    }
}

// Has no switch and no thumbnail: an option's availability shows only through its stock.
OptionItemRow::OptionItemRow(const ItemRow& row, bool canChange, QWidget* parent)
    : ItemRowWidget(parent)
    , m_row(row)
    , m_name(label(QString(), TextRole::lineStrong, Tone::neutral, QStringLiteral("nombre-opcion-") + row.id,
                   kSettingsText))
    , m_stock(new StockLine(row.id, canChange)) {
    QVBoxLayout* column = itemRowColumn(this, row.key);
    column->addWidget(m_name);
    connect(m_stock, &StockLine::changeAsked, this, [this] { Q_EMIT stockChangeAsked(m_row); });
    column->addWidget(m_stock);
    setRow(row);
}

void OptionItemRow::setRow(const ItemRow& row) {
    m_row = row;
    // The status text already holds the name, with the sold-out mark added when none is left, so
    // the danger tone below colours the name too.
    m_name->setText(row.statusText());
    setTone(m_name, row.soldOut() ? Tone::danger : Tone::neutral);
    m_stock->setStock(row.stock.value_or(0), row.saving);
}

} // namespace tepali
