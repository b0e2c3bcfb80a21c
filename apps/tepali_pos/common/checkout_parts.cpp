#include "apps/tepali_pos/common/checkout_parts.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "tepali_ui/widgets/pos_dot.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_fonts.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

namespace {

constexpr int kTileGap = 8;
constexpr int kMethodTileHeight = 78;

/// Draws `icon` in a 24-unit box scaled to `box`.
void paintCheckoutIcon(QPainter& painter, CheckoutIcon icon, const QRectF& box, const QColor& color) {
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (icon) {
    case CheckoutIcon::banknotes:
        painter.drawRoundedRect(QRectF(2, 6, 20, 12), 2, 2);
        painter.drawEllipse(QPointF(12, 12), 2.6, 2.6);
        painter.drawLine(QPointF(5.5, 9.5), QPointF(5.5, 9.6));
        painter.drawLine(QPointF(18.5, 14.4), QPointF(18.5, 14.5));
        break;
    case CheckoutIcon::phone:
        painter.drawRoundedRect(QRectF(6.5, 2.5, 11, 19), 2.5, 2.5);
        painter.drawLine(QPointF(10.5, 18.5), QPointF(13.5, 18.5));
        break;
    case CheckoutIcon::qrCode:
        painter.drawRect(QRectF(3, 3, 7, 7));
        painter.drawRect(QRectF(14, 3, 7, 7));
        painter.drawRect(QRectF(3, 14, 7, 7));
        painter.drawLine(QPointF(14, 14), QPointF(14, 17));
        painter.drawLine(QPointF(17.5, 17.5), QPointF(21, 17.5));
        painter.drawLine(QPointF(17.5, 21), QPointF(21, 21));
        break;
    case CheckoutIcon::creditCard:
        painter.drawRoundedRect(QRectF(2, 5, 20, 14), 2, 2);
        painter.drawLine(QPointF(2, 10), QPointF(22, 10));
        painter.drawLine(QPointF(6, 15), QPointF(10, 15));
        break;
    case CheckoutIcon::bank:
        painter.drawPolyline(QPolygonF({QPointF(3, 9), QPointF(12, 3.5), QPointF(21, 9), QPointF(3, 9)}));
        for (const qreal x : {6.0, 10.0, 14.0, 18.0}) {
            painter.drawLine(QPointF(x, 11.5), QPointF(x, 17));
        }
        painter.drawLine(QPointF(3, 20.5), QPointF(21, 20.5));
        break;
    case CheckoutIcon::wallet:
        painter.drawRoundedRect(QRectF(3, 6, 18, 14), 2.5, 2.5);
        painter.drawLine(QPointF(5, 6), QPointF(16, 3));
        painter.drawRoundedRect(QRectF(15, 11, 6, 4), 1.5, 1.5);
        break;
    case CheckoutIcon::percent:
        painter.drawLine(QPointF(19, 5), QPointF(5, 19));
        painter.drawEllipse(QPointF(7, 7), 2.5, 2.5);
        painter.drawEllipse(QPointF(17, 17), 2.5, 2.5);
        break;
    case CheckoutIcon::split:
        painter.drawLine(QPointF(12, 21), QPointF(12, 12));
        painter.drawPolyline(QPolygonF({QPointF(4, 4), QPointF(12, 12), QPointF(20, 4)}));
        painter.drawPolyline(QPolygonF({QPointF(4, 9), QPointF(4, 4), QPointF(9, 4)}));
        painter.drawPolyline(QPolygonF({QPointF(15, 4), QPointF(20, 4), QPointF(20, 9)}));
        break;
    case CheckoutIcon::plus:
        painter.drawLine(QPointF(12, 5), QPointF(12, 19));
        painter.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case CheckoutIcon::person:
    case CheckoutIcon::personAdd:
        painter.drawEllipse(QPointF(icon == CheckoutIcon::person ? 12 : 10, 8), 3.8, 3.8);
        painter.drawArc(QRectF(icon == CheckoutIcon::person ? 4 : 2, 14, 16, 14), 0, 180 * 16);
        if (icon == CheckoutIcon::personAdd) {
            painter.drawLine(QPointF(19.5, 6), QPointF(19.5, 12));
            painter.drawLine(QPointF(16.5, 9), QPointF(22.5, 9));
        }
        break;
    case CheckoutIcon::print:
        painter.drawRect(QRectF(7, 3, 10, 5));
        painter.drawRoundedRect(QRectF(3, 8, 18, 9), 2, 2);
        painter.drawRect(QRectF(7, 14, 10, 7));
        break;
    case CheckoutIcon::bell: {
        QPainterPath bell;
        bell.moveTo(5, 17);
        bell.lineTo(6.5, 15);
        bell.lineTo(6.5, 10.5);
        bell.cubicTo(6.5, 6.5, 9, 4, 12, 4);
        bell.cubicTo(15, 4, 17.5, 6.5, 17.5, 10.5);
        bell.lineTo(17.5, 15);
        bell.lineTo(19, 17);
        bell.closeSubpath();
        painter.drawPath(bell);
        painter.drawLine(QPointF(10, 20.5), QPointF(14, 20.5));
        painter.drawArc(QRectF(1.5, 4, 5, 8), 100 * 16, 80 * 16);
        painter.drawArc(QRectF(17.5, 4, 5, 8), 0, 80 * 16);
        break;
    }
    case CheckoutIcon::warning:
        painter.drawPolygon(QPolygonF({QPointF(12, 3), QPointF(22, 20.5), QPointF(2, 20.5)}));
        painter.drawLine(QPointF(12, 9.5), QPointF(12, 14));
        painter.drawLine(QPointF(12, 17.2), QPointF(12, 17.3));
        break;
    case CheckoutIcon::hourglass:
        painter.drawLine(QPointF(6, 3), QPointF(18, 3));
        painter.drawLine(QPointF(6, 21), QPointF(18, 21));
        painter.drawPolyline(QPolygonF({QPointF(7, 3), QPointF(7, 7), QPointF(17, 17), QPointF(17, 21)}));
        painter.drawPolyline(QPolygonF({QPointF(17, 3), QPointF(17, 7), QPointF(7, 17), QPointF(7, 21)}));
        break;
    case CheckoutIcon::check:
        painter.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(10, 17.5), QPointF(19, 7)}));
        break;
    case CheckoutIcon::edit:
        painter.drawPolygon(QPolygonF(
            {QPointF(4, 20), QPointF(5, 15.5), QPointF(16, 4.5), QPointF(19.5, 8), QPointF(8.5, 19)}));
        break;
    case CheckoutIcon::minusCircle:
    case CheckoutIcon::plusCircle:
        painter.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        painter.drawLine(QPointF(7.5, 12), QPointF(16.5, 12));
        if (icon == CheckoutIcon::plusCircle) {
            painter.drawLine(QPointF(12, 7.5), QPointF(12, 16.5));
        }
        break;
    case CheckoutIcon::expand:
        painter.drawPolyline(QPolygonF({QPointF(6, 9), QPointF(12, 15), QPointF(18, 9)}));
        break;
    case CheckoutIcon::collapse:
        painter.drawPolyline(QPolygonF({QPointF(6, 15), QPointF(12, 9), QPointF(18, 15)}));
        break;
    case CheckoutIcon::search:
        painter.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
        painter.drawLine(QPointF(15.5, 15.5), QPointF(20.5, 20.5));
        break;
    }
    painter.restore();
}

