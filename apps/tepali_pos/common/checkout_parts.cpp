/*
 * Builds the small widgets of the checkout: amounts, payment tiles, cash buttons, payment lines
 * and alert cards. What they show is mostly fixed when they are built, so a change of state is
 * shown by building them anew, which the slot widget does by running its builder again. Clicks go
 * out through the callbacks handed in or the buttons' own signals. The tile grid and the wrapping
 * row tell the layout their height for a width and later place their children with the same
 * arithmetic, so measuring and placing must change together.
 */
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
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

namespace {

constexpr int kTileGap = 8;
// Shared by the upright tile's size hint and the grid's height and placement, which must agree for
// the rows to meet their gaps.
constexpr int kMethodTileHeight = 78;

} // namespace

// Only stores the builder; the slot stays empty until the first rebuild().
RebuiltSlot::RebuiltSlot(std::function<QWidget*()> builder, QWidget* parent)
    : QWidget(parent)
    , m_builder(std::move(builder)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

// Replaces the content with what the builder returns now. The builder may return null, which
// leaves the slot empty and hidden, so that it takes no room in its parent's layout.
void RebuiltSlot::rebuild() {
    if (m_content) {
        // A control that goes away keeps no focus: Qt would otherwise hand it to the next field.
        if (QWidget* focused = QApplication::focusWidget(); focused && m_content->isAncestorOf(focused)) {
            focused->clearFocus();
        }
        // Hidden at once because deleteLater leaves the widget alive until control is back in the
        // event loop. The late deletion lets a control inside the old content start a rebuild from
        // its own click handler.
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

QWidget* sectionLabel(const QString& text) {
    QLabel* section = label(text.toUpper(), TextRole::caption, Tone::muted, {}, {.letterSpacing = 1.2});
    section->setContentsMargins(0, Space::m + Space::xxs, 0, Space::xs);
    return section;
}

// Makes a one-line amount that gives up font size instead of being cut. The layout may narrow it
// down to 40 pixels, and each resize picks the largest size that fits, down to 10 pixels.
QLabel* fittingAmount(const QString& text, TextRole role, Tone tone, Qt::Alignment alignment) {
    // Shrinks the figures until they fit the width the label is given.
    class FittingLabel : public QLabel {
    public:
        FittingLabel(const QString& text, const QFont& font)
            : QLabel(text)
            , m_font(font) {
            setTextFormat(Qt::PlainText);
            setFont(font);
            setMinimumWidth(40);
        }

    protected:
        void resizeEvent(QResizeEvent* event) override {
            QLabel::resizeEvent(event);
            // Starts from the full size every time, so the figures grow back when the label gets
            // wider. The font must be sized in pixels: pixelSize() is -1 for a font sized in
            // points, and the loop would then not run.
            QFont fitted = m_font;
            while (fitted.pixelSize() > 10 &&
                   QFontMetrics(fitted).horizontalAdvance(text()) >
                       width() - contentsMargins().left() - contentsMargins().right()) {
                fitted.setPixelSize(fitted.pixelSize() - 1);
            }
            // Setting a font asks for a new layout, so it is done only when the size really
            // changes.
            if (font().pixelSize() != fitted.pixelSize()) {
                setFont(fitted);
            }
        }
        // A plain label would ask for the width of its text, and the layout would then never make
        // it narrow enough for the shrinking to start.
        QSize minimumSizeHint() const override { return {40, QLabel::minimumSizeHint().height()}; }

    private:
        QFont m_font;
    };
    const QFont font = textFont(role);
    auto* fitting = new FittingLabel(text, font);
    setTone(fitting, tone);
    fitting->setAlignment(alignment | Qt::AlignVCenter);
    // Keeps the height of the full-size font, so the row does not get lower as the figures shrink.
    fitting->setMinimumHeight(QFontMetrics(font).height());
    return fitting;
}

QLabel* testBadge() {
    QLabel* badge = label(QStringLiteral("Prueba"), TextRole::caption);
    setTone(badge, Tone::warning, ToneSurface::badge);
    return badge;
}

// The icon is 18 pixels, but the button takes the whole touch target. `onClick` must hold a
// function, since it is called without a check and an empty std::function throws.
QAbstractButton* closeIconButton(const QString& tooltip, std::function<void()> onClick) {
    auto* button = new QToolButton;
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setIcon(iconOf(TepaliIcon::close, 18, QColor::fromRgba(TepaliColors::kMuted)));
    button->setIconSize(QSize(18, 18));
    button->setFixedSize(kTouchTarget, kTouchTarget);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    QObject::connect(button, &QToolButton::clicked, button, [onClick = std::move(onClick)] { onClick(); });
    return button;
}

// Puts a text on the left and its amount on the right. A given tone colours both; without one the
// text is muted and the amount neutral. The remove button, and with it `removeKey`, is used only
// when `onRemove` holds a function.
QWidget* amountLine(const QString& text, const QString& amount, std::optional<Tone> tone,
                    std::function<void()> onRemove, const QString& removeKey) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, Space::xxs, 0, Space::xxs);
    row->setSpacing(Space::s);
    row->addWidget(label(text, TextRole::bodySemi, tone.value_or(Tone::muted)), 1);
    row->addWidget(label(amount, TextRole::lineStrong, tone.value_or(Tone::neutral)));
    if (onRemove) {
        QAbstractButton* remove = closeIconButton(QStringLiteral("Quitar descuento"), std::move(onRemove));
        remove->setObjectName(removeKey);
        row->addWidget(remove);
    }
    return line;
}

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
    // Leaves the switch for the wallet below it. Without a default label, the compiler can warn
    // when a new kind is added and not handled here.
    case PaymentKind::other:
        break;
    }
    return TepaliIcon::wallet;
}

