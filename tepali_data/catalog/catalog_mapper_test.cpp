/*
 * Feeds hand-made JSON rows to the catalogue build and compares the snapshot that comes back, with
 * no database involved. Small helpers make valid rows and wrap them in named tables; a test then
 * overrides just the keys it is about. The product helpers lean on a category "c1", because a
 * product without a live category is dropped and would leave a test nothing to check. The tests
 * cover the two ways a bad row is handled, failing the build or being left out, and also ordering,
 * the linking of option groups and the reading of numbers.
 */
#include "tepali_data/catalog/catalog_mapper.h"

#include <QHash>

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "testing/captured_warnings.h"

namespace tepali {
namespace {

using test::CapturedWarnings;

// Tables that a test does not list are simply absent from the result, and the build takes an
// absent table as empty. Names are decoded as UTF-8.
MirrorTables mirror(std::initializer_list<std::pair<const char*, QList<Json>>> tables) {
    MirrorTables result;
    for (const auto& [name, rows] : tables) {
        result.append(QString::fromUtf8(name), rows);
    }
    return result;
}

// The name repeats the id, so rows without a "sort_order" come out in id order. Keys in `extra`
// replace the defaults: category("c1", {{"color", 255}}) keeps the id and name and changes only
// the colour.
Json category(const char* id, Json extra = Json::object()) {
    Json row = {{"id", id}, {"name", id}, {"color", "#ff0000"}};
    row.update(extra);
    return row;
}

// Belongs to category "c1" unless `extra` says otherwise, so the mirror must hold that category or
// the product is left out as an orphan.
Json product(const char* id, Json extra = Json::object()) {
    Json row = {{"id", id}, {"name", id}, {"category_id", "c1"}, {"price_cents", 1000}};
    row.update(extra);
    return row;
}

// Keeps the order of the catalogue, so a comparison checks the sorting as well as which products
// were kept.
QStringList productIds(const CatalogSnapshot& catalog) {
    QStringList ids;
    for (const Product& product : catalog.products()) {
        ids << product.id();
    }
    return ids;
}

// Passing `categories` replaces the default "c1" instead of adding to it; a caller that still
// wants "c1" has to list it.
CatalogSnapshot withProducts(QList<Json> products, QList<Json> categories = {category("c1")}) {
    return CatalogMapper::build(mirror({{"categories", categories}, {"products", products}}));
}

TEST(CatalogMapperTest, AnEmptyMirrorGivesAnEmptyCatalogueWithoutBusinessName) {
    const CatalogSnapshot catalog = CatalogMapper::build(mirror({{"categories", {category("c1")}}}));
    EXPECT_EQ(catalog.businessName(), "");
    ASSERT_EQ(catalog.categories().size(), 1);
    // The row has no "sort_order", which reads as 0.
    EXPECT_EQ(catalog.categories()[0], ProductCategory("c1", "c1", "#ff0000", 0));
    // With two businesses the catalogue takes one name, here that of the first row. Neither row
    // has an id, so a business needs only its name.
    EXPECT_EQ(CatalogMapper::build(mirror({{"businesses", {{{"name", "Don Lucho"}}, {{"name", "Otro"}}}}}))
                  .businessName(),
              "Don Lucho");
}

// Each table set breaks one required key, and the message must name that key. A value of the wrong
// type counts as missing: the colour 255 gives the same message as no colour at all.
TEST(CatalogMapperTest, MissingOrMistypedRequiredKeysFailTheWholeBuild) {
    struct Case {
        const char* what;
        MirrorTables tables;
        const char* message;
    };
    // Where the broken row has a parent, as with the product, the table and the option without a
    // name, the parent is present and live, so the row cannot drop out as an orphan instead of
    // raising the error. The product also lacks a price, yet the error names "name", since a
    // missing price is no error.
    const Case formatCases[] = {
        {"category without color", mirror({{"categories", {{{"id", "c1"}, {"name", "Platos"}}}}}),
         "Falta «color» en una fila del catálogo"},
        {"category with a numeric color", mirror({{"categories", {category("c1", {{"color", 255}})}}}),
         "Falta «color» en una fila del catálogo"},
        {"business without name", mirror({{"businesses", {{{"id", "b1"}}}}}),
         "Falta «name» en una fila del catálogo"},
        {"option without modifier", mirror({{"modifier_options", {{{"id", "o1"}, {"name", "A punto"}}}}}),
         "Falta «modifier_id» en una fila del catálogo"},
        {"option without name",
         mirror({
             {"modifiers", {{{"id", "m1"}, {"name", "Término"}}}},
             {"modifier_options", {{{"id", "o1"}, {"modifier_id", "m1"}}}},
         }),
         "Falta «name» en una fila del catálogo"},
        {"product without name",
         mirror({{"categories", {category("c1")}}, {"products", {{{"id", "p1"}, {"category_id", "c1"}}}}}),
         "Falta «name» en una fila del catálogo"},
        {"payment method without id", mirror({{"payment_methods", {{{"code", "yape"}, {"name", "Yape"}}}}}),
         "Falta «id» en una fila del catálogo"},
        {"table without label",
         mirror({
             {"dining_areas", {{{"id", "a1"}, {"name", "Salón"}}}},
             {"dining_tables", {{{"id", "t1"}, {"area_id", "a1"}}}},
         }),
         "Falta «label» en una fila del catálogo"},
    };
    // The message has to be compared too, which EXPECT_THROW does not do, hence the explicit try.
    // ADD_FAILURE is reached only when the build returns without throwing, and `what` tells which
    // case that was.
    for (const Case& c : formatCases) {
        try {
            CatalogMapper::build(c.tables);
            ADD_FAILURE() << c.what;
        } catch (const FormatError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message)) << c.what;
        }
    }
    // A key that is present with the wrong type raises another error class here: "tags" given as
    // one text instead of a list, then a discount "kind" given as a number.
    EXPECT_THROW(withProducts({product("p1", {{"tags", "promo"}})}), JsonTypeError);
    EXPECT_THROW(CatalogMapper::build(
                     mirror({{"discounts", {{{"id", "d1"}, {"name", "x"}, {"kind", 1}, {"value", 5}}}}})),
                 JsonTypeError);
}

