#pragma once

#include <optional>

#include <QAbstractButton>
#include <QString>
#include <QStringList>

#include "tepali_core/catalog/catalog.h"

namespace tepali {

class ElidedLabel;
class NetworkImage;
class PosDot;

/// One tile of the catalogue's grid (key "producto-<id>"): the photo or the initial with the
/// product's badges, how many of it the ticket under edit holds, its name, category colour and
/// price. The whole tile is one tap target (`clicked`), also for a product that cannot be sold now.
class ProductCard : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 164;
    static constexpr int kMaxWidth = 220;
    /// The stock counts from 1 to this one show the "Quedan" badge.
    static constexpr int kFewLeft = 10;

    ProductCard(Product product, ProductCategory category, std::optional<QString> photo, int inTicket,
                QWidget* parent = nullptr);

    const Product& product() const { return m_product; }
    /// Shows another product, or another state of the same one (its stock, availability or category):
    /// the tile keeps its place and focus, takes the product's keys and shows it with the parts it has,
    /// as a tile made for it would, so that a grid whose products change keeps its tiles.
    void setProduct(Product product, ProductCategory category, std::optional<QString> photo);
    /// Shows `inTicket` units on the ticket under edit: the counter and the lilac border from 1.
    void setInTicket(int inTicket);
    /// "Precio libre" for an open price, else the formatted price.
    static QString priceText(const Product& product);
    /// The stock count shown as few left: only when counted and from 1 to 10.
    static std::optional<int> fewLeft(const Product& product);
    /// What a screen reader says for the card.
    static QString spokenLabel(const Product& product, int inTicket);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Builds the parts every tile has, empty.
    void buildParts();
    /// Fills the parts for the product, its category and photo; `before`, the product they showed, spares
    /// what it shared with it.
    void showProduct(const Product* before);
    /// Shows the badges of the product, made anew only when they differ from those shown.
    void showBadges();
    /// Keys the photo while a picture shows: "foto-<id>".
    void keyPhoto();
    /// Lays the photo, badges, counter, name and price out for the card's size.
    void placeParts();
    /// Has the faded inside of a product that cannot be sold drawn again at the next paint.
    void forgetFadedPicture();

    Product m_product;
    ProductCategory m_category;
    std::optional<QString> m_photoAddress;
    int m_inTicket;
    NetworkImage* m_photo;
    QWidget* m_badges;
    /// The text and key of each badge shown.
    QStringList m_badgeKeys;
    QWidget* m_counter = nullptr;
    ElidedLabel* m_name;
    PosDot* m_dot;
    ElidedLabel* m_price;
    QWidget* m_content;
};

} // namespace tepali
