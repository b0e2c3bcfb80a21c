/*
 * Tests the catalogue's products, modifiers, configured codes and typed prices, and then how a
 * product becomes a ticket line through TicketItem::fromProduct. The first half calls the
 * catalogue types directly, mostly through tables of inputs with the expected problem text. The
 * second half shares a fixture with one dish and its two modifiers, and checks the finished line
 * or the exception and message of a refusal. Message texts are compared in full, so rewording one
 * in the code means changing it here too.
 */
#include "tepali_core/catalog/catalog.h"

#include <functional>

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "tepali_core/testing/expect_refused.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {
namespace {

// Ids run from o1 and each option costs 100 times its number, so o2 adds 200. Tests can therefore
// name an option or its price without listing them.
QList<ModifierOption> options(int count) {
    QList<ModifierOption> list;
    for (int i = 1; i <= count; ++i) {
        list.append(
            ModifierOption(QStringLiteral("o%1").arg(i), QStringLiteral("Opción %1").arg(i), Money(100 * i)));
    }
    return list;
}

// Turns any list of literals into a QStringList; the tests use it for tag codes and option ids as
// well.
QStringList productIds(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names) {
        list.append(QString::fromUtf8(name));
    }
    return list;
}

// Stock matters only when it is tracked: quantity 0 sells without tracking but not with it, and a
// negative count is treated as out of stock. Plenty of stock does not make an unavailable product
// sellable.
TEST(ProductTest, SellableWhenAvailableAndInStockWhereCounted) {
    const struct {
        bool available;
        bool trackStock;
        int stockQty;
        bool sellable;
    } cases[] = {
        {true, false, 0, true}, {true, true, 0, false},  {true, true, -2, false},
        {true, true, 1, true},  {false, true, 5, false}, {false, false, 0, false},
    };
    for (const auto& c : cases) {
        // Fields that are not named keep their defaults, so each row differs only in the three
        // values under test.
        const Product product({.id = QStringLiteral("p"),
                               .available = c.available,
                               .trackStock = c.trackStock,
                               .stockQty = c.stockQty});
        EXPECT_EQ(product.isSellable(), c.sellable) << c.available << c.trackStock << c.stockQty;
    }
}

TEST(ProductTest, FindOptionTakesTheFirstMatchAcrossModifiers) {
    // Both modifiers have an option with the id "shared". Only the name tells which was found, and
    // the first modifier's must win; "x" shows that the search goes on past the first modifier.
    const Product product(
        {.modifiers = {
             Modifier({.id = QStringLiteral("m1"),
                       .options = {ModifierOption(QStringLiteral("shared"), QStringLiteral("Primera"),
                                                  Money(0))}}),
             Modifier(
                 {.id = QStringLiteral("m2"),
                  .options = {ModifierOption(QStringLiteral("shared"), QStringLiteral("Segunda"), Money(50)),
                              ModifierOption(QStringLiteral("x"), QStringLiteral("Equis"), Money(0))}}),
         }});
    EXPECT_EQ(product.findOption(QStringLiteral("shared"))->name(), QStringLiteral("Primera"));
    EXPECT_EQ(product.findOption(QStringLiteral("x"))->name(), QStringLiteral("Equis"));
    EXPECT_FALSE(product.findOption(QStringLiteral("none")).has_value());
    EXPECT_TRUE(product.hasModifiers());
    // A product built from default fields has an empty modifier list.
    EXPECT_FALSE(Product({}).hasModifiers());
}

TEST(ProductTest, CopyWithReplacesOnlyTheGivenFields) {
    const Product product({.id = QStringLiteral("p"), .price = Money(900), .available = true, .stockQty = 4});
    // Setting false and 0 must count as changes: an optional holding false or 0 is still set, so
    // copyWith has to test for presence, not for the value.
    const Product soldOut = product.copyWith({.available = false, .stockQty = 0});
    EXPECT_FALSE(soldOut.available());
    EXPECT_EQ(soldOut.stockQty(), 0);
    EXPECT_EQ(soldOut.price(), Money(900));
    // The original must stay as it was, since copyWith returns a new product.
    EXPECT_TRUE(product.available());
    // With nothing set, the copy must equal the original in every field.
    EXPECT_EQ(product.copyWith({}), product);
}