// Odd values fall back to a default instead of failing the build. The product rows have no
// "sort_order", so they come out by name as "full", "odd", "plain", not in the order written; the
// indexes below rely on that.
TEST(CatalogMapperTest, ReadsProductFieldsLeniently) {
    const CatalogSnapshot catalog = withProducts({
        product("plain"),
        product("full",
                {
                    {"price_cents", " 1250 "},
                    {"available", false},
                    {"open_price", true},
                    {"track_stock", true},
                    {"stock_qty", "7"},
                    {"image_path", "p/full.jpg"},
                    {"tags", Json::array({"promo", "nada", "promo", 3})},
                }),
        product("odd",
                {{"price_cents", 0}, {"available", nullptr}, {"open_price", "true"}, {"image_path", ""}}),
    });
    ASSERT_EQ(catalog.products().size(), 3);
    const Product& full = catalog.products()[0];
    EXPECT_EQ(full.id(), "full");
    // The price was the text " 1250 ", so the spaces around the digits are ignored.
    EXPECT_EQ(full.price(), Money(1250));
    EXPECT_FALSE(full.available());
    EXPECT_TRUE(full.openPrice());
    EXPECT_TRUE(full.trackStock());
    EXPECT_EQ(full.stockQty(), 7);
    EXPECT_EQ(full.imagePath(), "p/full.jpg");
    // Of "promo", "nada", "promo" and 3 a single tag is left: the unknown text, the repeat and the
    // number are dropped without an error.
    EXPECT_EQ(full.tags(), QList<ProductTag>{ProductTag::promo});

    // A null "available" still means available, while the text "true" does not switch "open_price"
    // on, as it is not a JSON boolean. An empty image path becomes no path, and a price of 0 is a
    // valid price.
    const Product& odd = catalog.products()[1];
    EXPECT_EQ(odd.price(), Money(0));
    EXPECT_TRUE(odd.available());
    EXPECT_FALSE(odd.openPrice());
    EXPECT_EQ(odd.imagePath(), std::nullopt);
    // The row "plain" has no "available" key at all, which also counts as available.
    EXPECT_TRUE(catalog.products()[2].available());
}