class CheckoutIconView : public QWidget {
public:
    CheckoutIconView(CheckoutIcon icon, int size, QRgb color)
        : m_icon(icon)
        , m_color(QColor::fromRgba(color)) {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintCheckoutIcon(painter, m_icon, QRectF(rect()), m_color);
    }

private:
    CheckoutIcon m_icon;
    QColor m_color;
};

} // namespace

RebuiltSlot::RebuiltSlot(std::function<QWidget*()> builder, QWidget* parent)
    : QWidget(parent)
    , m_builder(std::move(builder)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void RebuiltSlot::rebuild() {
    if (m_content) {
        // A control that goes away keeps no focus: Qt would otherwise hand it to the next field.
        if (QWidget* focused = QApplication::focusWidget(); focused && m_content->isAncestorOf(focused)) {
            focused->clearFocus();
        }
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
    m_content = m_builder();
    if (m_content) {
        layout()->addWidget(m_content);
        // Shown now rather than at the layout's next turn, so that what the sheet shows is its state.
        m_content->show();
    }
    setVisible(m_content != nullptr);
}

QFont checkoutFont(int pixelSize, QFont::Weight weight) {
    QFont font(TepaliFonts::textFamily());
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QLabel* checkoutLabel(const QString& text, int pixelSize, QFont::Weight weight, QRgb color) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    TepaliTheme::setTextStyle(label, {checkoutFont(pixelSize, weight), QColor::fromRgba(color)});
    return label;
}

QWidget* sectionLabel(const QString& text) {
    QLabel* label = checkoutLabel(text.toUpper(), 11, QFont::ExtraBold, TepaliColors::kMuted);
    QFont font = label->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    label->setFont(font);
    label->setContentsMargins(0, 14, 0, 4);
    return label;
}

QLabel* fittingAmount(const QString& text, int pixelSize, QRgb color, Qt::Alignment alignment) {
    // Shrinks the figures until they fit the width the label is given.
    class FittingLabel : public QLabel {
    public:
        FittingLabel(const QString& text, int pixelSize, QRgb color)
            : QLabel(text)
            , m_pixelSize(pixelSize) {
            setTextFormat(Qt::PlainText);
            TepaliTheme::setTextStyle(this,
                                      {checkoutFont(pixelSize, QFont::ExtraBold), QColor::fromRgba(color)});
            setMinimumWidth(40);
        }

    protected:
        void resizeEvent(QResizeEvent* event) override {
            QLabel::resizeEvent(event);
            int size = m_pixelSize;
            while (size > 10 && QFontMetrics(checkoutFont(size, QFont::ExtraBold)).horizontalAdvance(text()) >
                                    width() - contentsMargins().left() - contentsMargins().right()) {
                --size;
            }
            if (font().pixelSize() != size) {
                setFont(checkoutFont(size, QFont::ExtraBold));
            }
        }
        QSize minimumSizeHint() const override { return {40, QLabel::minimumSizeHint().height()}; }

    private:
        int m_pixelSize;
    };
    auto* label = new FittingLabel(text, pixelSize, color);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setMinimumHeight(QFontMetrics(checkoutFont(pixelSize, QFont::ExtraBold)).height());
    return label;
}

QAbstractButton* closeIconButton(const QString& tooltip, std::function<void()> onClick) {
    auto* button = new QToolButton;
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setIcon(iconOf(TepaliIcon::close, 18, QColor::fromRgba(TepaliColors::kMuted)));
    button->setIconSize(QSize(18, 18));
    button->setFixedSize(32, 32);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    QObject::connect(button, &QToolButton::clicked, button, [onClick = std::move(onClick)] { onClick(); });
    return button;
}

QWidget* amountLine(const QString& label, const QString& amount, std::optional<QRgb> tone,
                    std::function<void()> onRemove) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(8);
    row->addWidget(checkoutLabel(label, 14, QFont::DemiBold, tone.value_or(TepaliColors::kMuted)), 1);
    row->addWidget(checkoutLabel(amount, 15, QFont::Bold, tone.value_or(TepaliColors::kInk)));
    if (onRemove) {
        row->addWidget(closeIconButton(QStringLiteral("Quitar descuento"), std::move(onRemove)));
    }
    return line;
}

CheckoutIcon iconOfKind(PaymentKind kind) {
    switch (kind) {
    case PaymentKind::cash:
        return CheckoutIcon::banknotes;
    case PaymentKind::yape:
        return CheckoutIcon::phone;
    case PaymentKind::plin:
        return CheckoutIcon::qrCode;
    case PaymentKind::card:
        return CheckoutIcon::creditCard;
    case PaymentKind::transfer:
        return CheckoutIcon::bank;
    case PaymentKind::other:
        break;
    }
    return CheckoutIcon::wallet;
}

QWidget* checkoutIconView(CheckoutIcon icon, int size, QRgb color) {
    return new CheckoutIconView(icon, size, color);
}

QIcon checkoutIcon(CheckoutIcon icon, int size, QRgb color) {
    QPixmap pixmap(size * 2, size * 2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintCheckoutIcon(painter, icon, QRectF(0, 0, size * 2, size * 2), QColor::fromRgba(color));
    painter.end();
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}

MethodTile::MethodTile(const PaymentMethod& method, bool selected, bool rowForm, QWidget* parent)
    : QAbstractButton(parent)
    , m_kind(method.kind())
    , m_selected(selected)
    , m_rowForm(rowForm) {
    setObjectName(QStringLiteral("metodo-") + method.code());
    setText(method.name());
    setAccessibleName(method.name());
    setCheckable(true);
    setChecked(selected);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFont(checkoutFont(14, QFont::Bold));
    if (selected) {
        auto* mark = new PosCheckMark(this);
        mark->setObjectName(QStringLiteral("metodo-elegido"));
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    setMinimumSize(rowForm ? QSize(88, 50) : QSize(60, kMethodTileHeight));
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
    const qreal border = m_selected ? 2.0 : 1.0;
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.setPen(
        QPen(QColor::fromRgba(m_selected ? TepaliColors::kBrandPurple : TepaliColors::kHairline), border));
    painter.setBrush(QColor::fromRgba(m_selected ? TepaliColors::kBrandTint : TepaliColors::kSurface));
    painter.drawRoundedRect(box, 14, 14);
    const QColor iconColor = QColor::fromRgba(m_selected ? TepaliColors::kBrandPurple : TepaliColors::kMuted);
    painter.setFont(font());
    painter.setPen(QColor::fromRgba(TepaliColors::kInk));
    const QFontMetrics metrics(font());
    if (m_rowForm) {
        paintCheckoutIcon(painter, iconOfKind(m_kind), QRectF(14, (height() - 20) / 2.0, 20, 20), iconColor);
        const QRect textBox(14 + 20 + 8, 0, width() - 14 - 20 - 8 - 26, height());
        painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                         metrics.elidedText(text(), Qt::ElideRight, textBox.width()));
    } else {
        paintCheckoutIcon(painter, iconOfKind(m_kind), QRectF((width() - 26) / 2.0, 14, 26, 26), iconColor);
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
    if (auto* mark = findChild<PosCheckMark*>()) {
        mark->move(width() - PosCheckMark::kSize - 7, 7);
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

QuickCashButton::QuickCashButton(const QString& label, bool selected, QWidget* parent)
    : QAbstractButton(parent)
    , m_selected(selected) {
    setText(label);
    setAccessibleName(label);
    setCheckable(true);
    setChecked(selected);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFont(checkoutFont(14, QFont::ExtraBold));
    setMinimumHeight(50);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize QuickCashButton::sizeHint() const {
    return {QFontMetrics(font()).horizontalAdvance(text()) + 16, 50};
}

void QuickCashButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal border = m_selected ? 1.5 : 1.0;
    painter.setPen(
        QPen(QColor::fromRgba(m_selected ? TepaliColors::kBrandPurple : TepaliColors::kHairline), border));
    painter.setBrush(QColor::fromRgba(m_selected ? TepaliColors::kBrandTint : TepaliColors::kSurface));
    painter.drawRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), 12,
                            12);
    painter.setPen(QColor::fromRgba(m_selected ? TepaliColors::kBrandPurple : TepaliColors::kInk));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

QAbstractButton* addCustomerButton(bool factura, const QString& key, std::function<void()> onClick) {
    auto* add =
        new QPushButton(factura ? QStringLiteral("Cliente con RUC") : QStringLiteral("Agregar cliente"));
    add->setObjectName(key);
    add->setAutoDefault(false);
    add->setIcon(checkoutIcon(CheckoutIcon::personAdd, 18, TepaliColors::kBrandPurple));
    setButtonVariant(add, ButtonVariant::outlined);
    QObject::connect(add, &QPushButton::clicked, add, [onClick = std::move(onClick)] { onClick(); });
    return add;
}

QWidget* customerBox(const CustomerSnapshot& customer, std::function<void()> onEdit,
                     std::function<void()> onRemove) {
    auto* box = new CheckoutBox(TepaliColors::kSurface, TepaliColors::kHairline, 1, 12);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 6, 8);
    row->addWidget(checkoutIconView(CheckoutIcon::person, 20, TepaliColors::kMuted));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    QLabel* name = checkoutLabel(customer.name(), 14, QFont::Bold, TepaliColors::kInk);
    name->setWordWrap(true);
    texts->addWidget(name);
    QString detail = customer.documentLabel();
    if (customer.address()) {
        detail += QStringLiteral(" · ") + *customer.address();
    }
    QLabel* detailLabel = checkoutLabel(detail, 12, QFont::Medium, TepaliColors::kMuted);
    detailLabel->setWordWrap(true);
    texts->addWidget(detailLabel);
    row->addLayout(texts, 1);
    auto* edit = new QToolButton;
    edit->setObjectName(QStringLiteral("cambiar-cliente"));
    edit->setToolTip(QStringLiteral("Cambiar cliente"));
    edit->setAccessibleName(QStringLiteral("Cambiar cliente"));
    edit->setIcon(checkoutIcon(CheckoutIcon::edit, 18, TepaliColors::kMuted));
    edit->setIconSize(QSize(18, 18));
    edit->setFixedSize(32, 32);
    edit->setAutoRaise(true);
    QObject::connect(edit, &QToolButton::clicked, edit, [onEdit = std::move(onEdit)] { onEdit(); });
    row->addWidget(edit);
    QAbstractButton* remove = closeIconButton(QStringLiteral("Quitar cliente"), std::move(onRemove));
    remove->setObjectName(QStringLiteral("quitar-cliente"));
    row->addWidget(remove);
    return box;
}

WrapRow::WrapRow(int gap, QWidget* parent)
    : QWidget(parent)
    , m_gap(gap) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrapRow::add(QWidget* child) {
    child->setParent(this);
    m_children.append(child);
    updateGeometry();
}

int WrapRow::arrange(int width, bool place) const {
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (QWidget* child : m_children) {
        const QSize size = child->sizeHint().boundedTo(QSize(width, QWIDGETSIZE_MAX));
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += rowHeight + m_gap;
            rowHeight = 0;
        }
        if (place) {
            child->setGeometry(x, y, size.width(), size.height());
        }
        x += size.width() + m_gap;
        rowHeight = std::max(rowHeight, size.height());
    }
    return y + rowHeight;
}

int WrapRow::heightForWidth(int width) const {
    return arrange(width, false);
}

QSize WrapRow::sizeHint() const {
    int width = 0;
    for (QWidget* child : m_children) {
        width += child->sizeHint().width() + m_gap;
    }
    return {std::max(0, width - m_gap), arrange(std::max(1, width), false)};
}

QSize WrapRow::minimumSizeHint() const {
    return {0, 0};
}

void WrapRow::resizeEvent(QResizeEvent*) {
    arrange(width(), true);
}

CheckoutBox::CheckoutBox(QRgb fill, QRgb border, qreal borderWidth, int radius, QWidget* parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_border(border)
    , m_borderWidth(borderWidth)
    , m_radius(radius) {}

void CheckoutBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(m_border), m_borderWidth));
    painter.setBrush(QColor::fromRgba(m_fill));
    const qreal half = m_borderWidth / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), m_radius, m_radius);
}

