/*
 * Shows one product as a card that can be tapped: photo, badges, name, price and the number of
 * units on the ticket. `setProduct` and `setInTicket` do nothing if nothing changed; otherwise
 * they update the parts, then place them by hand in `placeParts`. The parts lie on `m_content`,
 * which fades when the product cannot be sold, while the card itself paints the border and the
 * ground, which do not fade. The faded look is a kept picture, so a change inside has to end in
 * `forgetFadedPicture`.
 */
#include "apps/tepali_pos/sale/catalog/product_card.h"

#include <utility>

#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "apps/tepali_pos/common/format/name_initial.h"
#include "apps/tepali_pos/common/flow_layout.h"
#include "apps/tepali_pos/sale/parts/discard.h"
#include "apps/tepali_pos/common/network_image.h"
#include "tepali_core/base/enum_table.h"
#include "tepali_ui/widgets/badge.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/widgets/pos_dot.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_tone.h"
#include "tepali_ui/widgets/placed_by_hand.h"

namespace tepali {

namespace {

constexpr int kCardMargin = Space::s;
constexpr int kNameHeight = 36;
constexpr int kPriceHeight = 22;
constexpr int kCounter = 28;

/// The purple counter of the units already on the ticket.
class InTicketCounter : public QLabel {
public:
    InTicketCounter(int count, QWidget* parent)
        : QLabel(QString::number(count), parent) {
        setAlignment(Qt::AlignCenter);
        TepaliTheme::setTextStyle(this,
                                  {textFont(TextRole::noteHeavy), QColor::fromRgba(TepaliColors::kSurface)});
        setMinimumSize(kCounter, kCounter);
        // At least as wide as high, so a short number sits in a circle and a longer one in a pill:
        // text 24 wide gives 36 by 28.
        resize(std::max(kCounter, sizeHint().width() + 12), kCounter);
    }

    // Only the size changes here. The counter is placed by its right edge, so `placeParts` has to
    // follow.
    void setCount(int count) {
        setText(QString::number(count));
        resize(std::max(kCounter, sizeHint().width() + 12), kCounter);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgba(TepaliColors::kSurface), 2));
        painter.setBrush(QColor::fromRgba(TepaliColors::kBrandPurple));
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        // Closed before the label draws its number, as a widget can have only one active painter
        // at a time.
        painter.end();
        QLabel::paintEvent(event);
    }
};

/// Draws the inside of a card that cannot be sold at 60 % opacity, as `QGraphicsOpacityEffect` does,
/// from a picture of it kept until the card says its inside changed: the opacity effect would draw the
/// whole inside again, off screen, on every repaint of the window.
class CardFadeEffect : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;

    void forgetPicture() {
        m_picture = QPixmap();
        update();
    }

protected:
    void draw(QPainter* painter) override {
        // An empty picture means that it has to be taken again. The same call fills `m_offset`, so
        // the two always belong together.
        if (m_picture.isNull()) {
            m_picture = sourcePixmap(Qt::LogicalCoordinates, &m_offset, QGraphicsEffect::NoPad);
        }
        painter->save();
        painter->setOpacity(0.6);
        painter->drawPixmap(m_offset, m_picture);
        painter->restore();
    }

private:
    QPixmap m_picture;
    QPoint m_offset;
};

} // namespace

QString ProductCard::priceText(const Product& product) {
    return product.openPrice() ? QStringLiteral("Precio libre") : product.price().format();
}

// Gives a number only from 1 to `kFewLeft`, and only for a product whose stock is tracked. At 0 it
// gives none: being sold out is told through `isSellable`.
std::optional<int> ProductCard::fewLeft(const Product& product) {
    if (product.trackStock() && product.stockQty() >= 1 && product.stockQty() <= kFewLeft) {
        return product.stockQty();
    }
    return std::nullopt;
}

// Says in one line what the card shows by its colours and badges. A "Pan" at an open price, with
// no low stock and two on the ticket, reads "Pan, Precio libre, 2 en el ticket". Sold out comes
// before few left, and only one of them is said.
QString ProductCard::spokenLabel(const Product& product, int inTicket) {
    QString label = product.name() + QStringLiteral(", ") + priceText(product);
    if (!product.isSellable()) {
        label += QStringLiteral(", agotado");
    } else if (const auto few = fewLeft(product)) {
        label += QStringLiteral(", quedan ") + QString::number(*few);
    }
    if (inTicket >= 1) {
        label += QStringLiteral(", ") + QString::number(inTicket) + QStringLiteral(" en el ticket");
    }
    return label;
}