// An unreadable price read as 0 and sold the dish for free.
TEST(CatalogMapperTest, AProductWhosePriceCannotBeReadIsLeftOutWithAWarning) {
    // An empty `cents` means the product must be left out. A double is accepted when it is whole
    // (1250.0) and refused when it has a fraction (1250.9). The largest signed 64-bit number still
    // reads, but 1e19 and 18446744073709551615 lie beyond it and are refused, not wrapped or
    // clamped. A negative price is kept.
    const struct {
        Json price;
        std::optional<qint64> cents;
    } cases[] = {
        {0, 0},
        {1250, 1250},
        {1250.0, 1250},
        {"1250", 1250},
        {-500, -500},
        {9223372036854775807LL, 9223372036854775807LL},
        {"doce", std::nullopt},
        {nullptr, std::nullopt},
        {1e19, std::nullopt},
        {1e308, std::nullopt},
        {18446744073709551615ULL, std::nullopt},
        {1250.9, std::nullopt},
        {"12.50", std::nullopt},
        {true, std::nullopt},
        {Json::array({1250}), std::nullopt},
    };
    // The helper always sets a price, so the key has to be erased to get a row without one. That
    // differs from a null price, which is among the cases that leave the product out.
    QList<Json> products{product("sin-precio")};
    products.first().erase("price_cents");
    // The JSON text of the price serves as product id, so the result can be looked up by case.
    // Texts keep their quotes in it, which keeps "1250" apart from the number 1250. The temporary
    // behind c_str() lives until the end of the statement, long enough for the row to be made.
    for (const auto& c : cases) {
        products.append(product(c.price.dump().c_str(), {{"price_cents", c.price}}));
    }
    // Has to exist before the build runs, because the warnings are written during it.
    const CapturedWarnings warnings;
    const CatalogSnapshot catalog = withProducts(products);

    // Looked up by id because the products come back sorted by name, not in the order of the
    // cases.
    QHash<QString, Money> prices;
    for (const Product& kept : catalog.products()) {
        prices.insert(kept.id(), kept.price());
    }
    // The fallback of -1 marks a product that is not there; no case expects that price, so an
    // absent product cannot pass for a free one.
    EXPECT_EQ(prices.value("sin-precio", Money(-1)), Money(0)) << "a row without the key is free";
    // Counted from the cases so that the number of warning lines can be checked against it: nine
    // of the fifteen prices are unreadable, which must give nine lines, one for each product left
    // out.
    int leftOut = 0;
    for (const auto& c : cases) {
        const QString id = QString::fromStdString(c.price.dump());
        if (c.cents) {
            EXPECT_EQ(prices.value(id, Money(-1)), Money(*c.cents)) << id.toStdString();
        } else {
            EXPECT_FALSE(prices.contains(id)) << id.toStdString();
            ++leftOut;
        }
    }
    const QStringList lines = warnings.in(QStringLiteral("tepali.sync"));
    ASSERT_EQ(lines.size(), leftOut) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("\"doce\"")).size(), 1) << "the line names the product";
}