TEST(CatalogCodesTest, TagsAndSelectionTypesFromConfiguredCodes) {
    // The result follows the order of the enum, not that of the codes: "promo" comes first in the
    // input but last in the output. Its repeat adds nothing and the unknown code is skipped.
    EXPECT_EQ(productTagsFromCodes(productIds({"promo", "desconocido", "mas_vendido", "promo"})),
              (QList<ProductTag>{ProductTag::bestSeller, ProductTag::promo}));
    EXPECT_EQ(labelOf(ProductTag::bestSeller), QStringLiteral("Más vendido"));
    EXPECT_EQ(labelOf(ProductTag::promo), QStringLiteral("Promo"));
    EXPECT_EQ(selectionTypeFromCode(QStringLiteral("multiple")), SelectionType::multiple);
    // Codes are matched exactly, so "MULTIPLE" in capitals falls back to single, like an empty or
    // unknown code.
    for (const char* code : {"single", "", "MULTIPLE", "varios"}) {
        EXPECT_EQ(selectionTypeFromCode(QString::fromUtf8(code)), SelectionType::single) << code;
    }
}

TEST(ModifierTest, ValidatesChoicesInRuleOrder) {
    // The selection type is left at its default, single, and no maximum is set: the limit of one
    // must come from the type alone.
    const Modifier requiredSingle({.id = QStringLiteral("t"),
                                   .name = QStringLiteral("Término"),
                                   .options = options(3),
                                   .required = true});
    const Modifier optionalSingle(
        {.id = QStringLiteral("s"), .name = QStringLiteral("Salsa"), .options = options(3)});
    // Not marked as required, yet its minimum of 2 still applies when nothing is chosen. Having no
    // maximum, it accepts all four options.
    const Modifier atLeastTwo({.id = QStringLiteral("e"),
                               .name = QStringLiteral("Extras"),
                               .options = options(4),
                               .selectionType = SelectionType::multiple,
                               .min = 2});
    // Required with the minimum left at 0, so the effective minimum is 1 and the message asks for
    // one option. It has five options so that choosing four breaks only the maximum.
    const Modifier upToThree({.id = QStringLiteral("e"),
                              .name = QStringLiteral("Extras"),
                              .options = options(5),
                              .required = true,
                              .selectionType = SelectionType::multiple,
                              .max = 3});
    // Several rows break two rules at once to fix which is reported. Choosing o9 twice is both
    // unknown and repeated, and the repeat wins; choosing o1 twice also exceeds the limit of one,
    // and again the repeat wins. The table points to the modifiers above, which outlive it.
    const struct {
        const Modifier* modifier;
        QStringList chosen;
        std::optional<QString> problem;
    } cases[] = {
        {&requiredSingle, {}, QStringLiteral("Elige una opción de Término")},
        {&requiredSingle, productIds({"o1"}), std::nullopt},
        {&requiredSingle, productIds({"o1", "o2"}),
         QStringLiteral("Solo puedes elegir una opción de Término")},
        // The repeat is reported before the count.
        {&requiredSingle, productIds({"o1", "o1"}), QStringLiteral("Hay una opción repetida en Término")},
        {&requiredSingle, productIds({"o9"}), QStringLiteral("Opción no válida en Término")},
        {&requiredSingle, productIds({"o9", "o9"}), QStringLiteral("Hay una opción repetida en Término")},
        {&optionalSingle, {}, std::nullopt},
        {&optionalSingle, productIds({"o3"}), std::nullopt},
        {&optionalSingle, productIds({"o3", "o1"}), QStringLiteral("Solo puedes elegir una opción de Salsa")},
        {&atLeastTwo, productIds({"o1"}), QStringLiteral("Elige al menos 2 opciones de Extras")},
        {&atLeastTwo, {}, QStringLiteral("Elige al menos 2 opciones de Extras")},
        {&atLeastTwo, productIds({"o1", "o2"}), std::nullopt},
        {&atLeastTwo, productIds({"o1", "o2", "o3"}), std::nullopt},
        {&atLeastTwo, productIds({"o4", "o3", "o2", "o1"}), std::nullopt},
        {&upToThree, {}, QStringLiteral("Elige una opción de Extras")},
        {&upToThree, productIds({"o1", "o2", "o3"}), std::nullopt},
        {&upToThree, productIds({"o1", "o2", "o3", "o4"}),
         QStringLiteral("Puedes elegir hasta 3 opciones de Extras")},
    };
    for (const auto& c : cases) {
        // The modifier's name and the chosen ids go into the failure message, because the rows
        // share one assertion.
        EXPECT_EQ(c.modifier->validate(c.chosen), c.problem)
            << c.modifier->name().toStdString() << " " << c.chosen.join(u',').toStdString();
    }
}

