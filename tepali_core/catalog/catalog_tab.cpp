/*
 * Builds and cleans the quick-product tabs, checks the names given to them and turns lists of them
 * into JSON text and back. Stored text runs through decodeList, then fromJson for each element,
 * then normalize for the rules that span the whole list: distinct ids and the tab limit. Names are
 * cleaned by cleanName, product ids by cleanProducts. The constructor and copyWith clean nothing,
 * so a caller that skips those steps keeps whatever it passed in. Edits return new tabs and leave
 * the original as it was.
 */
#include "tepali_core/catalog/catalog_tab.h"

#include <utility>

#include <QHash>
#include <QSet>

namespace tepali {
namespace {

const QString builtInTabName = QStringLiteral("Carta");
const QString fallbackName = QStringLiteral("Pestaña");
const QString suggestedName = QStringLiteral("Rápidos");

QString comparable(const QString& name) {
    // Only the ends and the case are levelled, so " rápidos " matches "Rápidos"; inner white space
    // still counts.
    return name.trimmed().toLower();
}

/// Distinct non-empty ids in order, at most 200.
QStringList cleanProducts(const QStringList& ids) {
    QStringList kept;
    QSet<QString> seen;
    for (const QString& id : ids) {
        // Only kept ids count towards the limit, so empty or repeated ones ahead of a good id do
        // not use up its place.
        if (kept.size() == CatalogTab::maxProducts) {
            break;
        }
        // Ids are compared exactly, without trimming: "p1" and " p1" are two products.
        if (id.isEmpty() || seen.contains(id)) {
            continue;
        }
        seen.insert(id);
        kept.append(id);
    }
    return kept;
}

// For stored or listed tabs, which must show some name; nameProblem refuses a blank name instead.
QString cleanNameOrFallback(const QString& name) {
    const QString cleaned = CatalogTab::cleanName(name);
    return cleaned.isEmpty() ? fallbackName : cleaned;
}

} // namespace

CatalogTab::CatalogTab(QString id, QString name, QStringList products)
    : m_id(std::move(id))
    , m_name(std::move(name))
    , m_products(std::move(products)) {}

QString CatalogTab::cleanName(const QString& text) {
    const QString joined = text.simplified();
    // Counted in code points because a QString holds UTF-16: cutting by its own length could split
    // a surrogate pair and leave half an emoji.
    const QList<uint> codePoints = joined.toUcs4();
    if (codePoints.size() <= maxNameLength) {
        return joined;
    }
    QString cut = QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()), maxNameLength);
    // The cut can fall right after a space: 19 letters, a space and more text give 20 code points
    // ending in that space, and 19 remain.
    while (!cut.isEmpty() && cut.back().isSpace()) {
        cut.chop(1);
    }
    return cut;
}

std::optional<QString> CatalogTab::nameProblem(const QString& name, const QList<CatalogTab>& tabs,
                                               const std::optional<QString>& exceptId) {
    const QString cleaned = cleanName(name);
    if (cleaned.isEmpty()) {
        return QStringLiteral("Escribe un nombre");
    }
    // The cleaned name is compared, so a long text clashes on its first 20 code points, just as it
    // would be stored.
    const QString wanted = comparable(cleaned);
    // Tested before the tabs and regardless of exceptId, so renaming a tab to "Carta" is refused
    // too.
    if (wanted == comparable(builtInTabName)) {
        return QStringLiteral("«Carta» ya existe: elige otro nombre");
    }
    for (const CatalogTab& tab : tabs) {
        // With no exceptId the ids always differ, so every tab is compared. With one, that tab is
        // passed over and may keep its name or change only its case.
        if (tab.id() != exceptId && comparable(tab.name()) == wanted) {
            return QStringLiteral("Ya hay una pestaña «") + tab.name() + QStringLiteral("»");
        }
    }
    return std::nullopt;
}

QString CatalogTab::suggestNameFor(const QList<CatalogTab>& tabs) {
    const QString wanted = comparable(suggestedName);
    for (const CatalogTab& tab : tabs) {
        if (comparable(tab.name()) == wanted) {
            return QString();
        }
    }
    return suggestedName;
}

QList<CatalogTab> CatalogTab::normalize(const QList<CatalogTab>& tabs) {
    QList<CatalogTab> kept;
    QSet<QString> seen;
    for (const CatalogTab& tab : tabs) {
        if (kept.size() == maxTabs) {
            break;
        }
        // The first tab with an id wins. Trimming serves only the blank test, so "t1" and " t1"
        // both stay.
        if (tab.id().trimmed().isEmpty() || seen.contains(tab.id())) {
            continue;
        }
        seen.insert(tab.id());
        kept.append(CatalogTab(tab.id(), cleanNameOrFallback(tab.name()), cleanProducts(tab.products())));
    }
    return kept;
}

