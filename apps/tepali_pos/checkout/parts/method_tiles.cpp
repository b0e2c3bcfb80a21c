#include "apps/tepali_pos/checkout/parts/method_tiles.h"

#include <algorithm>

#include <QPainter>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/wrap_row.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/pos_dot.h"
#include "tepali_ui/widgets/placed_by_hand.h"

namespace tepali {

namespace {

constexpr int kTileGap = 8;
constexpr int kMethodTileHeight = 78;

} // namespace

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

MethodTile::MethodTile(const PaymentMethod& method, bool rowForm, QWidget* parent)
    : QAbstractButton(parent)
    , m_kind(method.kind())
    , m_rowForm(rowForm) {
    // It places each of its children itself.
    setLaysOutChildren(this);
    setObjectName(QStringLiteral("metodo-") + method.code());
    setText(method.name());
    setAccessibleName(method.name());
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFont(textFont(TextRole::bodyStrong));
    setMinimumSize(rowForm ? QSize(88, 50) : QSize(60, kMethodTileHeight));
}

void MethodTile::setSelected(bool selected) {
    setChecked(selected);
    if (selected == this->selected()) {
        return;
    }
    if (selected) {
        m_mark = new PosCheckMark(this);
        m_mark->setObjectName(QStringLiteral("metodo-elegido"));
        m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_mark->move(width() - PosCheckMark::kSize - 7, 7);
        m_mark->show();
    } else {
        delete m_mark;
        m_mark = nullptr;
    }
    update();
}

QSize MethodTile::sizeHint() const {
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
    if (m_rowForm) {
        // Room at the right for the check mark of the selected tile.
        return {std::max(88, 14 + 20 + 8 + textWidth + 30), 50};
    }
    return {std::max(100, textWidth + 24), kMethodTileHeight};
}

void MethodTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool chosen = selected();
    const qreal border = chosen ? 2.0 : 1.0;
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.setPen(
        QPen(QColor::fromRgba(chosen ? TepaliColors::kBrandPurple : TepaliColors::kHairline), border));
    painter.setBrush(QColor::fromRgba(chosen ? TepaliColors::kBrandTint : TepaliColors::kSurface));
    painter.drawRoundedRect(box, Radius::control, Radius::control);
    const QColor iconColor = QColor::fromRgba(chosen ? TepaliColors::kBrandPurple : TepaliColors::kMuted);
    painter.setFont(font());
    painter.setPen(QColor::fromRgba(TepaliColors::kInk));
    const QFontMetrics metrics(font());
    if (m_rowForm) {
        paintIcon(painter, iconOfKind(m_kind), QRectF(14, (height() - 20) / 2.0, 20, 20), iconColor);
        const QRect textBox(14 + 20 + 8, 0, width() - 14 - 20 - 8 - 26, height());
        painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                         metrics.elidedText(text(), Qt::ElideRight, textBox.width()));
    } else {
        paintIcon(painter, iconOfKind(m_kind), QRectF((width() - 26) / 2.0, 14, 26, 26), iconColor);
        QFont fitted = font();
        while (fitted.pixelSize() > 9 && QFontMetrics(fitted).horizontalAdvance(text()) > width() - 16) {
            fitted.setPixelSize(fitted.pixelSize() - 1);
        }
        painter.setFont(fitted);
        painter.drawText(QRect(8, 44, width() - 16, height() - 50), Qt::AlignHCenter | Qt::AlignTop, text());
    }
}

void MethodTile::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    if (m_mark) {
        m_mark->move(width() - PosCheckMark::kSize - 7, 7);
    }
}

TileGrid tileGrid(int width, int count) {
    const int fit = std::max(1, (width + kTileGap) / 108);
    const int rows = std::max(1, (count + fit - 1) / fit);
    const int columns = std::max(1, (count + rows - 1) / rows);
    return {columns, (width - (columns - 1) * kTileGap) / columns};
}

MethodTileGrid::MethodTileGrid(QList<MethodTile*> tiles, QWidget* parent)
    : QWidget(parent)
    , m_tiles(std::move(tiles)) {
    // It places each of its children itself.
    setLaysOutChildren(this);
    for (MethodTile* tile : m_tiles) {
        tile->setParent(this);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int MethodTileGrid::heightForWidth(int width) const {
    const TileGrid grid = tileGrid(width, static_cast<int>(m_tiles.size()));
    const int rows = static_cast<int>((m_tiles.size() + grid.columns - 1) / grid.columns);
    return rows * kMethodTileHeight + (rows - 1) * kTileGap;
}

QSize MethodTileGrid::sizeHint() const {
    return {440, heightForWidth(440)};
}

void MethodTileGrid::resizeEvent(QResizeEvent*) {
    const TileGrid grid = tileGrid(width(), static_cast<int>(m_tiles.size()));
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        const int column = static_cast<int>(i % grid.columns);
        const int row = static_cast<int>(i / grid.columns);
        m_tiles[i]->setGeometry(column * (grid.tileWidth + kTileGap), row * (kMethodTileHeight + kTileGap),
                                grid.tileWidth, kMethodTileHeight);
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
            Q_EMIT methodChosen(m_methods[i]);
        });
        m_tiles.append(tile);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (wide) {
        layout->addWidget(new MethodTileGrid(m_tiles));
        return;
    }
    auto* row = new WrapRow;
    for (MethodTile* tile : m_tiles) {
        row->add(tile);
    }
    layout->addWidget(row);
}

void MethodTiles::showDraft(const PaymentDraft& draft) {
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        m_tiles[i]->setSelected(m_methods[i].code() == draft.method().code());
    }
}

} // namespace tepali