TEST(ModifierTest, OptionLookupRefusesUnknownIds) {
    const Modifier modifier(
        {.id = QStringLiteral("m"), .name = QStringLiteral("Extras"), .options = options(2)});
    EXPECT_EQ(modifier.option(QStringLiteral("o2")).extraPrice(), Money(200));
    // Caught by hand because the argument name is checked along with the message. An exception of
    // another type would leave the test body and fail the test.
    try {
        modifier.option(QStringLiteral("o7"));
        // Reached only when the lookup returns instead of throwing.
        ADD_FAILURE() << "unknown option found";
    } catch (const InvalidArgumentError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Opción desconocida"));
        EXPECT_EQ(error.argumentName(), QStringLiteral("optionId"));
    }
}

TEST(OpenPriceTest, AcceptsOneCentimoUpToTenThousandSoles) {
    // Amounts are in céntimos. The rows sit on both sides of each limit: 0 is refused and 1
    // accepted, 1,000,000 (S/ 10,000.00) accepted and 1,000,001 refused. A missing price has its
    // own message, distinct from that for zero.
    const struct {
        std::optional<Money> price;
        std::optional<QString> problem;
    } cases[] = {
        {std::nullopt, QStringLiteral("Escribe el precio")},
        {Money(0), QStringLiteral("El precio debe ser mayor que cero")},
        {Money(-100), QStringLiteral("El precio debe ser mayor que cero")},
        {Money(1), std::nullopt},
        {Money(1'000'000), std::nullopt},
        {Money(1'000'001), QStringLiteral("El precio puede ser hasta S/ 10,000.00")},
    };
    for (const auto& c : cases) {
        // A missing price is printed as -1 in the failure message.
        EXPECT_EQ(OpenPrice::validate(c.price), c.problem) << (c.price ? c.price->cents() : -1);
    }
}

// Shared dish for the fromProduct tests. GoogleTest builds a new fixture object for each test.
// Members are initialised in the order they are declared, and lomo copies termino and extras, so
// it must stay after them.
class FromProductTest : public ::testing::Test {
protected:
    // Required and single by default, so any accepted line for lomo has to carry exactly one of
    // these options.
    const Modifier termino{
        {.id = QStringLiteral("termino"),
         .name = QStringLiteral("Término"),
         .options = {ModifierOption(QStringLiteral("jugoso"), QStringLiteral("Jugoso"), Money(0)),
                     ModifierOption(QStringLiteral("cocido"), QStringLiteral("Bien cocido"), Money(0))},
         .required = true}};
    // Optional, with no maximum. Palta is the only option that tracks stock, and it has 0 units,
    // which makes it the sold-out choice of the refusal test.
    const Modifier extras{
        {.id = QStringLiteral("extras"),
         .name = QStringLiteral("Extras"),
         .options = {ModifierOption(QStringLiteral("huevo"), QStringLiteral("Huevo"), Money(250)),
                     ModifierOption(QStringLiteral("queso"), QStringLiteral("Queso"), Money(300)),
                     ModifierOption(QStringLiteral("palta"), QStringLiteral("Palta"), Money(400), true, 0)},
         .selectionType = SelectionType::multiple}};
    // The order of the modifiers here, termino before extras, decides the order of the options on
    // the line.
    const Product lomo{{.id = QStringLiteral("lomo"),
                        .name = QStringLiteral("Lomo saltado"),
                        .price = Money(3200),
                        .modifiers = {termino, extras}}};
};

