#pragma once

#include <array>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "tepali_core/base/enum_table.h"
#include "tepali_core/base/money.h"

namespace tepali {

/// How many options of a modifier may be chosen: at most one, or several.
enum class SelectionType { single, multiple };

template <> struct EnumTable<SelectionType> {
    static constexpr std::array entries{
        CodedEntry<SelectionType>{SelectionType::single, "single"},
        CodedEntry<SelectionType>{SelectionType::multiple, "multiple"},
    };
};

/// The selection type of a configured modifier: "multiple" is multiple, anything else single.
SelectionType selectionTypeFromCode(const QString& code);

/// A badge shown on a product.
enum class ProductTag { bestSeller, promo };

template <> struct EnumTable<ProductTag> {
    static constexpr std::array entries{
        LabelledEntry<ProductTag>{ProductTag::bestSeller, "mas_vendido", "Más vendido"},
        LabelledEntry<ProductTag>{ProductTag::promo, "promo", "Promo"},
    };
};

/// The tags named by a product's list of codes, in the tags' own order; unknown codes are ignored.
QList<ProductTag> productTagsFromCodes(const QStringList& codes);

/// A group of the catalogue.
class ProductCategory {
public:
    ProductCategory(QString id, QString name, QString color, int sortOrder);

    const QString& id() const { return m_id; }
    const QString& name() const { return m_name; }
    /// The colour as configured in the back office.
    const QString& color() const { return m_color; }
    int sortOrder() const { return m_sortOrder; }

    bool operator==(const ProductCategory&) const = default;

private:
    QString m_id;
    QString m_name;
    QString m_color;
    int m_sortOrder;
};

/// One choice of a modifier ("A punto" in "Término"), with the price it adds to the line.
class ModifierOption {
public:
    ModifierOption(QString id, QString name, Money extraPrice, bool trackStock = false, int stockQty = 0);

    const QString& id() const { return m_id; }
    const QString& name() const { return m_name; }
    Money extraPrice() const { return m_extraPrice; }
    bool trackStock() const { return m_trackStock; }
    int stockQty() const { return m_stockQty; }

    bool operator==(const ModifierOption&) const = default;

private:
    QString m_id;
    QString m_name;
    Money m_extraPrice;
    bool m_trackStock;
    int m_stockQty;
};

/// A group of options of a product ("Término", "Extras") with its choice rules.
class Modifier {
public:
    struct Fields {
        QString id{};
        QString name{};
        /// In the order the options sheet shows them.
        QList<ModifierOption> options{};
        bool required = false;
        SelectionType selectionType = SelectionType::single;
        /// 0 when not set.
        int min = 0;
        /// None means no upper limit.
        std::optional<int> max{};

        bool operator==(const Fields&) const = default;
    };

    explicit Modifier(Fields fields);

    const QString& id() const { return m.id; }
    const QString& name() const { return m.name; }
    const QList<ModifierOption>& options() const { return m.options; }
    bool required() const { return m.required; }
    SelectionType selectionType() const { return m.selectionType; }
    int min() const { return m.min; }
    const std::optional<int>& max() const { return m.max; }

    /// The problem with choosing these options, for showing beside the control; none when acceptable.
    /// Checks repeats, unknown ids, the minimum (at least 1 when required) and the maximum (1 when single).
    std::optional<QString> validate(const QStringList& optionIds) const;

    /// The option with that id; an unknown id raises "Opción desconocida".
    const ModifierOption& option(const QString& optionId) const;

    bool operator==(const Modifier&) const = default;

private:
    Fields m;
};

/// A product of the catalogue as the point of sale sells it.
class Product {
public:
    struct Fields {
        QString id{};
        QString name{};
        QString categoryId{};
        /// Path of the photo in the public storage bucket "carta"; none without a photo.
        std::optional<QString> imagePath{};
        /// Ignored for an open-price product, whose price is typed at each sale.
        Money price{};
        /// In the order the options sheet shows them.
        QList<Modifier> modifiers{};
        QList<ProductTag> tags{};
        /// Offered today.
        bool available = true;
        /// The price is typed when the product is added.
        bool openPrice = false;
        bool trackStock = false;
        /// Units in stock; meaningful only when `trackStock`.
        int stockQty = 0;

        bool operator==(const Fields&) const = default;
    };

    /// The fields `copyWith` can replace; unset ones are kept.
    struct Changes {
        std::optional<bool> available{};
        std::optional<QList<Modifier>> modifiers{};
        std::optional<int> stockQty{};
    };

    explicit Product(Fields fields);

    const Fields& fields() const { return m; }
    const QString& id() const { return m.id; }
    const QString& name() const { return m.name; }
    const QString& categoryId() const { return m.categoryId; }
    const std::optional<QString>& imagePath() const { return m.imagePath; }
    Money price() const { return m.price; }
    const QList<Modifier>& modifiers() const { return m.modifiers; }
    const QList<ProductTag>& tags() const { return m.tags; }
    bool available() const { return m.available; }
    bool openPrice() const { return m.openPrice; }
    bool trackStock() const { return m.trackStock; }
    int stockQty() const { return m.stockQty; }

    /// Available, and in stock when stock is counted.
    bool isSellable() const;
    bool hasModifiers() const { return !m.modifiers.isEmpty(); }
    /// The first option with that id, through the modifiers in order; none when no option has it.
    std::optional<ModifierOption> findOption(const QString& optionId) const;

    Product copyWith(const Changes& changes) const;

    bool operator==(const Product&) const = default;

private:
    Fields m;
};

/// The check of a price typed for an open-price product.
struct OpenPrice {
    /// The highest price that may be typed: S/ 10,000.00.
    static constexpr Money maximum{1'000'000};

    /// The problem with the typed price (none when the text did not parse); none when acceptable.
    static std::optional<QString> validate(const std::optional<Money>& price);
};

} // namespace tepali