// Null in "active" or "deleted_at" counts as not set, so "kept" stays. The other five go for
// different reasons; "hidden" is itself active, but its category "c2" is not, and "orphan" names a
// category that has no row.
TEST(CatalogMapperTest, LeavesOutInactiveDeletedAndOrphanedProducts) {
    const CatalogSnapshot catalog =
        withProducts({product("kept", {{"active", nullptr}, {"deleted_at", nullptr}}),
                      product("inactive", {{"active", false}}),
                      product("deleted", {{"deleted_at", "2026-01-01T00:00:00Z"}}),
                      product("orphan", {{"category_id", "c9"}}), product("hidden", {{"category_id", "c2"}}),
                      product("uncategorised", {{"category_id", nullptr}})},
                     {category("c1"), category("c2", {{"active", false}})});
    EXPECT_EQ(productIds(catalog), QStringList{"kept"});
    // The inactive "c2" is missing from the category list too, not just from the products.
    EXPECT_EQ(catalog.categories().size(), 1);
}

// The text "0" reads as the number 0 and puts "último" first. The three rows at 1 are ordered by
// the code of their first letter: Z (0x5A), a (0x61), ñ (0xF1). "Ají" would lead by name, but its
// 2 puts it last.
TEST(CatalogMapperTest, SortsBySortOrderThenNameByCodeUnits) {
    const CatalogSnapshot catalog = withProducts({
        product("p1", {{"name", "ñoquis"}, {"sort_order", 1}}),
        product("p2", {{"name", "arroz"}, {"sort_order", 1}}),
        product("p3", {{"name", "Zapallo"}, {"sort_order", 1}}),
        product("p4", {{"name", "último"}, {"sort_order", "0"}}),
        product("p5", {{"name", "Ají"}, {"sort_order", 2}}),
    });
    EXPECT_EQ(productIds(catalog), (QStringList{"p4", "p3", "p2", "p1", "p5"}));
}

// Product p1 links four groups and keeps two. "empty" goes because its one option is inactive, and
// "missing" because no such group exists. "extras" stays although its own row has "active" false,
// so that flag does not remove a group; having an active option is what counts.
TEST(CatalogMapperTest, AttachesModifiersWithActiveOptionsInLinkOrder) {
    const MirrorTables tables = mirror({
        {"categories", {category("c1")}},
        {"products", {product("p1"), product("p2")}},
        {"modifiers",
         {{{"id", "term"},
           {"name", "Término"},
           {"is_required", true},
           {"min_selected", "2"},
           {"max_selected", 3}},
          {{"id", "extras"}, {"name", "Extras"}, {"selection", "multiple"}, {"active", false}},
          {{"id", "empty"}, {"name", "Vacío"}},
          {{"id", "salsas"}, {"name", "Salsas"}, {"is_required", "true"}, {"max_selected", nullptr}}}},
        {"modifier_options",
         {{{"id", "o3"}, {"name", "Bien cocido"}, {"modifier_id", "term"}, {"sort_order", 2}},
          {{"id", "o1"},
           {"name", "A punto"},
           {"modifier_id", "term"},
           {"sort_order", 1},
           {"extra_price_cents", 150.5},
           {"track_stock", true},
           {"stock_qty", 4}},
          {{"id", "o2"}, {"name", "Queso"}, {"modifier_id", "extras"}},
          {{"id", "o4"}, {"name", "Off"}, {"modifier_id", "empty"}, {"active", false}},
          {{"id", "o5"}, {"name", "Ají"}, {"modifier_id", "salsas"}}}},
        {"product_modifiers",
         {{{"product_id", "p1"}, {"modifier_id", "extras"}, {"sort_order", 2}},
          {{"product_id", "p1"}, {"modifier_id", "term"}, {"sort_order", 1}},
          {{"product_id", "p1"}, {"modifier_id", "empty"}, {"sort_order", 0}},
          {{"product_id", "p1"}, {"modifier_id", "missing"}, {"sort_order", 0}},
          {{"product_id", "p2"}, {"modifier_id", "salsas"}}}},
    });
    const CatalogSnapshot catalog = CatalogMapper::build(tables);
    // The products have equal positions, so p1 comes first by name. Its groups follow the
    // "sort_order" of the links, which puts "term" (1) before "extras" (2) although the table
    // lists them the other way round.
    const QList<Modifier>& modifiers = catalog.products()[0].modifiers();
    ASSERT_EQ(modifiers.size(), 2);
    // Options are sorted by their own "sort_order", so o1 precedes o3. The extra price 150.5 loses
    // its fraction and becomes 150, whereas a product price with a fraction is refused. An absent
    // extra price is 0, an absent "selection" means single, and the text "2" is read as the number
    // 2.
    EXPECT_EQ(modifiers[0], Modifier({.id = "term",
                                      .name = "Término",
                                      .options = {ModifierOption("o1", "A punto", Money(150), true, 4),
                                                  ModifierOption("o3", "Bien cocido", Money(0))},
                                      .required = true,
                                      .selectionType = SelectionType::single,
                                      .min = 2,
                                      .max = 3}));
    EXPECT_EQ(modifiers[1].id(), "extras");
    EXPECT_EQ(modifiers[1].selectionType(), SelectionType::multiple);
    // The text "true" does not make the group required, and a null "max_selected" gives no
    // maximum, not 0.
    const Modifier& salsas = catalog.products()[1].modifiers().at(0);
    EXPECT_FALSE(salsas.required());
    EXPECT_EQ(salsas.max(), std::nullopt);
}

