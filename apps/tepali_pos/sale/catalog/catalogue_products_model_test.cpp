/*
 * Tests which rows the products model shows for a catalogue, a filter and a ticket, and how it
 * tells its views of a change. Each case builds a fresh model, brings it to a starting state, then
 * takes one step. Where signals matter, `ProductsHeard` is made between the two, so that it hears
 * the step alone. The expected rows follow the order of the demonstration's menu, whose nine
 * dishes are rows 0 to 8: a dish moved or added there shifts the numbers written in these tables.
 */
#include "apps/tepali_pos/sale/catalog/catalogue_products_model.h"

#include <functional>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/demo/demo_data.h"
#include "tepali_ui/lists/item_key_role.h"

namespace tepali {
namespace {

// Keeps the order of the list, so that comparing two results checks the order of the dishes as
// well as which they are.
QStringList idsOf(const QList<Product>& products) {
    QStringList ids;
    for (const Product& product : products) {
        ids.append(product.id());
    }
    return ids;
}

/// The demonstration's menu with `id`'s product changed as `changes` say.
QList<Product> menuWith(const QString& id, const Product::Changes& changes) {
    // A list of its own: changing it leaves the demonstration's menu as it was for the next case.
    // An `id` the menu lacks gives the menu back unchanged.
    QList<Product> products = DemoData::products();
    for (Product& product : products) {
        if (product.id() == id) {
            product = product.copyWith(changes);
        }
    }
    return products;
}

/// The demonstration's menu with `id`'s product called `name`.
QList<Product> renamed(const QString& id, const QString& name) {
    QList<Product> products = DemoData::products();
    for (Product& product : products) {
        if (product.id() == id) {
            // The product is built again from a copy of its fields, so everything but the name
            // stays, its id and its category included.
            Product::Fields fields = product.fields();
            fields.name = name;
            product = Product(fields);
        }
    }
    return products;
}

/// The demonstration's categories with "Bebidas" in another colour.
QList<ProductCategory> recolouredDrinks() {
    QList<ProductCategory> categories = DemoData::categories();
    for (ProductCategory& category : categories) {
        if (category.id() == QStringLiteral("c-bebidas")) {
            // The id stays, so the drinks still find their category; their own products do not
            // change at all.
            category = ProductCategory(category.id(), category.name(), QStringLiteral("#1D4ED8"), 0);
        }
    }
    return categories;
}

/// What a view of the model heard.
struct ProductsHeard {
    // The spies record from here on. Made before the model's first catalogue, they would count
    // that one's reset too.
    explicit ProductsHeard(const CatalogueProductsModel& model)
        : resets(&model, &QAbstractItemModel::modelReset)
        , changes(&model, &QAbstractItemModel::dataChanged) {}

    /// The rows told of a change, in order.
    QList<int> changedRows() const {
        // Spreads each range into its rows, so one signal for rows 6 to 7 and two signals of one
        // row each both give {6, 7}. A row told twice appears twice, and so fails a comparison.
        QList<int> rows;
        for (const QList<QVariant>& change : changes) {
            const auto top = change[0].value<QModelIndex>();
            const auto bottom = change[1].value<QModelIndex>();
            for (int row = top.row(); row <= bottom.row(); ++row) {
                rows.append(row);
            }
        }
        return rows;
    }