CatalogTab CatalogTab::withPicked(const QStringList& pickedIds) const {
    const QSet<QString> picked(pickedIds.cbegin(), pickedIds.cend());
    QStringList products;
    // First pass: walking the tab's own list, not the picked one, is what keeps the old order. Tab
    // p1, p2, p3 with p3, p4, p1 picked gives p1, p3.
    for (const QString& id : m_products) {
        if (picked.contains(id)) {
            products.append(id);
        }
    }
    // Second pass: appends the ids not yet there, here p4, giving p1, p3, p4.
    for (const QString& id : pickedIds) {
        if (!products.contains(id)) {
            products.append(id);
        }
    }
    // Drops an empty picked id and applies the limit; new picks sit at the end, so they are the
    // first to be cut.
    return CatalogTab(m_id, m_name, cleanProducts(products));
}

CatalogTab CatalogTab::copyWith(const QStringList& products, const std::optional<QString>& name) const {
    // The product list is always replaced, while the name is kept unless one is given.
    return CatalogTab(m_id, name.value_or(m_name), products);
}

QList<Product> CatalogTab::productsFrom(const QList<Product>& products) const {
    QHash<QString, qsizetype> indexById;
    for (qsizetype i = 0; i < products.size(); ++i) {
        // Inserting an existing key overwrites it, so the last product with a repeated id is the
        // one found.
        indexById.insert(products[i].id(), i);
    }
    QList<Product> found;
    for (const QString& id : m_products) {
        if (const auto it = indexById.constFind(id); it != indexById.cend()) {
            found.append(products[*it]);
        }
    }
    return found;
}

Json CatalogTab::toJson() const {
    Json json = Json::object();
    json["id"] = m_id;
    json["name"] = m_name;
    // Set before the loop so that a tab without products still writes an empty array instead of
    // lacking the key.
    json["products"] = Json::array();
    for (const QString& id : m_products) {
        json["products"].push_back(id);
    }
    return json;
}

std::optional<CatalogTab> CatalogTab::fromJson(const Json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    const auto idIt = value.find("id");
    if (idIt == value.end() || !idIt->is_string()) {
        return std::nullopt;
    }
    const QString id = QString::fromStdString(idIt->get<std::string>());
    // A blank id rejects the tab, but an accepted one is kept untrimmed.
    if (id.trimmed().isEmpty()) {
        return std::nullopt;
    }
    const auto nameIt = value.find("name");
    const QString name = nameIt != value.end() && nameIt->is_string()
                             ? cleanNameOrFallback(QString::fromStdString(nameIt->get<std::string>()))
                             : fallbackName;
    QStringList products;
    if (const auto productsIt = value.find("products"); productsIt != value.end() && productsIt->is_array()) {
        for (const Json& product : *productsIt) {
            // Elements that are not text are skipped one by one; the rest of the list survives.
            if (product.is_string()) {
                products.append(QString::fromStdString(product.get<std::string>()));
            }
        }
    }
    return CatalogTab(id, name, cleanProducts(products));
}

QString CatalogTab::encodeList(const QList<CatalogTab>& tabs) {
    Json list = Json::array();
    for (const CatalogTab& tab : tabs) {
        list.push_back(tab.toJson());
    }
    return dumpJson(list);
}

QList<CatalogTab> CatalogTab::decodeList(const QString& text) {
    if (text.trimmed().isEmpty()) {
        return {};
    }
    const auto json = parseJson(text);
    if (!json || !json->is_array()) {
        return {};
    }
    QList<CatalogTab> tabs;
    for (const Json& element : *json) {
        if (auto tab = fromJson(element)) {
            tabs.append(std::move(*tab));
        }
    }
    // fromJson sees one tab at a time, so repeated ids and the limit of 12 can only be handled
    // here.
    return normalize(tabs);
}

QString CatalogTab::toString() const {
    return QStringLiteral("CatalogTab(") + m_id + QStringLiteral(", ") + m_name + QStringLiteral(", [") +
           m_products.join(QStringLiteral(", ")) + QStringLiteral("])");
}

size_t qHash(const CatalogTab& tab, size_t seed) noexcept {
    // Hashes the same three members that equality compares, so equal tabs get equal hashes, as
    // QSet and QHash require.
    return qHashMulti(seed, tab.id(), tab.name(), tab.products());
}

} // namespace tepali