// Products that link the same option groups, or carry the same tags, share one list of them; each
// product still gets exactly its own, in its own order, and a repeated id gets the links of that id.
TEST(CatalogMapperTest, ProductsWithTheSameLinksOrTagsGetEachTheirOwn) {
    // Neither group has a "sort_order", so the order seen in a product can come only from its
    // links.
    const Json term = {{"id", "term"}, {"name", "Término"}};
    const Json sauces = {{"id", "salsas"}, {"name", "Salsas"}};
    const auto link = [](const char* productId, const char* modifierId, int sortOrder) {
        return Json{{"product_id", productId}, {"modifier_id", modifierId}, {"sort_order", sortOrder}};
    };
    // The links of different products are interleaved, so they must be collected by product id. p1
    // and p3 link the same groups in the same order, while p2 links them in reverse and must not
    // receive the same list. The last product repeats the id "p1" under the name "p5", which sorts
    // it to the end.
    const CatalogSnapshot catalog = CatalogMapper::build(mirror({
        {"categories", {category("cañas")}},
        {"products",
         {product("p1", {{"category_id", "cañas"}, {"tags", Json::array({"promo", "mas_vendido"})}}),
          product("p2", {{"category_id", "cañas"}, {"tags", Json::array({"mas_vendido"})}}),
          product("p3", {{"category_id", "cañas"}, {"tags", Json::array({"promo"})}}),
          product("p4", {{"category_id", "cañas"}, {"tags", Json::array()}}),
          product("p1", {{"category_id", "cañas"}, {"name", "p5"}})}},
        {"modifiers", {term, sauces}},
        {"modifier_options",
         {{{"id", "o1"}, {"name", "A punto"}, {"modifier_id", "term"}},
          {{"id", "o2"}, {"name", "Ají"}, {"modifier_id", "salsas"}}}},
        {"product_modifiers",
         {link("p1", "term", 0), link("p2", "salsas", 0), link("p1", "salsas", 1), link("p2", "term", 1),
          link("p3", "term", 0), link("p3", "salsas", 1), link("p4", "term", 0)}},
    }));
    // Indexed by position in the catalogue, which is name order. Tags come out as best seller,
    // then promo, although the row of p1 lists promo first. The last entry has the groups of p1
    // because links go by id, but no tags, because tags are read from the product's own row.
    const struct {
        QStringList modifiers;
        QList<ProductTag> tags;
    } expected[] = {
        {{"term", "salsas"}, {ProductTag::bestSeller, ProductTag::promo}},
        {{"salsas", "term"}, {ProductTag::bestSeller}},
        {{"term", "salsas"}, {ProductTag::promo}},
        {{"term"}, {}},
        {{"term", "salsas"}, {}},
    };
    // The repeated id is neither merged nor dropped. The assertion also keeps the loop inside
    // `expected`, which has five entries.
    ASSERT_EQ(catalog.products().size(), 5);
    for (qsizetype index = 0; index < catalog.products().size(); ++index) {
        const Product& product = catalog.products()[index];
        QStringList modifiers;
        for (const Modifier& modifier : product.modifiers()) {
            modifiers << modifier.id();
        }
        EXPECT_EQ(modifiers, expected[index].modifiers) << product.name().toStdString();
        EXPECT_EQ(product.tags(), expected[index].tags) << product.name().toStdString();
        EXPECT_EQ(product.categoryId(), QStringLiteral("cañas"));
    }
    // A link without a product id fails the build even though this mirror holds no products or
    // groups that it could concern.
    try {
        CatalogMapper::build(mirror({{"product_modifiers", {{{"modifier_id", "term"}}}}}));
        ADD_FAILURE() << "a link without product";
    } catch (const FormatError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Falta «product_id» en una fila del catálogo"));
    }
}

