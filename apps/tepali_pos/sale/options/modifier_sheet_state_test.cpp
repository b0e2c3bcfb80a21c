/*
 * Exercises ModifierSheetState without a window: the group rules, the plates, the flags, the stock
 * check and the lines that come back. Helpers build products with readable ids, and inputFor()
 * wraps a product in the input a sheet is opened with. A test then taps options, moves between
 * plates or changes the quantity, and reads the state or the result of submit() or remove(). A
 * state that has given a result is closing and gives no second one, so a test that needs another
 * result builds another state.
 */
#include "apps/tepali_pos/sale/options/modifier_sheet_state.h"

#include <gtest/gtest.h>

namespace tepali {
namespace {

// Money counts in hundredths: an extra of 300 adds S/ 3.00 to the button's total. With `track`
// left false, the stock of 0 does not make the option sold out.
ModifierOption option(const char* id, qint64 extra = 0, bool track = false, int stock = 0) {
    return ModifierOption(QString::fromLatin1(id), QStringLiteral("Opción ") + QString::fromLatin1(id),
                          Money(extra), track, stock);
}

// The id doubles as the name. With min and max left at their defaults, the limits follow from
// `required` and the selection type alone.
Modifier modifier(const char* id, QList<ModifierOption> options, bool required, SelectionType type,
                  int min = 0, std::optional<int> max = std::nullopt) {
    return Modifier(Modifier::Fields{.id = QString::fromLatin1(id),
                                     .name = QString::fromLatin1(id),
                                     .options = std::move(options),
                                     .required = required,
                                     .selectionType = type,
                                     .min = min,
                                     .max = max});
}

/// "Lomo saltado" as the demonstration sells it: a required "Término" and up to three "Extras".
Product lomo() {
    // Money(3600) is S/ 36.00. The required group comes first, which fixes both the index that
    // tap() takes and the order of the selections on a line.
    return Product(Product::Fields{
        .id = QStringLiteral("p-lomo"),
        .name = QStringLiteral("Lomo saltado"),
        .categoryId = QStringLiteral("c-fondos"),
        .price = Money(3600),
        .modifiers = {modifier("m-termino", {option("o-medio"), option("o-34"), option("o-bien")}, true,
                               SelectionType::single),
                      modifier("m-extras",
                               {option("o-huevo", 300), option("o-queso", 250), option("o-palta", 350)},
                               false, SelectionType::multiple, 0, 3)},
    });
}

ModifierSheetInput inputFor(Product product, std::optional<TicketItem> editing = std::nullopt,
                            QList<TicketItem> items = {}) {
    // The counter is shared so that copies of newId go on with one sequence: nueva-1, nueva-2 and
    // so on. An int captured by value would count separately in each copy.
    auto counter = std::make_shared<int>(0);
    // The fields are initialised in order, so lineId reads the edited line's id before `editing`
    // is moved from.
    return ModifierSheetInput{.product = std::move(product),
                              .lineId = editing ? editing->id() : QStringLiteral("linea-1"),
                              .newId = [counter] { return QStringLiteral("nueva-%1").arg(++*counter); },
                              .editing = std::move(editing),
                              .workerId = QStringLiteral("w-delia"),
                              .openPrice = std::nullopt,
                              .ticketItems = std::move(items),
                              .photo = std::nullopt};
}

// The index is the position in the product's catalogue order: with lomo(), 0 is m-termino and 1 is
// m-extras. It must be in range, as nothing checks it here.
const Modifier& mod(const ModifierSheetState& state, int index) {
    return state.product().modifiers()[index];
}

// The result of toggle() is dropped, so an ignored tap shows only in what the state holds
// afterwards. The choice lands on the plate shown at the time, hence the showPlate() calls between
// taps.
void tap(ModifierSheetState& state, int modifierIndex, const char* optionId) {
    const Modifier& m = mod(state, modifierIndex);
    state.toggle(m, m.option(QString::fromLatin1(optionId)));
}

// A required group with min 0 still needs one option, so case f reads "de 1 a 3" and case h "al
// menos 1". Where minimum and maximum meet, as in g with 2 and 2, the text shrinks to one number.
// Single choice reads the same whether required or not.
TEST(ModifierSheetRuleTextTest, NamesEachRule) {
    const struct {
        Modifier modifier;
        QString text;
    } cases[] = {
        {modifier("a", {}, true, SelectionType::single), QStringLiteral("Elige 1")},
        {modifier("b", {}, false, SelectionType::single), QStringLiteral("Elige 1")},
        {modifier("c", {}, false, SelectionType::multiple), QStringLiteral("Elige los que quieras")},
        {modifier("d", {}, false, SelectionType::multiple, 2), QStringLiteral("Elige al menos 2")},
        {modifier("e", {}, false, SelectionType::multiple, 0, 3), QStringLiteral("Elige hasta 3")},
        {modifier("f", {}, true, SelectionType::multiple, 0, 3), QStringLiteral("Elige de 1 a 3")},
        {modifier("g", {}, false, SelectionType::multiple, 2, 2), QStringLiteral("Elige 2")},
        {modifier("h", {}, true, SelectionType::multiple), QStringLiteral("Elige al menos 1")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ModifierSheetState::ruleText(c.modifier), c.text) << c.modifier.id().toStdString();
    }
}

TEST(ModifierSheetStateTest, TogglesFollowTheGroupRules) {
    const Modifier required = modifier("r", {option("a"), option("b")}, true, SelectionType::single);
    const Modifier optional = modifier("o", {option("a"), option("b")}, false, SelectionType::single);
    const Modifier two =
        modifier("t", {option("a"), option("b"), option("c")}, false, SelectionType::multiple, 0, 2);
    const Modifier stock =
        modifier("s", {option("a", 0, true, 0), option("b")}, false, SelectionType::multiple);
    // Taps run in order on a fresh state. With a maximum of two and the taps a, b, a, c, the first
    // two fill the group, the second tap on a frees a place and c then fits, which leaves b and c.
    const struct {
        const char* name;
        Modifier group;
        QStringList taps;
        QStringList chosen;
    } cases[] = {
        {"required single keeps its choice on a second tap", required, {"a", "a"}, {"a"}},
        {"required single moves to another option", required, {"a", "b"}, {"b"}},
        {"optional single clears on a second tap", optional, {"a", "a"}, {}},
        {"a third option past a maximum of two is ignored", two, {"a", "b", "c"}, {"a", "b"}},
        {"after unchoosing one another fits", two, {"a", "b", "a", "c"}, {"b", "c"}},
        {"a sold-out option cannot be chosen", stock, {"a", "b"}, {"b"}},
    };
    for (const auto& c : cases) {
        ModifierSheetState state(inputFor(Product(Product::Fields{.id = QStringLiteral("p"),
                                                                  .name = QStringLiteral("P"),
                                                                  .price = Money(1000),
                                                                  .modifiers = {c.group}})));
        for (const QString& id : c.taps) {
            state.toggle(c.group, c.group.option(id));
        }
        // Lists are compared, so the order of the ids counts as well as which ones are there.
        EXPECT_EQ(state.selected(c.group.id()), c.chosen) << c.name;
    }
}

TEST(ModifierSheetStateTest, ConfirmingWithoutARequiredChoiceFlagsItsGroupUntilChosen) {
    ModifierSheetState state(inputFor(lomo()));
    tap(state, 1, "o-huevo");
    // The refused submit() leaves the sheet open and turns the flags on. The later tap on o-medio
    // clears them through toggle(), without another submit().
    EXPECT_FALSE(state.submit());
    EXPECT_EQ(state.flagged(), QSet<QString>{QStringLiteral("m-termino")});
    EXPECT_EQ(state.missingText(mod(state, 0)), QStringLiteral("Elige 1 opción"));
    tap(state, 0, "o-medio");
    EXPECT_TRUE(state.flagged().isEmpty());
    const auto lines = state.submit();
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 1);
    EXPECT_EQ(lines->first().id(), QStringLiteral("linea-1"));
    // Selections come in catalogue order, not tap order: o-huevo was tapped first, yet it stands
    // at index 1, behind the choice of m-termino.
    ASSERT_EQ(lines->first().selections().size(), 2);
    EXPECT_EQ(lines->first().selections()[1].extraPrice(), Money(300));
    // 3600 + 300 = 3900, shown as S/ 39.00. A quantity of one is left out of the label.
    EXPECT_EQ(state.buttonLabel(), QStringLiteral("Agregar · S/ 39.00"));
    EXPECT_FALSE(state.submit()) << "a closing sheet gives no second result";
}

TEST(ModifierSheetStateTest, SplitPlatesGroupIntoLines) {
    ModifierSheetState state(inputFor(lomo()));
    // The quantity goes up before the split, since canSplit() is false for a single plate. Three
    // plates then exist, with plate 0 shown.
    state.setQuantity(3);
    state.setSplit(true);
    tap(state, 0, "o-medio");
    state.showPlate(1);
    tap(state, 0, "o-bien");
    tap(state, 1, "o-palta");
    state.showPlate(2);
    tap(state, 0, "o-medio");
    // Plates 0 and 2 carry the same choice and merge, so there are 2 plates at 3600 and 1 at 3600
    // + 350 = 3950, in the order in which their first plate appears. The total is 7200 + 3950 =
    // 11150.
    const auto groups = state.groups();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].count, 2);
    EXPECT_EQ(state.total(), Money(3600) * 2 + Money(3950));
    EXPECT_EQ(state.buttonLabel(), QStringLiteral("Agregar 3 · S/ 111.50"));
    const auto lines = state.submit();
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 2);
    // The first group keeps the id the sheet was opened with, and the next one draws its id from
    // newId.
    EXPECT_EQ(lines->at(0).id(), QStringLiteral("linea-1"));
    EXPECT_EQ(lines->at(0).quantity(), 2);
    EXPECT_EQ(lines->at(1).id(), QStringLiteral("nueva-1"));
    EXPECT_EQ(lines->at(1).quantity(), 1);
}

