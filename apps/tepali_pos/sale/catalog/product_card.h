#pragma once

#include <optional>

#include <QAbstractButton>
#include <QString>

#include "tepali_core/catalog/catalog.h"

namespace tepali {

class NetworkImage;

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
    /// Shows another state of the same product (its stock, availability or category): the tile keeps
    /// its place, key and focus, and draws its inside again.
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
    /// Builds what lies inside the tile for the product, shown over `category` and `photo`.
    void buildParts(const ProductCategory& category, const std::optional<QString>& photo);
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
    QWidget* m_counter = nullptr;
    QWidget* m_name;
    QWidget* m_dot;
    QWidget* m_price;
    QWidget* m_content;
};

} // namespace tepali