    QSignalSpy resets;
    QSignalSpy changes;
};

TEST(CatalogueProductsModelTest, ShowsWhatTheSearchTheTabOrTheCategoryChooses) {
    // "p-gone" is in no menu, and the two others stand in the opposite order to the menu's. The
    // cases can thus tell a tab's own order from the menu's, and see that a missing dish leaves no
    // empty row.
    const CatalogTab drinks(
        QStringLiteral("tab-bebidas"), QStringLiteral("Bebidas"),
        {QStringLiteral("p-limonada"), QStringLiteral("p-gone"), QStringLiteral("p-chicha")});
    const QStringList all = idsOf(DemoData::products());
    // The filters with several fields set fix which one wins: a search over a tab, a tab over a
    // category. "limen" with the drinks' tab and category still finds a starter and a dessert, and
    // the drinks' tab over "c-fondos" still shows two drinks.
    const struct {
        const char* name;
        CatalogueFilter filter;
        QStringList shown;
    } cases[] = {
        {"everything", {}, all},
        {"a category",
         {.categoryId = QStringLiteral("c-bebidas")},
         {QStringLiteral("p-chicha"), QStringLiteral("p-limonada")}},
        {"an unknown category", {.categoryId = QStringLiteral("c-ninguna")}, {}},
        {"a tab, in its order and without what left the menu",
         {.tab = drinks},
         {QStringLiteral("p-limonada"), QStringLiteral("p-chicha")}},
        {"a tab over a category",
         {.tab = drinks, .categoryId = QStringLiteral("c-fondos")},
         {QStringLiteral("p-limonada"), QStringLiteral("p-chicha")}},
        {"a search over the whole menu, accents folded by the caller",
         {.query = QStringLiteral("limen"), .tab = drinks, .categoryId = QStringLiteral("c-bebidas")},
         {QStringLiteral("p-causa"), QStringLiteral("p-suspiro")}},
        {"a search that finds nothing", {.query = QStringLiteral("zzz")}, {}},
    };
    for (const auto& c : cases) {
        CatalogueProductsModel model;
        model.setCatalogue(DemoData::products(), DemoData::categories());
        model.setFilter(c.filter);
        // The name of the case goes with each failure, and EXPECT lets the cases after it run.
        EXPECT_EQ(idsOf(model.shown()), c.shown) << c.name;
        EXPECT_EQ(model.rowCount(), c.shown.size()) << c.name;
    }
}

// A view keeps its scroll, focus and cards only if a change that leaves the list's products alone
// is told as a change of the rows it touches, never as a reset.
TEST(CatalogueProductsModelTest, AChangeOfTheCatalogueTouchesOnlyItsRows) {
    // `resets` and `rows` are what a view must hear. Recolouring "Bebidas" changes no product, yet
    // rows 6 and 7 must be told, so comparing products alone is not enough. Losing the first dish
    // moves those after it: one reset and no changed row.
    const struct {
        const char* name;
        QList<Product> products;
        QList<ProductCategory> categories;
        int resets;
        QList<int> rows;
    } cases[] = {
        {"nothing changed", DemoData::products(), DemoData::categories(), 0, {}},
        {"a stock count", menuWith(QStringLiteral("p-aji"), {.stockQty = 3}), DemoData::categories(), 0, {5}},
        {"a dish sold out",
         menuWith(QStringLiteral("p-lomo"), {.available = false}),
         DemoData::categories(),
         0,
         {3}},
        {"a category's colour", DemoData::products(), recolouredDrinks(), 0, {6, 7}},
        {"a dish gone", DemoData::products().mid(1), DemoData::categories(), 1, {}},
    };
    for (const auto& c : cases) {
        CatalogueProductsModel model;
        model.setCatalogue(DemoData::products(), DemoData::categories());
        // Listens only after the first catalogue, whose reset is not the one counted.
        const ProductsHeard heard(model);
        model.setCatalogue(c.products, c.categories);
        EXPECT_EQ(heard.resets.size(), c.resets) << c.name;
        EXPECT_EQ(heard.changedRows(), c.rows) << c.name;
        // Compares whole products, not ids: a stock count of 3 must have reached its row, even
        // where the list of ids is the same.
        EXPECT_EQ(model.shown(), c.products) << c.name;
    }
}

// The search reads the names of the catalogue it is given, even one of as many dishes as before.
TEST(CatalogueProductsModelTest, ASearchFollowsTheCataloguesNames) {
    CatalogueProductsModel model;
    model.setCatalogue(DemoData::products(), DemoData::categories());
    // The filter is set once. The two catalogues below come without another `setFilter`, so the
    // model has to search again by itself.
    model.setFilter({.query = QStringLiteral("limen")});
    // ASSERT, because the steps below mean nothing if the search does not start from these two
    // dishes.
    ASSERT_EQ(idsOf(model.shown()), (QStringList{QStringLiteral("p-causa"), QStringLiteral("p-suspiro")}));
    model.setCatalogue(renamed(QStringLiteral("p-causa"), QStringLiteral("Papa rellena")),
                       DemoData::categories());
    EXPECT_EQ(idsOf(model.shown()), QStringList{QStringLiteral("p-suspiro")});
    // This menu starts again from the demonstration's, so "p-causa" has its old name back and is
    // found again. "Ají limeño" answers to "limen" only if the model folds the ñ of the names it
    // searches.
    model.setCatalogue(renamed(QStringLiteral("p-aji"), QStringLiteral("Ají limeño")),
                       DemoData::categories());
    EXPECT_EQ(idsOf(model.shown()),
              (QStringList{QStringLiteral("p-causa"), QStringLiteral("p-aji"), QStringLiteral("p-suspiro")}));
}

// Each step answers the rows of the catalogue and the filter it was last given, whatever came before:
// a view shown the rows of an earlier menu or search draws dishes that are not there, or counts a
// ticket's line on another dish's row.
TEST(CatalogueProductsModelTest, TheRowsFollowTheLastCatalogueAndFilter) {
    using Step = std::function<void(CatalogueProductsModel&)>;
    // The step keeps only the pointer, which is enough for the string literals given here, as they
    // last as long as the program.
    const auto search = [](const char* query) {
        return
            [query](CatalogueProductsModel& model) { model.setFilter({.query = QString::fromUtf8(query)}); };
    };
    const CatalogTab drinks(QStringLiteral("tab-bebidas"), QStringLiteral("Bebidas"),
                            {QStringLiteral("p-limonada"), QStringLiteral("p-chicha")});
    const QList<Product>& menu = DemoData::products();
    // Row 1 of the whole menu, while row 1 of the search for "lime" is "p-suspiro", row 8 of the
    // menu. The last case rests on these two sharing a row number.
    const TicketItem leche =
        TicketItem::fromProduct(menu[1], QStringLiteral("l1"), QStringLiteral("w-delia"));
    const TicketItem suspiro =
        TicketItem::fromProduct(menu[8], QStringLiteral("l2"), QStringLiteral("w-delia"));
    const QStringList allIds = idsOf(menu);
    // `before` brings the model to a state, `step` is what is judged, and the rest is what must
    // hold after it. "lime" and "limen" find the same two dishes, so the second keystroke must
    // cause no reset. Likewise, a menu without its first dish moves the drinks from rows 6 and 7
    // to 5 and 6, but the tab still shows the same two in the same order: nothing to tell.
    const struct {
        const char* name;
        QList<Step> before;
        Step step;
        QStringList shown;
        QStringList categories;
        int resets;
        QList<int> rows;
    } cases[] = {
        {"a keystroke that keeps the same dishes",
         {search("lime")},
         search("limen"),
         {QStringLiteral("p-causa"), QStringLiteral("p-suspiro")},
         {QStringLiteral("Entradas"), QStringLiteral("Postres")},
         0,
         {}},
        {"a search narrowing the whole menu",
         {},
         search("lime"),
         {QStringLiteral("p-causa"), QStringLiteral("p-suspiro")},
         {QStringLiteral("Entradas"), QStringLiteral("Postres")},
         1,
         {}},
        {"the whole menu again after a search",
         {search("lime")},
         [](CatalogueProductsModel& model) { model.setFilter({}); },
         allIds,
         {QStringLiteral("Entradas"), QStringLiteral("Entradas"), QStringLiteral("Entradas"),
          QStringLiteral("Fondos"), QStringLiteral("Fondos"), QStringLiteral("Fondos"),
          QStringLiteral("Bebidas"), QStringLiteral("Bebidas"), QStringLiteral("Postres")},
         1,
         {}},
        {"a tab's dishes in a menu that lost its first",
         {[&drinks](CatalogueProductsModel& model) { model.setFilter({.tab = drinks}); }},
         [&menu](CatalogueProductsModel& model) { model.setCatalogue(menu.mid(1), DemoData::categories()); },
         {QStringLiteral("p-limonada"), QStringLiteral("p-chicha")},
         {QStringLiteral("Bebidas"), QStringLiteral("Bebidas")},
         0,
         {}},
        {"a search in a menu that lost a dish it found",
         {search("lime")},
         [&menu](CatalogueProductsModel& model) {
             // Keeps rows 0 to 7, so "p-suspiro", on row 8, leaves both the menu and the search.
             model.setCatalogue(menu.mid(0, 8), DemoData::categories());
         },
         {QStringLiteral("p-causa")},
         {QStringLiteral("Entradas")},
         1,
         {}},
        {"a ticket's line counted on its row of a search",
         {[&leche](CatalogueProductsModel& model) { model.setTicketItems({leche}); }, search("lime")},
         [&leche, &suspiro](CatalogueProductsModel& model) {
             // Row 1 of the search goes from 0 to 1. A count kept by row number would still hold
             // the 1 that the first line left on row 1 of the whole menu, and no change would be
             // heard.
             model.setTicketItems({leche, suspiro});
         },
         {QStringLiteral("p-causa"), QStringLiteral("p-suspiro")},
         {QStringLiteral("Entradas"), QStringLiteral("Postres")},
         0,
         {1}},
    };
    for (const auto& c : cases) {
        CatalogueProductsModel model;
        model.setCatalogue(menu, DemoData::categories());
        for (const Step& step : c.before) {
            step(model);
        }
        const ProductsHeard heard(model);
        c.step(model);
        EXPECT_EQ(idsOf(model.shown()), c.shown) << c.name;
        // Read row by row through `categoryAt`, since a model can show the right dishes and still
        // look up their categories by the rows of an earlier list.
        QStringList categories;
        for (int row = 0; row < model.rowCount(); ++row) {
            categories.append(model.categoryAt(row).name());
        }
        EXPECT_EQ(categories, c.categories) << c.name;
        EXPECT_EQ(heard.resets.size(), c.resets) << c.name;
        EXPECT_EQ(heard.changedRows(), c.rows) << c.name;
    }
}

TEST(CatalogueProductsModelTest, ARowCarriesItsProductCategoryAndKey) {
    CatalogueProductsModel model;
    QList<Product> products = menuWith(QStringLiteral("p-lomo"), {.available = false});
    // Lands on row 9, after the nine dishes, with a category id that no category bears.
    products.append(Product(Product::Fields{.id = QStringLiteral("p-suelto"),
                                            .name = QStringLiteral("Pan"),
                                            .categoryId = QStringLiteral("c-ninguna")}));
    model.setCatalogue(products, DemoData::categories());
    // The same form as the object name that `ProductCard` gives itself, "producto-" and the id.
    EXPECT_EQ(model.data(model.index(3), kItemKeyRole).toString(), QStringLiteral("producto-p-lomo"));
    // With no role given, `data` answers for `Qt::DisplayRole`: the dish's name.
    EXPECT_EQ(model.data(model.index(3)).toString(), QStringLiteral("Lomo saltado"));
    EXPECT_FALSE(model.productAt(3).isSellable()) << "a sold-out dish stays in the list";
    EXPECT_EQ(model.categoryAt(3).name(), QStringLiteral("Fondos"));
    // A product whose category is unknown still gets one to be drawn with, by a name and a colour
    // of its own, rather than failing.
    EXPECT_EQ(model.categoryAt(9).name(), QStringLiteral("Sin categoría"));
    EXPECT_EQ(model.categoryAt(9).color(), QStringLiteral("#6B6876"));
}

TEST(CatalogueProductsModelTest, TheTicketsLinesCountOnTheirRowsVoidedOnesAside) {
    const QList<Product>& menu = DemoData::products();
    const TicketItem twoLeches =
        TicketItem::fromProduct(menu[1], QStringLiteral("l1"), QStringLiteral("w-delia"), std::nullopt, 2);
    const TicketItem oneLeche =
        TicketItem::fromProduct(menu[1], QStringLiteral("l2"), QStringLiteral("w-delia"));
    // Built from its fields in order to set the status to voided. It is for the dish on row 6,
    // which must stay at 0.
    const TicketItem voidedChicha(TicketItem::Fields{.id = QStringLiteral("l3"),
                                                     .productId = menu[6].id(),
                                                     .name = menu[6].name(),
                                                     .unitPrice = Money(1400),
                                                     .status = ItemStatus::voided});
    const TicketItem limonada =
        TicketItem::fromProduct(menu[7], QStringLiteral("l4"), QStringLiteral("w-delia"));
    // `rows` are those whose count differs between `before` and `after`, not those that have a
    // line. When the line of two goes and the limonada stays, row 1 falls from 2 to 0 and is told,
    // while row 7 stays at 1 and is not. Lines of one dish add up their quantities: 2 + 1 = 3.
    const struct {
        const char* name;
        QList<TicketItem> before;
        QList<TicketItem> after;
        QList<int> rows;
        QList<int> counts;
    } cases[] = {
        {"a first line", {}, {twoLeches}, {1}, {0, 2, 0, 0, 0, 0, 0, 0, 0}},
        {"two lines of one dish", {twoLeches}, {twoLeches, oneLeche}, {1}, {0, 3, 0, 0, 0, 0, 0, 0, 0}},
        {"a voided line counts nothing", {}, {voidedChicha}, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a line gone", {twoLeches, limonada}, {limonada}, {1}, {0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {"the same lines", {twoLeches}, {twoLeches}, {}, {0, 2, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        CatalogueProductsModel model;
        model.setCatalogue(menu, DemoData::categories());
        // Set before listening, so that only the move from `before` to `after` is heard.
        model.setTicketItems(c.before);
        const ProductsHeard heard(model);
        model.setTicketItems(c.after);
        EXPECT_EQ(heard.changedRows(), c.rows) << c.name;
        // The third argument of `dataChanged` lists the roles that changed. Naming only the count
        // lets a view update a card's counter without showing its product again.
        for (const QList<QVariant>& change : heard.changes) {
            EXPECT_EQ(change[2].value<QList<int>>(), QList<int>{CatalogueProductsModel::InTicketRole})
                << c.name;
        }
        // Every row is read, so a count put on a wrong row shows even if no signal told of it.
        QList<int> counts;
        for (int row = 0; row < model.rowCount(); ++row) {
            counts.append(model.data(model.index(row), CatalogueProductsModel::InTicketRole).toInt());
        }
        EXPECT_EQ(counts, c.counts) << c.name;
    }
}

} // namespace
} // namespace tepali