// The selection is taken once, for the border, the colours and the check mark. A click toggles the
// button's checked state but not `m_selected`, so showing another choice takes a new tile.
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
    setFont(textFont(TextRole::bodyStrong));
    if (selected) {
        auto* mark = new PosCheckMark(this);
        mark->setObjectName(QStringLiteral("metodo-elegido"));
        // Lets a click on the mark reach the tile under it.
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    setMinimumSize(rowForm ? QSize(88, 50) : QSize(60, kMethodTileHeight));
}

QSize MethodTile::sizeHint() const {
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
    // The text starts after 14 of margin, 20 of icon and 8 of gap, and 30 stay free at its right:
    // a text 60 wide asks for 132, while one 10 wide comes to 82 and is raised to 88.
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
    // A pen is drawn centred on the outline, so the box is inset by half the border: 1 pixel for
    // the selected border of 2. Without this the outer half would be clipped at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.setPen(
        QPen(QColor::fromRgba(m_selected ? TepaliColors::kBrandPurple : TepaliColors::kHairline), border));
    painter.setBrush(QColor::fromRgba(m_selected ? TepaliColors::kBrandTint : TepaliColors::kSurface));
    painter.drawRoundedRect(box, Radius::control, Radius::control);
    const QColor iconColor = QColor::fromRgba(m_selected ? TepaliColors::kBrandPurple : TepaliColors::kMuted);
    painter.setFont(font());
    painter.setPen(QColor::fromRgba(TepaliColors::kInk));
    const QFontMetrics metrics(font());
    if (m_rowForm) {
        paintIcon(painter, iconOfKind(m_kind), QRectF(14, (height() - 20) / 2.0, 20, 20), iconColor);
        // Starts at 42 and leaves 26 at the right: a tile 132 wide has 64 for its text. A longer
        // name is elided here, whereas the upright form shrinks it.
        const QRect textBox(14 + 20 + 8, 0, width() - 14 - 20 - 8 - 26, height());
        painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                         metrics.elidedText(text(), Qt::ElideRight, textBox.width()));
    } else {
        paintIcon(painter, iconOfKind(m_kind), QRectF((width() - 26) / 2.0, 14, 26, 26), iconColor);
        QFont fitted = font();
        // Steps the font down one pixel at a time until the name fits with 8 pixels at each side,
        // but not below 9.
        while (fitted.pixelSize() > 9 && QFontMetrics(fitted).horizontalAdvance(text()) > width() - 16) {
            fitted.setPixelSize(fitted.pixelSize() - 1);
        }
        painter.setFont(fitted);
        // The icon covers 14 to 40 from the top, so the name starts under it at 44; in a tile 78
        // high it has 28 pixels.
        painter.drawText(QRect(8, 44, width() - 16, height() - 50), Qt::AlignHCenter | Qt::AlignTop, text());
    }
}

void MethodTile::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    // Only a selected tile has a mark. It is kept 7 pixels from the top and right edges whenever
    // the width changes.
    if (auto* mark = findChild<PosCheckMark*>()) {
        mark->move(width() - PosCheckMark::kSize - 7, 7);
    }
}

// Chooses the columns and the tile width for `count` tiles. It finds how many fit, then how many
// rows that takes, then spreads the tiles evenly over those rows. For 440 and 5 tiles, 4 fit, 2
// rows are needed and 3 columns result, giving 3 and 2 tiles and not 4 and 1; each is (440 - 16) /
// 3 = 141 wide.
TileGrid tileGrid(int width, int count) {
    // The added gap makes up for the last tile having none after it: 424 gives 432 / 108 = 4
    // columns and 423 gives 3. At least one column is kept, so a very narrow width never leads to
    // a division by zero.
    const int fit = std::max(1, (width + kTileGap) / 108);
    const int rows = std::max(1, (count + fit - 1) / fit);
    const int columns = std::max(1, (count + rows - 1) / rows);
    // The division drops the remainder, so a few pixels, fewer than the number of columns, may
    // stay free at the right.
    return {columns, (width - (columns - 1) * kTileGap) / columns};
}