TEST(ModifierSheetStateTest, PlatesFollowTheQuantityAndTheSplit) {
    ModifierSheetState state(inputFor(lomo()));
    state.setQuantity(2);
    state.setSplit(true);
    state.showPlate(1);
    tap(state, 0, "o-34");
    // Growing from two plates to four appends copies of plate 1, the last one, so plate 3 holds
    // o-34 without having been tapped.
    state.setQuantity(4);
    ASSERT_EQ(state.plates().size(), 4);
    EXPECT_EQ(state.plates()[3].value(QStringLiteral("m-termino")), QStringList{QStringLiteral("o-34")})
        << "new plates copy the last one";
    // Plate 0 gets a different choice, so that turning the split off shows whether the shown plate
    // or the first one is kept.
    state.showPlate(0);
    tap(state, 0, "o-medio");
    state.showPlate(1);
    state.setSplit(false);
    EXPECT_FALSE(state.split());
    EXPECT_EQ(state.plates().size(), 1);
    EXPECT_EQ(state.selected(QStringLiteral("m-termino")), QStringList{QStringLiteral("o-34")})
        << "split off keeps the shown plate";
    state.setSplit(true);
    // Back at one plate the split ends by itself, and canSplit() turns false.
    state.setQuantity(1);
    EXPECT_FALSE(state.split());
    EXPECT_FALSE(state.canSplit());
}