ProductCard::ProductCard(Product product, ProductCategory category, std::optional<QString> photo,
                         int inTicket, QWidget* parent)
    : QAbstractButton(parent)
    , m_product(std::move(product))
    , m_category(std::move(category))
    , m_photoAddress(std::move(photo))
    , m_inTicket(inTicket) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The card sets its parts where they go.
    setLaysOutChildren(this);
    buildParts();
    setLaysOutChildren(m_content);
    if (m_inTicket >= 1) {
        m_counter = new InTicketCounter(m_inTicket, m_content);
    }
    // Comes after the counter is made, since this call gives it its object name. The parts get
    // their places with the first resize.
    showProduct(nullptr);
}

void ProductCard::setProduct(Product product, ProductCategory category, std::optional<QString> photo) {
    if (product == m_product && category == m_category && photo == m_photoAddress) {
        return;
    }
    // The old product is kept until `showProduct` has compared it with the new one.
    const Product before = std::exchange(m_product, std::move(product));
    m_category = std::move(category);
    m_photoAddress = std::move(photo);
    showProduct(&before);
    placeParts();
    update();
}

void ProductCard::buildParts() {
    // Everything inside lies on one child, so that a product that cannot be sold fades as a whole.
    m_content = new QWidget(this);
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_photo = new NetworkImage(QString(), Radius::sm, m_content);
    // A photo can settle long after the card was filled: its name then depends on whether it
    // loaded, and a faded card must take its picture again.
    connect(m_photo, &NetworkImage::settled, this, &ProductCard::keyPhoto);
    connect(m_photo, &NetworkImage::settled, this, &ProductCard::forgetFadedPicture);
    m_badges = new QWidget(m_content);
    auto* badges = new FlowLayout(Space::xs, m_badges);
    badges->setContentsMargins(0, 0, 0, 0);
    m_name = new ElidedLabel(QString(), 2, m_content);
    m_dot = new PosDot(QColor(), 7, m_content);
    m_price = new ElidedLabel(QString(), 1, m_content);
}

// `before` is the product shown until now, or null the first time, when every style has to be set.
// Texts and names are set each time, while the effect and the text styles change only when what
// they depend on does.
void ProductCard::showProduct(const Product* before) {
    const QString& id = m_product.id();
    const bool sellable = m_product.isSellable();
    setObjectName(QStringLiteral("producto-") + id);
    setAccessibleName(spokenLabel(m_product, m_inTicket));
    const bool fadeChanged = before == nullptr || before->isSellable() != sellable;
    if (fadeChanged) {
        // The widget owns its effect and deletes the old one when another, or none, is set.
        m_content->setGraphicsEffect(sellable ? nullptr : new CardFadeEffect(m_content));
        TepaliTheme::setTextStyle(m_name,
                                  {textFont(TextRole::bodyStrong),
                                   QColor::fromRgba(colorsOf(sellable ? Tone::neutral : Tone::muted).ink)});
    }

    m_photo->setLetter(nameInitial(m_product.name()));
    m_photo->setGreyed(!sellable);
    m_photo->setAddress(m_photoAddress);
    // Called here too, because the id may change while the photo has nothing new to settle.
    keyPhoto();
    showBadges();
    if (m_counter != nullptr) {
        m_counter->setObjectName(QStringLiteral("en-ticket-") + id);
    }

    m_name->setObjectName(QStringLiteral("nombre-") + id);
    m_name->setText(m_product.name());
    m_dot->setColor(sellable ? TepaliColors::category(m_category.color())
                             : QColor::fromRgba(TepaliColors::kHairline));
    m_price->setObjectName(QStringLiteral("precio-") + id);
    m_price->setText(priceText(m_product));
    // When `before` is null, `fadeChanged` is true, so `before` is not read.
    if (fadeChanged || before->openPrice() != m_product.openPrice()) {
        const QFont priceFont = textFont(m_product.openPrice() ? TextRole::noteSemi : TextRole::lineHeavy);
        const bool darkPrice = sellable && !m_product.openPrice();
        TepaliTheme::setTextStyle(
            m_price, {priceFont, QColor::fromRgba(colorsOf(darkPrice ? Tone::neutral : Tone::muted).ink)});
    }
}