TEST_F(FromProductTest, BuildsAPendingLineWithOptionsInModifierThenChosenOrder) {
    // The choices are passed with extras first and queso before huevo, to tell the two orders
    // apart. The typed price of 1 must be ignored, as this is not an open-price product.
    const TicketItem item =
        TicketItem::fromProduct(lomo, QStringLiteral("i1"), QStringLiteral("w1"), Money(1), 2,
                                {{QStringLiteral("extras"), productIds({"queso", "huevo"})},
                                 {QStringLiteral("termino"), productIds({"jugoso"})}},
                                QStringLiteral("  sin cebolla "));
    EXPECT_EQ(item.id(), QStringLiteral("i1"));
    EXPECT_EQ(item.productId(), QStringLiteral("lomo"));
    EXPECT_EQ(item.name(), QStringLiteral("Lomo saltado"));
    EXPECT_EQ(item.unitPrice(), Money(3200));
    EXPECT_EQ(item.quantity(), 2);
    // Modifiers follow the product's order, so termino leads although it was passed last. Within
    // extras the order of choosing holds: queso, then huevo, the reverse of how the modifier lists
    // them.
    EXPECT_EQ(item.selections(),
              (QList<SelectedOption>{
                  SelectedOption(QStringLiteral("termino"), QStringLiteral("Término"),
                                 QStringLiteral("jugoso"), QStringLiteral("Jugoso"), Money(0)),
                  SelectedOption(QStringLiteral("extras"), QStringLiteral("Extras"), QStringLiteral("queso"),
                                 QStringLiteral("Queso"), Money(300)),
                  SelectedOption(QStringLiteral("extras"), QStringLiteral("Extras"), QStringLiteral("huevo"),
                                 QStringLiteral("Huevo"), Money(250)),
              }));
    // The spaces around the note are trimmed.
    EXPECT_EQ(item.note(), QStringLiteral("sin cebolla"));
    EXPECT_EQ(item.status(), ItemStatus::pending);
    EXPECT_EQ(item.addedBy(), QStringLiteral("w1"));
    // A new line is pending, so it carries neither a sent nor a voided time.
    EXPECT_FALSE(item.sentAt().has_value());
    EXPECT_FALSE(item.voidedAt().has_value());
    // The extras are added to the unit price before multiplying: 3200 + 300 + 250 is 3750, and two
    // units make 7500.
    EXPECT_EQ(item.total(), Money((3200 + 300 + 250) * 2));
}

TEST_F(FromProductTest, OptionalModifiersMayStayEmptyAndBlankNotesVanish) {
    // Only the optional modifier is attached, because termino would demand a choice and refuse the
    // empty selection.
    const Product withOptionalOnly({.id = QStringLiteral("p"),
                                    .name = QStringLiteral("Chicha"),
                                    .price = Money(800),
                                    .modifiers = {extras}});
    const TicketItem item =
        TicketItem::fromProduct(withOptionalOnly, QStringLiteral("i"), QStringLiteral("w"), std::nullopt, 1,
                                {}, QStringLiteral("   "));
    EXPECT_TRUE(item.selections().isEmpty());
    // A note of spaces only must become no note, not an empty text.
    EXPECT_FALSE(item.note().has_value());
}