TEST(ModifierSheetStateTest, ConfirmingShowsTheFirstIncompletePlate) {
    ModifierSheetState state(inputFor(lomo()));
    state.setQuantity(3);
    state.setSplit(true);
    tap(state, 0, "o-medio");
    // Plate 1 is the one left without its required choice. submit() is called from plate 2, so the
    // state has to move back to show the gap.
    state.showPlate(2);
    tap(state, 0, "o-medio");
    EXPECT_FALSE(state.submit());
    EXPECT_EQ(state.currentPlate(), 1);
    EXPECT_TRUE(state.showMissing());
    EXPECT_EQ(state.flagged(), QSet<QString>{QStringLiteral("m-termino")});
    // flagged() is worked out for the shown plate alone: plate 0 has its choice, so nothing is
    // flagged there although plate 1 is still incomplete.
    state.showPlate(0);
    EXPECT_TRUE(state.flagged().isEmpty()) << "the flags follow the shown plate";
}

TEST(ModifierSheetStateTest, AnEditedLineOpensWithTheOptionsThatStillExist) {
    // Of the three saved choices lomo() still has one, o-medio in m-termino. o-tocino is not among
    // its extras, and m-salsa is not a group of the product at all.
    const TicketItem line(TicketItem::Fields{
        .id = QStringLiteral("linea-vieja"),
        .productId = QStringLiteral("p-lomo"),
        .name = QStringLiteral("Lomo saltado"),
        .unitPrice = Money(3600),
        .quantity = 2,
        .selections = {SelectedOption(QStringLiteral("m-termino"), QStringLiteral("Término"),
                                      QStringLiteral("o-medio"), QStringLiteral("Término medio"), Money()),
                       SelectedOption(QStringLiteral("m-extras"), QStringLiteral("Extras"),
                                      QStringLiteral("o-tocino"), QStringLiteral("Tocino"), Money(400)),
                       SelectedOption(QStringLiteral("m-salsa"), QStringLiteral("Salsa"),
                                      QStringLiteral("o-criolla"), QStringLiteral("Criolla"), Money())},
        .note = QStringLiteral("sin cebolla"),
    });
    ModifierSheetState state(inputFor(lomo(), line, {line}));
    EXPECT_EQ(state.quantity(), 2);
    EXPECT_FALSE(state.split());
    EXPECT_EQ(state.note(), QStringLiteral("sin cebolla"));
    EXPECT_EQ(state.selected(QStringLiteral("m-termino")), QStringList{QStringLiteral("o-medio")});
    EXPECT_TRUE(state.selected(QStringLiteral("m-extras")).isEmpty());
    // 2 × 3600 = 7200. The 400 of the dropped o-tocino does not count, so the price follows the
    // choices still held.
    EXPECT_EQ(state.buttonLabel(), QStringLiteral("Guardar cambios · S/ 72.00"));
    const auto lines = state.submit();
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 1);
    EXPECT_EQ(lines->first().id(), QStringLiteral("linea-vieja"));
    EXPECT_EQ(lines->first().selections().size(), 1);
    EXPECT_EQ(lines->first().note(), QStringLiteral("sin cebolla"));
}