MethodTileGrid::MethodTileGrid(QList<MethodTile*> tiles, QWidget* parent)
    : QWidget(parent)
    , m_tiles(std::move(tiles)) {
    for (MethodTile* tile : m_tiles) {
        // The grid becomes the owner of the tiles and places them itself; no layout is involved.
        tile->setParent(this);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts ask heightForWidth() only when the size policy says so.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Uses the same column count as resizeEvent. Five tiles at 440 make 3 columns and 2 rows: 2 * 78 +
// 8 = 164.
int MethodTileGrid::heightForWidth(int width) const {
    const TileGrid grid = tileGrid(width, static_cast<int>(m_tiles.size()));
    const int rows = static_cast<int>((m_tiles.size() + grid.columns - 1) / grid.columns);
    return rows * kMethodTileHeight + (rows - 1) * kTileGap;
}

QSize MethodTileGrid::sizeHint() const {
    // The 440 is only a starting width for the hint; the height follows from the width the grid
    // really gets.
    return {440, heightForWidth(440)};
}

void MethodTileGrid::resizeEvent(QResizeEvent*) {
    const TileGrid grid = tileGrid(width(), static_cast<int>(m_tiles.size()));
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        // Fills row by row: with 3 columns, the tile at index 3 goes to column 0 of row 1, at y =
        // 86.
        const int column = static_cast<int>(i % grid.columns);
        const int row = static_cast<int>(i / grid.columns);
        m_tiles[i]->setGeometry(column * (grid.tileWidth + kTileGap), row * (kMethodTileHeight + kTileGap),
                                grid.tileWidth, kMethodTileHeight);
    }
}

// As with the method tile, the look follows the selection given here and not the checked state, so
// a new choice needs a new button.
QuickCashButton::QuickCashButton(const QString& label, bool selected, QWidget* parent)
    : QAbstractButton(parent)
    , m_selected(selected) {
    setText(label);
    setAccessibleName(label);
    setCheckable(true);
    setChecked(selected);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFont(textFont(TextRole::bodyHeavy));
    setMinimumHeight(50);
    // Buttons in the same row share its spare width, while the height stays at the hint's 50.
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
    painter.drawRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2),
                            Radius::m, Radius::m);
    painter.setPen(QColor::fromRgba(m_selected ? TepaliColors::kBrandPurple : TepaliColors::kInk));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

QAbstractButton* addCustomerButton(bool factura, const QString& key, std::function<void()> onClick) {
    auto* add =
        new QPushButton(factura ? QStringLiteral("Cliente con RUC") : QStringLiteral("Agregar cliente"));
    add->setObjectName(key);
    // In a dialog an auto-default button can be pressed by Enter typed in a field; this one is
    // not.
    add->setAutoDefault(false);
    add->setIcon(iconOf(TepaliIcon::personAdd, 18, QColor::fromRgba(TepaliColors::kBrandPurple)));
    setButtonVariant(add, ButtonVariant::outlined);
    QObject::connect(add, &QPushButton::clicked, add, [onClick = std::move(onClick)] { onClick(); });
    return add;
}

WrapRow::WrapRow(int gap, QWidget* parent)
    : QWidget(parent)
    , m_gap(gap) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The row takes ownership of the child. Changing a widget's parent hides it, so a child added to a
// row already on screen must be shown by the caller.
void WrapRow::add(QWidget* child) {
    child->setParent(this);
    m_children.append(child);
    updateGeometry();
}

// Walks the children from left to right and returns the height used; it moves them only when
// `place` is true, so the measured height and the final places come from one loop. With width 200,
// gap 8 and children of 90 by 30, 90 by 40 and 90 by 30, the second ends at 188 and fits, the
// third would end at 286 and starts a row at y = 48, and the result is 78.
int WrapRow::arrange(int width, bool place) const {
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (QWidget* child : m_children) {
        // A child wider than the row is cut to the row's width instead of running past its edge.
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
    // The sum holds a gap after each child, so one is taken off for the hint. Measuring with the
    // gap still included puts every child on a single row, and the height is that of the tallest.
    // An empty row answers 0 by 0.
    return {std::max(0, width - m_gap), arrange(std::max(1, width), false)};
}

QSize WrapRow::minimumSizeHint() const {
    // Lets a layout make the row narrower than its hint, which is what causes the children to
    // wrap.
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
    // Half the border on each side keeps the whole stroke inside the widget.
    const qreal half = m_borderWidth / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), m_radius, m_radius);
}

