#include "apps/tepali_pos/settings/items/item_row_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/checkout_parts.h"
#include "apps/tepali_pos/common/format/name_initial.h"
#include "apps/tepali_pos/common/network_image.h"
#include "apps/tepali_pos/settings/parts/settings_parts.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_fonts.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/widgets/progress_ring.h"
#include "tepali_ui/widgets/rounded_surface.h"
#include "tepali_ui/widgets/tepali_switch.h"

namespace tepali {

namespace {

constexpr int kItemThumb = 52;
/// The initial of a product that cannot be sold: the ink at 60 %.
constexpr QRgb kItemGreyedInitial = 0x991C1A22;

void restyleItemText(QLabel* label, int pixelSize, QFont::Weight weight, QRgb color) {
    TepaliTheme::setTextStyle(label, {checkoutFont(pixelSize, weight), QColor::fromRgba(color)});
}

QVBoxLayout* itemRowColumn(QWidget* row, const QString& key) {
    row->setObjectName(key);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(6);
    return column;
}

/// The product's photo, its initial on grey while it loads or when it fails, paler when it cannot be sold.
NetworkImage* itemPhoto(const ItemRow& row) {
    auto* photo = new NetworkImage(nameInitial(row.name), 12);
    photo->setFixedSize(kItemThumb, kItemThumb);
    photo->setLetterPixelSize(20);
    photo->setLetterWhileLoading(true);
    return photo;
}

/// The tile of a product without a photo: its initial on grey.
RoundedSurface* itemInitialTile() {
    auto* tile = new RoundedSurface(QColor::fromRgba(TepaliColors::kSoftFill), 12);
    tile->setFixedSize(kItemThumb, kItemThumb);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 0, 0, 0);
    QLabel* letter = settingsText(QString(), 20, QFont::ExtraBold, TepaliColors::kBrandPurple);
    letter->setAlignment(Qt::AlignCenter);
    column->addWidget(letter);
    return tile;
}

} // namespace

StockLine::StockLine(const QString& id, bool canChange, QWidget* parent)
    : QWidget(parent)
    , m_count(
          settingsText(QString(), 14, QFont::DemiBold, TepaliColors::kInk, QStringLiteral("stock-") + id)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_count);
    if (canChange) {
        m_change = settingsButton(QStringLiteral("Cambiar stock"), QStringLiteral("cambiar-stock-") + id,
                                  ButtonVariant::text, DialogIcon::inventory);
        connect(m_change, &QPushButton::clicked, this, &StockLine::changeAsked);
        row->addWidget(m_change);
    }
    row->addStretch(1);
}

void StockLine::setStock(qint64 stock, bool saving) {
    m_count->setText(QStringLiteral("Stock: ") + QString::number(stock));
    restyleItemText(m_count, 14, QFont::DemiBold, stock <= 0 ? TepaliColors::kDanger : TepaliColors::kInk);
    if (m_change) {
        m_change->setVisible(!saving);
    }
}

ProductItemRow::ProductItemRow(const ItemRow& row, bool canChange, QWidget* parent)
    : ItemRowWidget(parent)
    , m_row(row)
    , m_line(new QHBoxLayout)
    , m_name(new ElidedLabel(row.name, 2))
    , m_status(settingsText(QString(), 13, QFont::Normal, TepaliColors::kMuted,
                            QStringLiteral("precio-") + row.id))
    , m_available(new TepaliSwitch)
    , m_saving(new ProgressRing(22))
    , m_stock(new StockLine(row.id, canChange)) {
    QVBoxLayout* column = itemRowColumn(this, row.key);
    m_line->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QFont nameFont(TepaliFonts::textFamily());
    nameFont.setPixelSize(15);
    nameFont.setWeight(QFont::Bold);
    TepaliTheme::setTextStyle(m_name, {nameFont, QColor::fromRgba(TepaliColors::kInk)});
    texts->addWidget(m_name);
    texts->addWidget(m_status);
    m_line->addLayout(texts, 1);
    m_saving->setObjectName(QStringLiteral("guardando-") + row.id);
    m_line->addWidget(m_saving);
    m_available->setObjectName(QStringLiteral("disponible-") + row.id);
    m_available->setEnabled(canChange);
    connect(m_available, &TepaliSwitch::clicked, this,
            [this](bool on) { Q_EMIT availabilityChosen(m_row, on); });
    m_line->addWidget(m_available);
    column->addLayout(m_line);
    m_stock->setContentsMargins(kItemThumb + 12, 0, 0, 0);
    connect(m_stock, &StockLine::changeAsked, this, [this] { Q_EMIT stockChangeAsked(m_row); });
    column->addWidget(m_stock);
    setRow(row);
}

void ProductItemRow::setRow(const ItemRow& row) {
    m_row = row;
    const bool soldOut = row.soldOut();
    showThumb();
    m_name->setText(row.name);
    m_status->setText(row.statusText());
    restyleItemText(m_status, 13, soldOut ? QFont::Bold : QFont::Normal,
                    soldOut ? TepaliColors::kDanger : TepaliColors::kMuted);
    m_saving->setVisible(row.saving);
    m_available->setVisible(!row.saving);
    m_available->setAccessibleName(row.name);
    m_available->setChecked(row.product && row.product->available());
    m_stock->setVisible(row.stock.has_value());
    m_stock->setStock(row.stock.value_or(0), row.saving);
}

void ProductItemRow::showThumb() {
    const bool greyed = m_row.soldOut();
    if (!m_thumb || m_thumbIsPhoto != m_row.photo.has_value()) {
        QWidget* thumb = m_row.photo ? static_cast<QWidget*>(itemPhoto(m_row)) : itemInitialTile();
        if (m_thumb) {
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
        letter->setText(nameInitial(m_row.name));
        restyleItemText(letter, 20, QFont::ExtraBold,
                        greyed ? kItemGreyedInitial : TepaliColors::kBrandPurple);
    }
}

OptionItemRow::OptionItemRow(const ItemRow& row, bool canChange, QWidget* parent)
    : ItemRowWidget(parent)
    , m_row(row)
    , m_name(settingsText(QString(), 15, QFont::Bold, TepaliColors::kInk,
                          QStringLiteral("nombre-opcion-") + row.id))
    , m_stock(new StockLine(row.id, canChange)) {
    QVBoxLayout* column = itemRowColumn(this, row.key);
    column->addWidget(m_name);
    connect(m_stock, &StockLine::changeAsked, this, [this] { Q_EMIT stockChangeAsked(m_row); });
    column->addWidget(m_stock);
    setRow(row);
}

void OptionItemRow::setRow(const ItemRow& row) {
    m_row = row;
    m_name->setText(row.statusText());
    restyleItemText(m_name, 15, QFont::Bold, row.soldOut() ? TepaliColors::kDanger : TepaliColors::kInk);
    m_stock->setStock(row.stock.value_or(0), row.saving);
}

} // namespace tepali