TEST(ModifierSheetStateTest, StockLimitsTheLinesAndTheEditedLineDoesNotCountAgainstItself) {
    Product counted(Product::Fields{.id = QStringLiteral("p-suspiro"),
                                    .name = QStringLiteral("Suspiro limeño"),
                                    .price = Money(1000),
                                    .trackStock = true,
                                    .stockQty = 2});
    // The ticket already holds both pieces in stock, so adding one more would need 3 against a
    // stock of 2.
    const TicketItem held =
        TicketItem::fromProduct(counted, QStringLiteral("linea-a"), QStringLiteral("w"), std::nullopt, 2);
    ModifierSheetState adding(inputFor(counted, std::nullopt, {held}));
    EXPECT_FALSE(adding.submit());
    ASSERT_TRUE(adding.error());
    EXPECT_FALSE(adding.closing());
    // The quantity was 1 already, so the call clears the error even when the number stays the
    // same.
    adding.setQuantity(1);
    EXPECT_FALSE(adding.error()) << "a quantity change clears the error";

    // Here the held line is also the one being edited. Left out of the count, it needs 2 of 2;
    // counted against itself, it would need 4 and be refused.
    ModifierSheetState editing(inputFor(counted, held, {held}));
    EXPECT_TRUE(editing.submit());
}

TEST(ModifierSheetStateTest, MissingTextSaysWhenTooFewOptionsAreLeft) {
    // The group asks for two options, but a is sold out and just b can be chosen. One is fewer
    // than two, so the text says the options have run out instead of asking for a number that
    // cannot be reached.
    const Modifier scarce =
        modifier("s", {option("a", 0, true, 0), option("b", 0, true, 1)}, false, SelectionType::multiple, 2);
    ModifierSheetState state(inputFor(Product(Product::Fields{.id = QStringLiteral("p"),
                                                              .name = QStringLiteral("P"),
                                                              .price = Money(1000),
                                                              .modifiers = {scarce}})));
    EXPECT_FALSE(state.submit());
    EXPECT_EQ(state.missingText(scarce), QStringLiteral("No quedan opciones disponibles"));
}

TEST(ModifierSheetStateTest, RemoveGivesAnEmptyListOnlyWhileEditing) {
    ModifierSheetState adding(inputFor(lomo()));
    // While adding there is no line to take away, so the optional is empty. While editing it holds
    // an empty list, and the two must be told apart: the second means that the line goes.
    EXPECT_FALSE(adding.remove());
    const TicketItem line = TicketItem::fromProduct(
        Product(Product::Fields{.id = QStringLiteral("p"), .name = QStringLiteral("P"), .price = Money(500)}),
        QStringLiteral("l"), QStringLiteral("w"));
    ModifierSheetState editing(inputFor(
        Product(Product::Fields{.id = QStringLiteral("p"), .name = QStringLiteral("P"), .price = Money(500)}),
        line));
    const auto removed = editing.remove();
    ASSERT_TRUE(removed);
    EXPECT_TRUE(removed->isEmpty());
    // The first remove() has put the state into closing, so a repeated call gives nothing.
    EXPECT_FALSE(editing.remove());
}

} // namespace
} // namespace tepali