QWidget* changeBox(Money change, bool large) {
    auto* box = new CheckoutBox(TepaliColors::kPage, TepaliColors::kHairline, 1, 14);
    box->setObjectName(QStringLiteral("vuelto"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(16, large ? 14 : 8, 16, large ? 14 : 8);
    row->addWidget(
        checkoutLabel(QStringLiteral("Vuelto"), large ? 15 : 14, QFont::ExtraBold, TepaliColors::kMuted));
    row->addWidget(fittingAmount(change.format(), large ? 34 : 28,
                                 change > Money::zero ? kCheckoutGreen : TepaliColors::kInk, Qt::AlignRight),
                   1);
    box->setAccessibleName(QStringLiteral("Vuelto ") + change.format());
    return box;
}

QWidget* paymentLine(const Payment& payment, const std::optional<PaymentAlert>& alert,
                     std::function<void()> onRemove) {
    auto* box = new CheckoutBox(TepaliColors::kSurface, TepaliColors::kHairline, 1, 12);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 8, 6, 8);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(
        checkoutLabel(payment.method().name() + QStringLiteral(" · ") + payment.amount().format(), 15,
                      QFont::Bold, TepaliColors::kInk));
    if (payment.received() && payment.change() > Money::zero) {
        column->addWidget(checkoutLabel(QStringLiteral("Recibido ") + payment.received()->format() +
                                            QStringLiteral(" · Vuelto ") + payment.change().format(),
                                        13, QFont::Medium, TepaliColors::kMuted));
    }
    if (alert) {
        QStringList parts{QStringLiteral("Con alerta")};
        if (alert->sender()) {
            parts << *alert->sender();
        }
        if (alert->code()) {
            parts << QStringLiteral("código ") + *alert->code();
        }
        column->addWidget(checkoutLabel(parts.join(QStringLiteral(" · ")), 13, QFont::Bold, kCheckoutGreen));
    }
    row->addLayout(column, 1);
    row->addWidget(closeIconButton(QStringLiteral("Quitar pago"), std::move(onRemove)));
    return box;
}

QWidget* alertCard(const PaymentAlert& alert, const QDateTime& now, QWidget* action, bool highlighted,
                   const std::optional<QString>& header) {
    auto* card =
        new CheckoutBox(highlighted ? kCheckoutGreenFill : TepaliColors::kSoftFill,
                        highlighted ? kCheckoutGreen : TepaliColors::kHairline, highlighted ? 1.5 : 1, 12);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 10, 10, 10);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    if (header) {
        column->addWidget(checkoutLabel(*header, 13, QFont::Bold, kCheckoutGreen));
    }
    auto* amountRow = new QHBoxLayout;
    amountRow->setSpacing(8);
    amountRow->addWidget(checkoutLabel(alert.amount().format(), 18, QFont::Bold, TepaliColors::kInk));
    if (alert.isTest()) {
        auto* badge = checkoutLabel(QStringLiteral("Prueba"), 11, QFont::ExtraBold, kCheckoutAmber);
        badge->setStyleSheet(QStringLiteral("background:#FEF3C7;border-radius:8px;padding:1px 8px;"));
        amountRow->addWidget(badge);
    }
    amountRow->addStretch(1);
    column->addLayout(amountRow);
    column->addWidget(checkoutLabel(alert.sender().value_or(QStringLiteral("Sin nombre")) +
                                        QStringLiteral(" · ") + alert.ago(now),
                                    13, QFont::Medium, TepaliColors::kMuted));
    if (alert.code()) {
        column->addWidget(checkoutLabel(QStringLiteral("Código de seguridad ") + *alert.code(), 13,
                                        QFont::Bold, TepaliColors::kInk));
    }
    row->addLayout(column, 1);
    if (action) {
        row->addWidget(action, 0, Qt::AlignVCenter);
    }
    return card;
}

} // namespace tepali