// Shows the change to hand back, in the success tone when there is some and neutral otherwise. The
// amount takes all the width left by its caption and shrinks to fit it, so a long figure does not
// push the box wider.
QWidget* changeBox(Money change, bool large) {
    auto* box = new CheckoutBox(TepaliColors::kPage, TepaliColors::kHairline, 1, Radius::control);
    box->setObjectName(QStringLiteral("vuelto"));
    auto* row = new QHBoxLayout(box);
    const int padding = large ? Space::m + Space::xxs : Space::s;
    row->setContentsMargins(Space::l, padding, Space::l, padding);
    row->addWidget(
        label(QStringLiteral("Vuelto"), large ? TextRole::lineHeavy : TextRole::bodyHeavy, Tone::muted));
    row->addWidget(fittingAmount(change.format(), large ? TextRole::totalMedium : TextRole::totalSmall,
                                 change > Money::zero ? Tone::success : Tone::neutral, Qt::AlignRight),
                   1);
    box->setAccessibleName(QStringLiteral("Vuelto ") + change.format());
    return box;
}

QWidget* paymentLine(const Payment& payment, const std::optional<PaymentAlert>& alert,
                     std::function<void()> onRemove, const QString& removeKey) {
    auto* box = new CheckoutBox(TepaliColors::kSurface, TepaliColors::kHairline, 1, Radius::m);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(Space::m + Space::xxs, Space::s, Space::xs + Space::xxs, Space::s);
    auto* column = new QVBoxLayout;
    column->setSpacing(Space::xxs);
    column->addWidget(label(payment.method().name() + QStringLiteral(" · ") + payment.amount().format(),
                            TextRole::lineStrong));
    // The second line appears only when a received amount is known and leaves change: 20 received
    // for 15 shows both figures, an exact payment shows neither.
    if (payment.received() && payment.change() > Money::zero) {
        column->addWidget(label(QStringLiteral("Recibido ") + payment.received()->format() +
                                    QStringLiteral(" · Vuelto ") + payment.change().format(),
                                TextRole::noteMedium, Tone::muted));
    }
    if (alert) {
        // Only the details the alert carries are added before joining, so a missing sender or code
        // leaves no stray separator.
        QStringList parts{QStringLiteral("Con alerta")};
        if (alert->sender()) {
            parts << *alert->sender();
        }
        if (alert->code()) {
            parts << QStringLiteral("código ") + *alert->code();
        }
        column->addWidget(label(parts.join(QStringLiteral(" · ")), TextRole::noteStrong, Tone::success));
    }
    row->addLayout(column, 1);
    QAbstractButton* remove = closeIconButton(QStringLiteral("Quitar pago"), std::move(onRemove));
    remove->setObjectName(removeKey);
    row->addWidget(remove);
    return box;
}

// Builds one alert's card. `action` may be null; otherwise the card's layout makes it a child of
// the card, which then owns it. The age is worked out once from `now`, so it advances only when
// the card is built again.
QWidget* alertCard(const PaymentAlert& alert, const QDateTime& now, QWidget* action, bool highlighted,
                   const std::optional<QString>& header) {
    auto* card = new CheckoutBox(highlighted ? TepaliColors::kSuccessTint : TepaliColors::kSoftFill,
                                 highlighted ? TepaliColors::kSuccessInk : TepaliColors::kHairline,
                                 highlighted ? 1.5 : 1, Radius::m);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(Space::m + Space::xxs, Space::s + Space::xxs, Space::s + Space::xxs,
                            Space::s + Space::xxs);
    auto* column = new QVBoxLayout;
    column->setSpacing(Space::xxs);
    if (header) {
        column->addWidget(label(*header, TextRole::noteStrong, Tone::success));
    }
    auto* amountRow = new QHBoxLayout;
    amountRow->setSpacing(Space::s);
    amountRow->addWidget(label(alert.amount().format(), TextRole::alertAmount));
    if (alert.isTest()) {
        amountRow->addWidget(testBadge());
    }
    amountRow->addStretch(1);
    column->addLayout(amountRow);
    column->addWidget(
        label(alert.sender().value_or(QStringLiteral("Sin nombre")) + QStringLiteral(" · ") + alert.ago(now),
              TextRole::noteMedium, Tone::muted));
    if (alert.code()) {
        column->addWidget(
            label(QStringLiteral("Código de seguridad ") + *alert.code(), TextRole::noteStrong));
    }
    row->addLayout(column, 1);
    if (action) {
        row->addWidget(action, 0, Qt::AlignVCenter);
    }
    return card;
}

} // namespace tepali