// Numbers kept in an int were cast unchecked (4294967297 read as 1); beyond an int they read as 0.
TEST(CatalogMapperTest, WholeNumbersBeyondAnIntReadAsZero) {
    // The first two values are the limits of a 32-bit int and must survive; the others lie outside
    // it as an integer, a text and doubles. The lower limit is written as a subtraction because
    // the literal 2147483648 does not fit an int.
    const struct {
        Json value;
        int read;
    } cases[] = {
        {2147483647, 2147483647},
        {-2147483648, -2147483647 - 1},
        {2147483648, 0},
        {"4294967297", 0},
        {1e12, 0},
        {-2147483649.0, 0},
    };
    // The same value goes into five number fields at once: the category position, the product
    // stock, the smallest and largest selection of a group, and the option stock. A field read by
    // another path would show up under the label of the value.
    for (const auto& c : cases) {
        const CatalogSnapshot catalog = CatalogMapper::build(mirror({
            {"categories", {category("c1", {{"sort_order", c.value}})}},
            {"products", {product("p1", {{"stock_qty", c.value}})}},
            {"modifiers",
             {{{"id", "m1"}, {"name", "Término"}, {"min_selected", c.value}, {"max_selected", c.value}}}},
            {"modifier_options",
             {{{"id", "o1"}, {"name", "A punto"}, {"modifier_id", "m1"}, {"stock_qty", c.value}}}},
            {"product_modifiers", {{{"product_id", "p1"}, {"modifier_id", "m1"}}}},
        }));
        const std::string label = c.value.dump();
        EXPECT_EQ(catalog.categories().at(0).sortOrder(), c.read) << label;
        const Product& product = catalog.products().at(0);
        EXPECT_EQ(product.stockQty(), c.read) << label;
        const Modifier& modifier = product.modifiers().at(0);
        EXPECT_EQ(modifier.min(), c.read) << label;
        // A maximum out of range must be present and equal to 0; an empty optional would not
        // compare equal, so it is not treated like the null maximum.
        EXPECT_EQ(modifier.max(), c.read) << label;
        EXPECT_EQ(modifier.options().at(0).stockQty(), c.read) << label;
    }
}

// The position -1 puts "yape" before "efectivo", which has none and reads as 0. The inactive third
// method is left out.
TEST(CatalogMapperTest, ReadsPaymentMethodsByCodeWithTheirKind) {
    const CatalogSnapshot catalog = CatalogMapper::build(mirror(
        {{"payment_methods",
          {{{"id", "uuid-1"}, {"code", "efectivo"}, {"name", "Efectivo"}, {"kind", "efectivo"}},
           {{"id", "uuid-2"}, {"code", "yape"}, {"name", "Yape"}, {"kind", "yape"}, {"sort_order", -1}},
           {{"id", "uuid-3"}, {"code", "x"}, {"name", "X"}, {"active", false}}}}}));
    ASSERT_EQ(catalog.paymentMethods().size(), 2);
    // The method is identified by its "code", not by the row's "id", although a row without an id
    // fails the build. The kind "efectivo" maps to `other`, while "yape" has a kind of its own.
    EXPECT_EQ(catalog.paymentMethods()[0].method(), PaymentMethod("yape", "Yape", PaymentKind::yape));
    EXPECT_EQ(catalog.paymentMethods()[1].method(),
              PaymentMethod("efectivo", "Efectivo", PaymentKind::other));
}