TEST_F(FromProductTest, OpenPriceProductUsesTheTypedPrice) {
    // The configured price of 999 is there to be ignored; it must not appear on the line.
    const Product menu({.id = QStringLiteral("menu"),
                        .name = QStringLiteral("Menú del día"),
                        .price = Money(999),
                        .openPrice = true});
    EXPECT_EQ(
        TicketItem::fromProduct(menu, QStringLiteral("i"), QStringLiteral("w"), Money(1550)).unitPrice(),
        Money(1550));
    // Without a typed price the product is refused; it does not fall back to 999.
    expectRefused<InvalidArgumentError>(
        [&] { TicketItem::fromProduct(menu, QStringLiteral("i"), QStringLiteral("w")); },
        QStringLiteral("Escribe el precio"));
    // One céntimo above the maximum, refused with the same text that OpenPrice::validate gives.
    expectRefused<InvalidArgumentError>(
        [&] { TicketItem::fromProduct(menu, QStringLiteral("i"), QStringLiteral("w"), Money(1'000'001)); },
        QStringLiteral("El precio puede ser hasta S/ 10,000.00"));
}

// The first two cases break several rules at once and show which is reported first: an unsellable
// product, then the quantity. The later three each break a single rule and pin down its exception
// and message.
TEST_F(FromProductTest, RefusesInTheRuleOrder) {
    const Product soldOut = lomo.copyWith({.available = false});
    // Names a modifier that lomo does not have and leaves out the required termino, so it is wrong
    // in two ways.
    const OptionSelections foreign{{QStringLiteral("otro"), productIds({"x"})}};
    // Unavailable, quantity 0, an unknown modifier and no termino: only the first may be reported.
    const std::function<void()> notSellableAndEverythingElseWrong = [&] {
        TicketItem::fromProduct(soldOut, QStringLiteral("i"), QStringLiteral("w"), std::nullopt, 0, foreign);
    };
    expectRefused<ProductNotSellableException>(notSellableAndEverythingElseWrong,
                                               QStringLiteral("Lomo saltado está agotado o inactivo"));
    try {
        // The same wrong call with the dish available again, so the quantity is now the first
        // problem.
        TicketItem::fromProduct(lomo, QStringLiteral("i"), QStringLiteral("w"), std::nullopt, 0, foreign);
        ADD_FAILURE() << "quantity 0 accepted";
    } catch (const InvalidArgumentError& error) {
        // The message does not say what must be greater than zero, so the argument name is checked
        // as well.
        EXPECT_EQ(error.message(), QStringLiteral("Debe ser mayor que cero"));
        EXPECT_EQ(error.argumentName(), QStringLiteral("quantity"));
    }
    expectRefused<ModifierSelectionException>(
        [&] {
            // The valid termino choice leaves the unknown modifier as the only problem.
            TicketItem::fromProduct(lomo, QStringLiteral("i"), QStringLiteral("w"), std::nullopt, 1,
                                    {{QStringLiteral("termino"), productIds({"jugoso"})},
                                     {QStringLiteral("otro"), productIds({"x"})}});
        },
        QStringLiteral("Modificador desconocido para Lomo saltado"));
    expectRefused<ModifierSelectionException>(
        [&] { TicketItem::fromProduct(lomo, QStringLiteral("i"), QStringLiteral("w")); },
        QStringLiteral("Elige una opción de Término"));
    expectRefused<ModifierSelectionException>(
        [&] {
            // Both choices satisfy their modifiers' rules, and huevo does not track stock. Only
            // palta, tracked with 0 units, can cause the refusal, and the message names the option
            // instead of the dish.
            TicketItem::fromProduct(lomo, QStringLiteral("i"), QStringLiteral("w"), std::nullopt, 1,
                                    {{QStringLiteral("termino"), productIds({"cocido"})},
                                     {QStringLiteral("extras"), productIds({"huevo", "palta"})}});
        },
        QStringLiteral("Palta está agotado"));
}

} // namespace
} // namespace tepali
