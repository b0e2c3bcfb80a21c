/*
 * Checks the routing rules with small hand-built printers and orders. The first test runs a table
 * of cases through printersFor, covering each of its fallbacks; the others cover split, printable
 * and the set-up checks. Printers and lines are compared mostly by id, so the expected values read
 * as short lists of letters.
 */
#include "tepali_core/printing/kitchen_routing.h"

#include <gtest/gtest.h>

namespace tepali {
namespace {

// Leaving out the categories makes a printer without a list, which takes what nobody else lists.
PrinterConfig printer(const char* id, bool isDefault, std::optional<QStringList> categories = std::nullopt) {
    PrinterConfig::Fields fields;
    fields.id = QString::fromUtf8(id);
    fields.name = fields.id;
    fields.isDefault = isDefault;
    fields.categories = std::move(categories);
    return PrinterConfig(fields);
}

KitchenItem kitchenItem(const char* id, std::optional<QString> categoryId) {
    KitchenItem::Fields fields;
    fields.id = QString::fromUtf8(id);
    fields.name = fields.id;
    fields.categoryId = std::move(categoryId);
    return KitchenItem(fields);
}

KitchenOrder order(QList<KitchenItem> items) {
    KitchenOrder::Fields fields;
    fields.id = "k1";
    fields.items = std::move(items);
    return KitchenOrder(fields);
}

QStringList kitchenIds(const QList<PrinterConfig>& printers) {
    QStringList result;
    for (const PrinterConfig& printer : printers) {
        result.append(printer.id());
    }
    return result;
}

// The last letter of each name is the printer's id. Several share the id B, so a test must use
// only one of them at a time: split matches shares by id.
const PrinterConfig drinksA = printer("A", true, QStringList{"drinks"});
const PrinterConfig allB = printer("B", true);
const PrinterConfig dessertsB = printer("B", true, QStringList{"desserts"});
const PrinterConfig drinksFoodB = printer("B", true, QStringList{"drinks", "food"});
const PrinterConfig mainsB = printer("B", true, QStringList{"mains"});
const PrinterConfig drinksB = printer("B", true, QStringList{"drinks"});
const PrinterConfig allA = printer("A", true);

TEST(KitchenRoutingTest, PrintersOfOneLine) {
    struct Case {
        const char* name;
        QList<PrinterConfig> printers;
        std::optional<QString> category;
        std::optional<QStringList> screen;
        QStringList expected;
    };
    const QStringList mainsOnScreen{"mains"};
    // Each case gives the printers, the line's category, the display's categories and the expected
    // ids. The order of the expected ids matters, as the lists are compared element by element.
    const Case cases[] = {
        {"no printers", {}, QString("food"), std::nullopt, {}},
        {"none marked: the first takes everything",
         {printer("A", false, QStringList{"drinks"}), printer("B", false)},
         QString("food"),
         std::nullopt,
         {"A"}},
        {"listed category", {drinksA, allB}, QString("drinks"), std::nullopt, {"A"}},
        {"unlisted category to the printer of everything",
         {drinksA, allB},
         QString("food"),
         std::nullopt,
         {"B"}},
        {"no category to the printer of everything", {drinksA, allB}, std::nullopt, std::nullopt, {"B"}},
        {"fallback to the first order printer", {drinksA, dessertsB}, QString("food"), std::nullopt, {"A"}},
        {"listed twice prints twice", {drinksA, drinksFoodB}, QString("drinks"), std::nullopt, {"A", "B"}},
        {"unmarked printers are not order printers",
         {printer("C", false), drinksA, allB},
         QString("x"),
         std::nullopt,
         {"B"}},
        {"shown on the display, one printer", {allA}, QString("mains"), mainsOnScreen, {}},
        {"shown on the display, asked for by name", {allA, mainsB}, QString("mains"), mainsOnScreen, {"B"}},
        {"shown on the display, asked by nobody", {allA, drinksB}, QString("mains"), mainsOnScreen, {}},
        {"not shown on the display", {allA, mainsB}, QString("food"), mainsOnScreen, {"A"}},
    };
    for (const Case& c : cases) {
        // The case name is printed on failure, as the loop would otherwise not show which row
        // broke.
        EXPECT_EQ(kitchenIds(KitchenRouting::printersFor(c.category, c.printers, c.screen)), c.expected)
            << c.name;
    }
}

TEST(KitchenRoutingTest, SplitKeepsThePrintersOrder) {
    // The food line comes first on purpose: A, which takes only drinks, must still have the first
    // share because it is the first printer.
    const KitchenOrder drinkThenFood =
        order({kitchenItem("x", "food"), kitchenItem("y", "drinks"), kitchenItem("z", std::nullopt)});
    const QList<PrinterShare> shares =
        KitchenRouting::split(drinkThenFood, {drinksA, allB}, std::nullopt, std::nullopt);
    // An ASSERT stops the test here on a wrong size, before the indexing below could go out of
    // range.
    ASSERT_EQ(shares.size(), 2);
    EXPECT_EQ(shares[0].printer.id(), "A");
    EXPECT_EQ(shares[0].itemIds, QStringList{"y"});
    EXPECT_EQ(shares[1].itemIds, QStringList({"x", "z"}));

    // Limited to "x", a food line, A is left with no lines, and its share must disappear instead
    // of staying empty.
    const QList<PrinterShare> voided =
        KitchenRouting::split(drinkThenFood, {drinksA, allB}, QSet<QString>{"x"}, std::nullopt);
    ASSERT_EQ(voided.size(), 1);
    EXPECT_EQ(voided[0].printer.id(), "B");
    EXPECT_EQ(voided[0].itemIds, QStringList{"x"});

    EXPECT_TRUE(KitchenRouting::split(drinkThenFood, {}, std::nullopt, std::nullopt).isEmpty());
}

TEST(KitchenRoutingTest, PrintableLeavesOutWhatTheDisplayShows) {
    const KitchenOrder lines =
        order({kitchenItem("x", "mains"), kitchenItem("y", "drinks"), kitchenItem("z", std::nullopt)});
    // "z" has no category, so the display cannot show it and it stays printable.
    EXPECT_EQ(KitchenRouting::printable(lines, std::nullopt, QStringList{"mains"}), QStringList({"y", "z"}));
    // Without display categories only the id set filters, which leaves out "z".
    EXPECT_EQ(KitchenRouting::printable(lines, QSet<QString>{"x", "y"}, std::nullopt),
              QStringList({"x", "y"}));
}

TEST(KitchenRoutingTest, SetUpChecks) {
    const QStringList catalogue{"drinks", "food", "mains"};
    // A and B both list drinks. Food is listed by B alone and mains by nobody, so only drinks is
    // repeated.
    const auto repeated = KitchenRouting::repeated(catalogue, {drinksA, drinksFoodB});
    ASSERT_EQ(repeated.size(), 1);
    EXPECT_EQ(repeated[0].categoryId, "drinks");
    EXPECT_EQ(kitchenIds(repeated[0].printers), QStringList({"A", "B"}));
    EXPECT_TRUE(KitchenRouting::repeated(catalogue, {drinksA}).isEmpty());

    // Drinks belongs to A and mains is on the display, which leaves food without a place. Without
    // a display, the next check expects mains as well.
    EXPECT_EQ(KitchenRouting::uncovered(catalogue, {drinksA, dessertsB}, QStringList{"mains"}),
              QStringList{"food"});
    EXPECT_EQ(KitchenRouting::uncovered(catalogue, {drinksA, dessertsB}, std::nullopt),
              QStringList({"food", "mains"}));
    // Two different reasons for an empty result: here B has no list and takes the rest; in the
    // next check A is the only order printer.
    EXPECT_TRUE(KitchenRouting::uncovered(catalogue, {drinksA, allB}, std::nullopt).isEmpty());
    EXPECT_TRUE(KitchenRouting::uncovered(catalogue, {drinksA}, std::nullopt).isEmpty());

    // A has no list, so it does not count as asking for mains by name; B does. Food is listed by
    // neither and drops out.
    const auto fromScreen = KitchenRouting::printedFromScreen(QStringList{"food", "mains"}, {allA, mainsB});
    ASSERT_EQ(fromScreen.size(), 1);
    EXPECT_EQ(fromScreen[0].categoryId, "mains");
    EXPECT_EQ(kitchenIds(fromScreen[0].printers), QStringList{"B"});
    // B lists mains, but as the only order printer it leaves displayed lines to the screen.
    EXPECT_TRUE(KitchenRouting::printedFromScreen(QStringList{"mains"}, {mainsB}).isEmpty());
}

} // namespace
} // namespace tepali