void ProductCard::showBadges() {
    struct Shown {
        QString text;
        QString key;
        Tone tone;
    };
    QList<Shown> wanted;
    // A sold-out product shows that badge alone; its tags are left out.
    if (!m_product.isSellable()) {
        wanted.append({QStringLiteral("Agotado"), QString(), Tone::danger});
    } else {
        if (const auto few = fewLeft(m_product)) {
            wanted.append({QStringLiteral("Quedan ") + QString::number(*few),
                           QStringLiteral("quedan-") + m_product.id(), Tone::danger});
        }
        for (const ProductTag tag : m_product.tags()) {
            wanted.append({labelOf(tag), QString(), Tone::neutral});
        }
    }
    QStringList keys;
    for (const Shown& badge : std::as_const(wanted)) {
        // Text and key together tell one badge from another, such as "Quedan 2" and "quedan-" with
        // the id. If the list is the same as last time, the badges stay as they are.
        keys.append(badge.text + u'\n' + badge.key);
    }
    if (keys == m_badgeKeys) {
        return;
    }
    m_badgeKeys = keys;
    // Direct children only: a badge deletes whatever it holds itself, and deleting that here as
    // well would free it twice.
    for (QWidget* old : m_badges->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete old;
    }
    for (const Shown& badge : std::as_const(wanted)) {
        const ToneColors colors = colorsOf(badge.tone);
        auto* shown =
            new TepaliBadge(badge.text, QColor::fromRgba(colors.fill), QColor::fromRgba(colors.ink));
        if (!badge.key.isEmpty()) {
            shown->setObjectName(badge.key);
        }
        m_badges->layout()->addWidget(shown);
        shown->show();
    }
}

// The photo bears its "foto-" name only while it has an address that has not failed, so finding
// that name means more than the letter is expected there.
void ProductCard::keyPhoto() {
    const bool showing = m_photo->address().has_value() && !m_photo->failed();
    m_photo->setObjectName(showing ? QStringLiteral("foto-") + m_product.id() : QString());
}

QSize ProductCard::sizeHint() const {
    return {kMaxWidth, kHeight};
}

void ProductCard::setInTicket(int inTicket) {
    if (inTicket == m_inTicket) {
        return;
    }
    m_inTicket = inTicket;
    setAccessibleName(spokenLabel(m_product, inTicket));
    if (inTicket < 1) {
        // The pointer is cleared at once, so that `placeParts` below gives the counter's room back
        // to the badges.
        discardLater(m_counter);
        m_counter = nullptr;
    } else if (m_counter != nullptr) {
        // The cast holds because `m_counter` is only ever given an `InTicketCounter` or null.
        static_cast<InTicketCounter*>(m_counter)->setCount(inTicket);
    } else {
        m_counter = new InTicketCounter(inTicket, m_content);
        m_counter->setObjectName(QStringLiteral("en-ticket-") + m_product.id());
        m_counter->show();
    }
    placeParts();
    update();
}

void ProductCard::resizeEvent(QResizeEvent*) {
    placeParts();
}

void ProductCard::placeParts() {
    m_content->setGeometry(rect());
    const int inner = width() - 2 * kCardMargin;
    // The photo takes the height that the rest leaves: 8 + 36 + 2 + 22 = 68 for the gaps, the name
    // and the price, besides the two margins. The tops computed below add up the same numbers, so
    // they must change together.
    const int photoHeight = height() - 2 * kCardMargin - 8 - kNameHeight - 2 - kPriceHeight;
    m_photo->setGeometry(kCardMargin, kCardMargin, inner, photoHeight);
    // The counter stands 4 from the photo's right edge, so at 28 wide it leaves the badges a gap
    // of 8 within these 40.
    const int badgeRight = m_counter != nullptr ? 40 : 6;
    const int badgeWidth = std::max(0, inner - 6 - badgeRight);
    // The badges wrap, so their height depends on the width worked out just before.
    m_badges->setGeometry(kCardMargin + 6, kCardMargin + 6, badgeWidth,
                          m_badges->layout()->heightForWidth(badgeWidth));
    if (m_counter != nullptr) {
        m_counter->move(kCardMargin + inner - 4 - m_counter->width(), kCardMargin + 4);
        m_counter->raise();
    }
    const int nameTop = kCardMargin + photoHeight + 8;
    m_name->setGeometry(kCardMargin, nameTop, inner, kNameHeight);
    const int priceTop = nameTop + kNameHeight + 2;
    m_dot->setGeometry(kCardMargin, priceTop + (kPriceHeight - 7) / 2, 7, 7);
    // The price starts after the dot's 7 and a gap of 6.
    m_price->setGeometry(kCardMargin + 13, priceTop, inner - 13, kPriceHeight);
    forgetFadedPicture();
}

void ProductCard::forgetFadedPicture() {
    // A product that can be sold has no effect; the cast then gives null and there is nothing to
    // forget.
    if (auto* fade = dynamic_cast<CardFadeEffect*>(m_content->graphicsEffect())) {
        fade->forgetPicture();
    }
}

void ProductCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor border =
        QColor::fromRgba(m_inTicket >= 1 ? TepaliColors::kSelectedChipBorder : TepaliColors::kHairline);
    painter.setPen(QPen(border, 1));
    painter.setBrush(isDown() ? QColor::fromRgba(TepaliColors::kBrandTint)
                              : QColor::fromRgba(TepaliColors::kSurface));
    // Half a pixel in, the line of 1 falls wholly within the card.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::l, Radius::l);
}

} // namespace tepali
