/*
 * Tests the quick-product tabs: cleaning and refusing names, normalising lists, picking,
 * reordering, looking products up in a catalogue and storing as JSON. Most tests build tabs with
 * the two small helpers and compare whole tabs or id lists, so order matters in nearly all
 * expectations. Rules with many inputs are written as tables, whose failure message prints the
 * input text.
 */
#include "tepali_core/catalog/catalog_tab.h"

#include <QSet>

#include <gtest/gtest.h>

namespace tepali {
namespace {

// Goes straight to the constructor, which cleans nothing, so tests can build untidy tabs as well
// as expected results.
CatalogTab tab(const char* id, const char* name, QStringList products = {}) {
    return CatalogTab(QString::fromUtf8(id), QString::fromUtf8(name), std::move(products));
}

QStringList ids(std::initializer_list<const char*> list) {
    QStringList result;
    for (const char* id : list) {
        result.append(QString::fromUtf8(id));
    }
    return result;
}

// The 25 letters are cut to 20. In the third case the twentieth character is the space, so 19
// letters remain. Each emoji takes two UTF-16 units, so a cut by QString length would leave 10 of
// them instead of 20.
TEST(CatalogTabTest, CleansNames) {
    const struct {
        const char* text;
        const char* cleaned;
    } cases[] = {
        {"  Bebidas    frías ", "Bebidas frías"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST"},
        {"ABCDEFGHIJKLMNOPQRS TUVW", "ABCDEFGHIJKLMNOPQRS"},
        {"\tPostres\n", "Postres"},
        {"   ", ""},
        {"🍺🍺🍺🍺🍺🍺🍺🍺🍺🍺🍺🍺🍺🍺🍺🍺🍺🍺🍺🍺🍺🍺", "🍺🍺🍺🍺🍺🍺🍺🍺🍺🍺🍺🍺🍺🍺🍺🍺🍺🍺🍺🍺"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CatalogTab::cleanName(QString::fromUtf8(c.text)), QString::fromUtf8(c.cleaned)) << c.text;
    }
}

TEST(CatalogTabTest, NameProblems) {
    // The second name is in capitals so that the cases below show both the match regardless of
    // case and the message quoting the tab's own spelling.
    const QList<CatalogTab> tabs{tab("t1", "Rápidos"), tab("t2", "BEBIDAS")};
    const struct {
        const char* name;
        std::optional<QString> exceptId;
        std::optional<QString> problem;
    } cases[] = {
        {"   ", std::nullopt, QStringLiteral("Escribe un nombre")},
        {" carta ", std::nullopt, QStringLiteral("«Carta» ya existe: elige otro nombre")},
        {"CARTA", QStringLiteral("t1"), QStringLiteral("«Carta» ya existe: elige otro nombre")},
        {"bebidas", std::nullopt, QStringLiteral("Ya hay una pestaña «BEBIDAS»")},
        {"bebidas", QStringLiteral("t1"), QStringLiteral("Ya hay una pestaña «BEBIDAS»")},
        {"Bebidas", QStringLiteral("t2"), std::nullopt},
        {"Rápidos", QStringLiteral("t1"), std::nullopt},
        {"Postres", std::nullopt, std::nullopt},
    };
    // The rows cover exceptId both ways: "bebidas" is refused while renaming t1, since t2 holds
    // it, but accepted while renaming t2 itself. "CARTA" is refused even with an exception.
    for (const auto& c : cases) {
        EXPECT_EQ(CatalogTab::nameProblem(QString::fromUtf8(c.name), tabs, c.exceptId), c.problem) << c.name;
    }
}

TEST(CatalogTabTest, SuggestsRapidosOnlyOnce) {
    EXPECT_EQ(CatalogTab::suggestNameFor({}), QStringLiteral("Rápidos"));
    EXPECT_EQ(CatalogTab::suggestNameFor({tab("t1", "Bebidas")}), QStringLiteral("Rápidos"));
    // Padding and lower case still count as the name being taken.
    EXPECT_EQ(CatalogTab::suggestNameFor({tab("t1", " rápidos ")}), QString());
}

TEST(CatalogTabTest, NormalizeKeepsTwelveDistinctCleanTabs) {
    // Ids run from t0 to t13, so the twelve that are kept end at t11.
    QList<CatalogTab> many;
    for (int i = 0; i < 14; ++i) {
        many.append(CatalogTab(QStringLiteral("t%1").arg(i), QStringLiteral("Tab %1").arg(i), {}));
    }
    const QList<CatalogTab> twelve = CatalogTab::normalize(many);
    ASSERT_EQ(twelve.size(), 12);
    EXPECT_EQ(twelve.back().id(), QStringLiteral("t11"));

    // The second "t1" falls as a repeat and the blank id is dropped. " t1" stays because ids are
    // compared untrimmed. A blank name becomes "Pestaña".
    const QList<CatalogTab> cleaned = CatalogTab::normalize({
        tab("t1", "   ", ids({"p1", "", "p2", "p1"})),
        tab("t1", "Otra"),
        tab("  ", "Sin id"),
        tab(" t1", "  Con   espacios "),
    });
    ASSERT_EQ(cleaned.size(), 2);
    EXPECT_EQ(cleaned[0], tab("t1", "Pestaña", ids({"p1", "p2"})));
    EXPECT_EQ(cleaned[1], tab(" t1", "Con espacios"));

    // 230 distinct ids against a limit of 200: p0 to p199 must remain, in order.
    QStringList products;
    for (int i = 0; i < 230; ++i) {
        products.append(QStringLiteral("p%1").arg(i));
    }
    EXPECT_EQ(CatalogTab::normalize({CatalogTab(QStringLiteral("t"), QStringLiteral("T"), products)})
                  .front()
                  .products(),
              products.mid(0, 200));
}

TEST(CatalogTabTest, PickingKeepsPlacesAndAppendsNewOnes) {
    // p2 was unchecked and goes; p1 and p3 keep the tab's order although p3 was picked first. The
    // second p4 and the empty id vanish.
    const CatalogTab picked =
        tab("t1", "Rápidos", ids({"p1", "p2", "p3"})).withPicked(ids({"p3", "p4", "p1", "p4", ""}));
    EXPECT_EQ(picked.products(), ids({"p1", "p3", "p4"}));
    EXPECT_EQ(picked.name(), QStringLiteral("Rápidos"));
    const CatalogTab renamed = picked.copyWith(ids({"p9"}), QStringLiteral("Otra"));
    EXPECT_EQ(renamed, tab("t1", "Otra", ids({"p9"})));
    // Without a name argument, copyWith keeps the current one.
    EXPECT_EQ(picked.copyWith(ids({"p9"})).name(), QStringLiteral("Rápidos"));
}

TEST(CatalogTabTest, ProductsComeFromTheCatalogueInTheTabsOrder) {
    const auto product = [](const char* id, const char* name) {
        return Product({.id = QString::fromUtf8(id), .name = QString::fromUtf8(name)});
    };
    // "p1" appears twice on purpose: the later entry, "Ceviche nuevo", must be the one shown.
    const QList<Product> catalogue{product("p1", "Ceviche"), product("p2", "Chicha"),
                                   product("p1", "Ceviche nuevo")};
    // "borrado" is not in the catalogue and is left out, so two products come back for three ids.
    const QList<Product> shown = tab("t1", "Rápidos", ids({"p2", "borrado", "p1"})).productsFrom(catalogue);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].name(), QStringLiteral("Chicha"));
    EXPECT_EQ(shown[1].name(), QStringLiteral("Ceviche nuevo"));
}

TEST(CatalogTabTest, ReorderMovesOneElementWithClamping) {
    const QStringList abc = ids({"a", "b", "c"});
    // The target is clamped after the element is taken out: with b and c left, 5 becomes 2, the
    // end.
    EXPECT_EQ(CatalogTab::reordered(abc, 0, 5), ids({"b", "c", "a"}));
    EXPECT_EQ(CatalogTab::reordered(abc, 2, -3), ids({"c", "a", "b"}));
    EXPECT_EQ(CatalogTab::reordered(abc, 1, 1), abc);
    // A source index outside the list changes nothing; unlike the target, it is not clamped.
    EXPECT_EQ(CatalogTab::reordered(abc, 7, 0), abc);
    EXPECT_EQ(CatalogTab::reordered(abc, -1, 0), abc);
}

TEST(CatalogTabTest, StoredListKeepsKeyOrderAndReadsBack) {
    const QList<CatalogTab> tabs{tab("t1", "Rápidos", ids({"p1", "p2"})), tab("t2", "Bebidas")};
    const QString text = CatalogTab::encodeList(tabs);
    EXPECT_EQ(text, QStringLiteral(R"([{"id":"t1","name":"Rápidos","products":["p1","p2"]},)"
                                   R"({"id":"t2","name":"Bebidas","products":[]}])"));
    // Equality holds because these tabs are already normalised; decodeList would alter untidy
    // ones.
    EXPECT_EQ(CatalogTab::decodeList(text), tabs);
}

// Unreadable text or a non-list gives no tabs, while inside a list only the bad elements are lost.
// The tab t2 survives a numeric name and a "products" that is plain text, getting the fallback
// name and no products.
TEST(CatalogTabTest, DecodingSkipsWhatDoesNotRead) {
    const struct {
        const char* text;
        QList<CatalogTab> tabs;
    } cases[] = {
        {"", {}},
        {"  ", {}},
        {"{}", {}},
        {"[{\"id\":", {}},
        {R"([{"id": "t1", "name": "Rápidos", "products": ["p1"]}, 3])", {tab("t1", "Rápidos", ids({"p1"}))}},
        {R"([{"id": " "}, {"id": 5}, {"name": "x"}, {"id": "t2", "name": 7, "products": "p1"}])",
         {tab("t2", "Pestaña")}},
        {R"([{"id": "t3", "products": [1, "p1", null, "p1", ""]}])", {tab("t3", "Pestaña", ids({"p1"}))}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CatalogTab::decodeList(QString::fromUtf8(c.text)), c.tabs) << c.text;
    }
}

TEST(CatalogTabTest, EqualityHashAndText) {
    const CatalogTab a = tab("t1", "Rápidos", ids({"p1", "p2"}));
    EXPECT_EQ(a, tab("t1", "Rápidos", ids({"p1", "p2"})));
    // The same products in another order make a different tab.
    EXPECT_NE(a, tab("t1", "Rápidos", ids({"p2", "p1"})));
    EXPECT_EQ(qHash(a), qHash(tab("t1", "Rápidos", ids({"p1", "p2"}))));
    // The set keeps one element only if hash and equality agree.
    EXPECT_EQ(QSet<CatalogTab>({a, tab("t1", "Rápidos", ids({"p1", "p2"}))}).size(), 1);
    EXPECT_EQ(a.toString(), QStringLiteral("CatalogTab(t1, Rápidos, [p1, p2])"));
}

} // namespace
} // namespace tepali
