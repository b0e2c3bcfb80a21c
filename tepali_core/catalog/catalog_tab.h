#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>

#include "tepali_core/catalog/catalog.h"
#include "tepali_core/base/json.h"

namespace tepali {

/// A quick-product tab of the sale screen: a named, ordered short list of products that a device's
/// staff keep for themselves beside the full catalogue ("Carta"). Kept per device, never sent.
class CatalogTab {
public:
    static constexpr int maxTabs = 12;
    static constexpr int maxNameLength = 20;
    static constexpr int maxProducts = 200;

    /// Takes the values as given; `normalize` cleans a whole list.
    CatalogTab(QString id, QString name, QStringList products);

    const QString& id() const { return m_id; }
    const QString& name() const { return m_name; }
    const QStringList& products() const { return m_products; }

    /// White space runs made one space, trimmed, cut to 20 code points.
    static QString cleanName(const QString& text);

    /// The problem with naming a tab so, for showing beside the name field; none when acceptable.
    /// `exceptId` is the tab being renamed.
    static std::optional<QString> nameProblem(const QString& name, const QList<CatalogTab>& tabs,
                                              const std::optional<QString>& exceptId = std::nullopt);

    /// "Rápidos" while no tab has that name; else empty, and the worker types one.
    static QString suggestNameFor(const QList<CatalogTab>& tabs);

    /// At most 12 tabs with distinct non-blank ids, cleaned names ("Pestaña" when blank) and at most
    /// 200 distinct non-empty product ids each.
    static QList<CatalogTab> normalize(const QList<CatalogTab>& tabs);

    /// The products the picker left checked keep their place; newly picked ones go to the end.
    CatalogTab withPicked(const QStringList& pickedIds) const;
    CatalogTab copyWith(const QStringList& products, const std::optional<QString>& name = std::nullopt) const;

    /// The catalogue products of this tab, in its order; ids missing from the catalogue are left out
    /// (the tab keeps them).
    QList<Product> productsFrom(const QList<Product>& products) const;

    /// A copy of `list` with the element at `oldIndex` moved to `newIndex` (clamped); unchanged when
    /// `oldIndex` is outside the list.
    template <typename T>
    static QList<T> reordered(const QList<T>& list, qsizetype oldIndex, qsizetype newIndex) {
        QList<T> copy = list;
        if (oldIndex < 0 || oldIndex >= copy.size()) {
            return copy;
        }
        T moved = copy.takeAt(oldIndex);
        copy.insert(std::clamp<qsizetype>(newIndex, 0, copy.size()), std::move(moved));
        return copy;
    }

    /// {"id", "name", "products"}.
    Json toJson() const;
    /// None unless an object with a non-blank text "id"; the rest is read leniently and cleaned.
    static std::optional<CatalogTab> fromJson(const Json& value);

    /// The JSON text of the tabs as given, as the device setting "catalog_tabs" holds it.
    static QString encodeList(const QList<CatalogTab>& tabs);
    /// The tabs of the stored text, normalised; no tabs for blank, invalid or non-list text.
    static QList<CatalogTab> decodeList(const QString& text);

    /// "CatalogTab(id, name, [p1, p2])".
    QString toString() const;

    bool operator==(const CatalogTab&) const = default;

private:
    QString m_id;
    QString m_name;
    QStringList m_products;
};

size_t qHash(const CatalogTab& tab, size_t seed = 0) noexcept;

} // namespace tepali