// The position of the area decides first, so the tables of "Salón" (1) precede those of "Terraza"
// (2) whatever their own numbers. Inside "Salón", "Barra" leads with position 0, and "Mesa 10"
// comes before "Mesa 2" because labels compare as text and the character 1 is below 2. A table
// also goes when its area is inactive, as t5 does.
TEST(CatalogMapperTest, GroupsTablesByAreaPositionThenSortOrderAndLabel) {
    const CatalogSnapshot catalog = CatalogMapper::build(mirror({
        {"dining_areas",
         {{{"id", "a1"}, {"name", "Terraza"}, {"sort_order", 2}},
          {{"id", "a2"}, {"name", "Salón"}, {"sort_order", 1}},
          {{"id", "a3"}, {"name", "Cerrado"}, {"active", false}}}},
        {"dining_tables",
         {{{"id", "t1"}, {"label", "T1"}, {"area_id", "a1"}},
          {{"id", "t2"}, {"label", "Mesa 2"}, {"area_id", "a2"}, {"sort_order", 1}},
          {{"id", "t3"}, {"label", "Mesa 10"}, {"area_id", "a2"}, {"sort_order", 1}},
          {{"id", "t4"}, {"label", "Barra"}, {"area_id", "a2"}},
          {{"id", "t5"}, {"label", "X"}, {"area_id", "a3"}},
          {{"id", "t6"}, {"label", "Y"}, {"area_id", "a2"}, {"active", false}}}},
    }));
    EXPECT_EQ(catalog.tables(),
              (QList<TableSpot>{TableSpot("t4", "Barra", "Salón"), TableSpot("t3", "Mesa 10", "Salón"),
                                TableSpot("t2", "Mesa 2", "Salón"), TableSpot("t1", "T1", "Terraza")}));
}

// A value of 0, an unknown kind and an absent kind each drop the discount quietly, unlike a kind
// that is not a text, which fails the build. The text "500" is read as a number, and "Amigo" sorts
// before "Socio" although its row comes later.
TEST(CatalogMapperTest, KeepsDiscountsOfAKnownKindAndAPositiveValueSortedByName) {
    const CatalogSnapshot catalog = CatalogMapper::build(
        mirror({{"discounts",
                 {{{"id", "d1"}, {"name", "Socio"}, {"kind", "percent"}, {"value", 10}},
                  {{"id", "d2"}, {"name", "Cero"}, {"kind", "percent"}, {"value", 0}},
                  {{"id", "d3"}, {"name", "Raro"}, {"kind", "gratis"}, {"value", 5}},
                  {{"id", "d4"}, {"name", "Amigo"}, {"kind", "amount"}, {"value", "500"}},
                  {{"id", "d5"}, {"name", "Sin tipo"}, {"value", 5}},
                  {{"id", "d6"}, {"name", "Viejo"}, {"kind", "amount"}, {"value", 5}, {"active", false}}}}}));
    ASSERT_EQ(catalog.discounts().size(), 2);
    EXPECT_EQ(catalog.discounts()[0].id(), "d4");
    EXPECT_EQ(catalog.discounts()[0].value(), 500);
    EXPECT_EQ(catalog.discounts()[0].kind(), DiscountKind::amount);
    EXPECT_EQ(catalog.discounts()[1].id(), "d1");
}

} // namespace
} // namespace tepali
