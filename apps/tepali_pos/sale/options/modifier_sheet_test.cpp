/*
 * Drives the dish options sheet with taps and keys in a real window over the demonstration's data,
 * and checks what it shows, where its controls stand and what it hands back. open() starts a
 * coroutine that waits for the sheet and stores its result in the fixture, while the test goes on
 * with widgets found by object name. Input is followed by a settle before the widgets are read. A
 * test that opens the sheet several times closes it, waits for the answer and resets it before the
 * next round, or the next wait would end at once on the old answer.
 */
#include "apps/tepali_pos/sale/options/modifier_sheet.h"

#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_ui/testing/widget_driver.h"
#include "tepali_ui/theme/tepali_space.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/checkout/take_away_name_dialog.h"
#include "apps/tepali_pos/sale/options/modifier_group_card.h"
#include "apps/tepali_pos/sale/parts/quantity_stepper.h"
#include "apps/tepali_pos/sale/testing/window_content.h"
#include "apps/tepali_pos/testing/child_widget.h"
#include "tepali_ui/testing/screen_checks.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/theme/tepali_colors.h"

namespace tepali {
namespace {

using test::WidgetDriver;
// The coroutine runs up to the co_await when called and resumes when the sheet is done. The outer
// optional of `answer` tells whether the sheet has finished; the inner one is what it gave: lines,
// an empty list for a removal, or none. Both pointers are written long after this call has
// returned, so what they point at must outlive the sheet.
QCoro::Task<> modifierOpenSheet(QWidget* context, ModifierSheetInput input,
                                std::optional<std::optional<QList<TicketItem>>>* answer, int* answers) {
    auto shown = showModifierSheet(context, std::move(input));
    *answer = co_await std::move(shown);
    ++*answers;
}

/// The dish options sheet over the demonstration's "Lomo saltado", in a window of its own.
class ModifierSheetTest : public PosThemedTest {
protected:
    // Starts the sheet on "Lomo saltado", new or with a line to edit, and returns with `sheet`
    // pointing at it. An edited line lends its id to lineId and is also the one line on the
    // ticket.
    void open(QSize size = {1280, 800}, std::optional<TicketItem> editing = std::nullopt) {
        window.resize(size);
        window.show();
        // Keyboard focus belongs to the active window, so the focus checks depend on this.
        QApplication::setActiveWindow(&window);
        std::optional<Product> lomo;
        for (const Product& product : data.products()) {
            if (product.id() == QStringLiteral("p-lomo")) {
                lomo = product;
            }
        }
        // *lomo is read without a check: the demonstration's catalogue must contain p-lomo.
        ModifierSheetInput input{.product = *lomo,
                                 .lineId = editing ? editing->id() : QStringLiteral("linea-nueva"),
                                 .newId = [this] { return data.newId(); },
                                 .editing = editing,
                                 .workerId = QStringLiteral("w-delia"),
                                 .openPrice = std::nullopt,
                                 .ticketItems = editing ? QList<TicketItem>{*editing} : QList<TicketItem>{},
                                 .photo = std::nullopt};
        // The returned task is dropped and the coroutine goes on by itself until the sheet is
        // done. The pointers lead to fixture members, which last for the whole test.
        modifierOpenSheet(&window, std::move(input), &answer, &answers);
        WidgetDriver::settle();
        sheet = &test::childOf<AdaptiveSheet>(window);
    }

    /// The widget with `key` in the sheet, or none.
    QWidget* inSheet(const QString& key) const {
        // findChild also finds hidden widgets, so a null result says that the widget is not in the
        // sheet at all, and a non-null one says nothing about its visibility.
        return sheet != nullptr ? sheet->findChild<QWidget*>(key) : nullptr;
    }

    // Works while adding; for an edited line the main button has the key guardar-plato.
    QString mainLabel() const { return driver.find<QPushButton>(QStringLiteral("agregar-producto")).text(); }

    // The key goes straight to `target`, whichever widget has the focus.
    void enter(QWidget* target) {
        QTest::keyClick(target, Qt::Key_Return);
        WidgetDriver::settle();
    }

    // Declared before `window` and so destroyed after it, because the sheet's newId callback
    // reaches into it.
    PosData data{std::make_unique<DemoBackend>()};
    QWidget window;
    test::WidgetDriver driver{&window};
    // Null until open() has run, which is why inSheet() tests it.
    AdaptiveSheet* sheet = nullptr;
    std::optional<std::optional<QList<TicketItem>>> answer;
    // Counts the finished sheets, which `answer` cannot show, since a second result would
    // overwrite the first.
    int answers = 0;
};

TEST_F(ModifierSheetTest, AMissingRequiredChoiceIsFlaggedAndTheTotalFollowsTheOptions) {
    open();
    saveScreenshot(&window, QStringLiteral("hoja-opciones-tableta"));
    // Nothing is chosen yet. m-termino is required and gets its error line; m-extras has no
    // minimum and gets none.
    driver.tap(QStringLiteral("agregar-producto"));
    EXPECT_NE(inSheet(QStringLiteral("error-grupo-m-termino")), nullptr);
    EXPECT_EQ(inSheet(QStringLiteral("error-grupo-m-extras")), nullptr);
    EXPECT_FALSE(answer.has_value());
    saveScreenshot(&window, QStringLiteral("hoja-opciones-falta-termino"));
    driver.tap(QStringLiteral("opcion-o-medio"));
    EXPECT_EQ(inSheet(QStringLiteral("error-grupo-m-termino")), nullptr);
    driver.tap(QStringLiteral("opcion-o-huevo"));
    // 3600 + 300 for o-huevo makes 3900. The price checked next stays at the product's own 3600,
    // without the options.
    EXPECT_EQ(mainLabel(), QStringLiteral("Agregar · S/ 39.00"));
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("precio-producto")).text(), QStringLiteral("S/ 36.00"));
}

TEST_F(ModifierSheetTest, AFullGroupSaysItsMaximumAndBlocksTheOtherTiles) {
    open();
    for (const char* id : {"opcion-o-huevo", "opcion-o-queso", "opcion-o-palta"}) {
        driver.tap(QString::fromLatin1(id));
    }
    // With three of three chosen, the rule line changes from the rule to the maximum that has been
    // reached.
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("regla-m-extras")).text(), QStringLiteral("Máximo 3"));
    // A tap on a chosen tile takes the choice back, so two remain and the usual rule text returns.
    driver.tap(QStringLiteral("opcion-o-queso"));
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("regla-m-extras")).text(), QStringLiteral("Elige hasta 3"));
}

// A choice changes the marks, not the sheet: groups made again would take the focus off the tile a
// keyboard is on, and put the body back at its top.
TEST_F(ModifierSheetTest, AChoiceKeepsTheCardsTheScrollAndTheFocus) {
    // The small window gives the body something to scroll, without which the scroll check would
    // prove nothing.
    open({400, 600});
    QScrollBar* scrollBar = driver.find<QScrollArea>(QStringLiteral("cuerpo-opciones")).verticalScrollBar();
    ASSERT_GT(scrollBar->maximum(), 0) << "the body scrolls";
    // A body put back at its top would stand at 0, so the far end is where a lost position shows.
    scrollBar->setValue(scrollBar->maximum());
    const int scrolled = scrollBar->value();
    QWidget* card = &driver.find(QStringLiteral("grupo-m-extras"));
    auto* tile = &driver.find<OptionTile>(QStringLiteral("opcion-o-queso"));
    tile->setFocus();
    QTest::keyClick(tile, Qt::Key_Space);
    WidgetDriver::settle();
    // Addresses are compared, because a card or tile made again would have the same key and look
    // but be another object.
    EXPECT_EQ(&driver.find(QStringLiteral("grupo-m-extras")), card);
    EXPECT_EQ(&driver.find<OptionTile>(QStringLiteral("opcion-o-queso")), tile);
    EXPECT_TRUE(tile->selected());
    EXPECT_EQ(QApplication::focusWidget(), tile);
    EXPECT_EQ(scrollBar->value(), scrolled);
}

TEST_F(ModifierSheetTest, SplitPlatesComeBackAsTwoLines) {
    open({420, 860});
    auto* plus = driver.find<QuantityStepper>(QStringLiteral("cantidad-producto")).plus();
    QTest::mouseClick(plus, Qt::LeftButton);
    WidgetDriver::settle();
    // The stepper is looked up again after the quantity has changed, so the second click does not
    // rest on the old widget living on.
    plus = driver.find<QuantityStepper>(QStringLiteral("cantidad-producto")).plus();
    QTest::mouseClick(plus, Qt::LeftButton);
    WidgetDriver::settle();
    // The switch is there from a quantity of two, so it can be tapped only after the stepper. The
    // plate keys count from 1, unlike the indexes of the state.
    driver.tap(QStringLiteral("modo-distinto"));
    driver.tap(QStringLiteral("opcion-o-medio"));
    driver.tap(QStringLiteral("plato-2"));
    driver.tap(QStringLiteral("opcion-o-bien"));
    driver.tap(QStringLiteral("opcion-o-palta"));
    driver.tap(QStringLiteral("plato-3"));
    // Plates 1 and 3 now agree and plate 2 differs, which gives one line of two and one line of
    // one.
    driver.tap(QStringLiteral("opcion-o-medio"));
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("plato-actual")).text(), QStringLiteral("Plato 3 de 3"));
    EXPECT_NE(inSheet(QStringLiteral("resumen-platos")), nullptr);
    saveScreenshot(&window, QStringLiteral("hoja-opciones-telefono-platos"));
    driver.tap(QStringLiteral("agregar-producto"));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
    // The wait above says that the sheet finished; this says that it finished with lines and was
    // not dismissed.
    ASSERT_TRUE(answer->has_value());
    const QList<TicketItem>& lines = **answer;
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].id(), QStringLiteral("linea-nueva"));
    EXPECT_EQ(lines[0].quantity(), 2);
    // The second id comes from the data's newId(), whose value is not fixed here, so the test asks
    // just for a different one.
    EXPECT_NE(lines[1].id(), QStringLiteral("linea-nueva"));
    EXPECT_EQ(lines[1].quantity(), 1);
}

// The card says what each plate group sends to the kitchen; only amounts would not tell the
// waiter which plate is which.
TEST_F(ModifierSheetTest, TheSummaryCardNamesEachGroupOfPlates) {
    for (const QSize size : {QSize(420, 860), QSize(1280, 800)}) {
        const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(name.toStdString());
        open(size);
        QTest::mouseClick(driver.find<QuantityStepper>(QStringLiteral("cantidad-producto")).plus(),
                          Qt::LeftButton);
        WidgetDriver::settle();
        driver.tap(QStringLiteral("modo-distinto"));
        driver.tap(QStringLiteral("opcion-o-medio"));
        driver.tap(QStringLiteral("opcion-o-queso"));
        driver.tap(QStringLiteral("plato-2"));
        driver.tap(QStringLiteral("opcion-o-bien"));
        // The row keys count from 1, in the order of the plates. Within a row the names follow the
        // catalogue, the "Término" before the extra.
        const struct {
            const char* key;
            const char* shown;
        } rows[] = {{"resumen-grupo-1", "1 × Término medio, Queso"}, {"resumen-grupo-2", "1 × Bien cocido"}};
        for (const auto& row : rows) {
            // The expected texts contain × and é, so they are read as UTF-8; fromLatin1 would turn
            // each of these characters into two.
            EXPECT_EQ(driver.find<ElidedLabel>(QString::fromUtf8(row.key)).text(),
                      QString::fromUtf8(row.shown));
        }
        // Amounts are picked out by their S/ prefix among the visible labels, which leaves out the
        // names and hidden labels. The first plate costs 3600 + 250 = 3850 and the second 3600.
        QStringList amounts;
        for (const QLabel* label : driver.find(QStringLiteral("resumen-platos")).findChildren<QLabel*>()) {
            if (label->isVisible() && label->text().startsWith(QStringLiteral("S/"))) {
                amounts.append(label->text());
            }
        }
        EXPECT_EQ(amounts, (QStringList{QStringLiteral("S/ 38.50"), QStringLiteral("S/ 36.00")}));
        // The names sit to the left of their amount, in the card.
        const QWidget& names = driver.find(QStringLiteral("resumen-grupo-1"));
        QWidget& card = driver.find(QStringLiteral("resumen-platos"));
        // Mapping the corner into the card puts both rectangles in one coordinate system. A label
        // that ran past the card's edge would fail here.
        EXPECT_TRUE(card.rect().contains(QRect(names.mapTo(&card, QPoint(0, 0)), names.size())));
        // Brings the card into view for the screenshot, since it can lie below the visible part of
        // the body.
        driver.find<QScrollArea>(QStringLiteral("cuerpo-opciones")).ensureWidgetVisible(&card);
        WidgetDriver::settle();
        saveScreenshot(&window, QStringLiteral("hoja-opciones-resumen-") + name);
        // The round ends as a cancel. The wait lets the coroutine store its result before `answer`
        // is cleared; a result stored after the reset would be taken for that of the next size.
        sheet->reject();
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
        answer.reset();
        WidgetDriver::settle();
        // The closed sheet must be gone before the next open(), which looks for a sheet by its
        // type in the same window.
        EXPECT_TRUE(test::strayWidgets().isEmpty()) << test::strayWidgets().join(u'\n').toStdString();
    }
}

// One dish leaves no empty room for the plates band: the first group stands right under the header
// (the body's own margin apart), and the band of two dishes stands in the footer over the stepper,
// its row of plates and the plate's line over the switch.
TEST_F(ModifierSheetTest, TheBandStandsOverTheStepperAndNothingIsEmptyForIt) {
    for (const QSize size : {QSize(360, 640), QSize(800, 600), QSize(1280, 800)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        open(size);
        // Positions are taken in the sheet's coordinates, because the header, the body's cards and
        // the footer's controls have different parents and their own y() values could not be
        // compared.
        const auto top = [this](const QString& key) { return driver.find(key).mapTo(sheet, QPoint()).y(); };
        const QWidget& header = driver.find(QStringLiteral("cabecera-opciones"));
        EXPECT_EQ(top(QStringLiteral("grupo-m-termino")) -
                      (top(QStringLiteral("cabecera-opciones")) + header.height()),
                  Space::l);
        QTest::mouseClick(driver.find<QuantityStepper>(QStringLiteral("cantidad-producto")).plus(),
                          Qt::LeftButton);
        WidgetDriver::settle();
        driver.tap(QStringLiteral("modo-distinto"));
        // A smaller y is higher up, so the three checks read from the top: the plate's line, the
        // row of plates, the switch, the stepper.
        EXPECT_LT(top(QStringLiteral("plato-actual")), top(QStringLiteral("fila-platos")));
        EXPECT_LT(top(QStringLiteral("fila-platos")), top(QStringLiteral("modo-distinto")));
        EXPECT_LT(top(QStringLiteral("modo-distinto")), top(QStringLiteral("cantidad-producto")));
        // The order alone would also hold for a band at the end of the body, so its place in the
        // footer is checked too.
        EXPECT_TRUE(driver.find(QStringLiteral("pie-opciones"))
                        .isAncestorOf(&driver.find(QStringLiteral("modo-distinto"))));
        sheet->reject();
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
        answer.reset();
        WidgetDriver::settle();
    }
}

// A quick second tap on the plus must land where the first did: the plates band that the second
// dish brings may not move the footer.
TEST_F(ModifierSheetTest, ThePlusStaysUnderTheFingerWhenTheSecondDishBringsThePlates) {
    for (const QSize size : {QSize(1280, 800), QSize(800, 600), QSize(420, 860)}) {
        const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(name.toStdString());
        open(size);
        // The same pointer is used before and after the click, so the stepper and its plus have to
        // survive the change of quantity.
        QWidget* plus = driver.find<QuantityStepper>(QStringLiteral("cantidad-producto")).plus();
        // Global coordinates catch a move of the whole dialog as well as a move inside it.
        const QPoint before = plus->mapToGlobal(QPoint(0, 0));
        EXPECT_EQ(inSheet(QStringLiteral("modo-distinto")), nullptr);
        saveScreenshot(&window, QStringLiteral("hoja-opciones-cantidad-1-") + name);
        QTest::mouseClick(plus, Qt::LeftButton);
        WidgetDriver::settle();
        // If the band had not come, the unchanged position would prove nothing.
        ASSERT_NE(inSheet(QStringLiteral("modo-distinto")), nullptr) << "two dishes show the plates band";
        const QPoint after = plus->mapToGlobal(QPoint(0, 0));
        EXPECT_EQ(after.x(), before.x());
        EXPECT_EQ(after.y(), before.y());
        saveScreenshot(&window, QStringLiteral("hoja-opciones-cantidad-2-") + name);
        sheet->reject();
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
        answer.reset();
        WidgetDriver::settle();
    }
}

// The plates band that the second dish brings and the footer's error line take room the body kept
// under the options: neither moves what a person aims at next, the options, the quantity's plus or
// the main button, in the centred dialog or the bottom sheet.
TEST_F(ModifierSheetTest, TheBandAndTheErrorLineMoveNoControl) {
    const struct {
        const char* name;
        std::function<void()> act;
        /// The keys of the controls that must stay; every control when empty.
        QStringList staying;
    } inputs[] = {
        {"the quantity reaching two",
         [this] {
             QTest::mouseClick(driver.find<QuantityStepper>(QStringLiteral("cantidad-producto")).plus(),
                               Qt::LeftButton);
         },
         {}},
        // The flagged group's own line shows inside its card, over its tiles.
        {"a required choice left empty",
         [this] { driver.tap(QStringLiteral("agregar-producto")); },
         {QStringLiteral("cantidad-producto"), QStringLiteral("agregar-producto")}},
    };
    // On a tall window the centred dialog is shorter than the window allows and grows with its lines.
    for (const QSize size : {QSize(1280, 800), QSize(1280, 1200), QSize(800, 600), QSize(420, 860)}) {
        // The sheet is opened anew for each input, since the first leaves the quantity at two and
        // the second leaves a group flagged.
        for (const auto& input : inputs) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << ", " << input.name);
            open(size);
            // Made after open() and before the input, so that it has the resting places to compare
            // with.
            test::StillnessCheck still(driver);
            input.act();
            WidgetDriver::settle();
            QStringList moved = still.moved();
            if (!input.staying.isEmpty()) {
                // The keys join into one pattern, cantidad-producto|agregar-producto, and entries
                // that match neither are dropped. That leaves out the tiles that the flagged
                // group's own line pushes down.
                moved = moved.filter(QRegularExpression(input.staying.join(u'|')));
            }
            EXPECT_THAT(moved, testing::IsEmpty());
            sheet->reject();
            ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
            answer.reset();
            WidgetDriver::settle();
        }
    }
}

TEST_F(ModifierSheetTest, EnterConfirmsOnlyFromTheNoteOrNothingAndOnlyOnce) {
    open();
    // The required choice is made first, so where the sheet stays open below, it is because of
    // where Enter went and not because a plate is incomplete.
    driver.tap(QStringLiteral("opcion-o-medio"));

    auto* segment = inSheet(QStringLiteral("modo-distinto"));
    EXPECT_EQ(segment, nullptr) << "no plates band for one dish";
    QTest::mouseClick(driver.find<QuantityStepper>(QStringLiteral("cantidad-producto")).plus(),
                      Qt::LeftButton);
    WidgetDriver::settle();
    segment = inSheet(QStringLiteral("modo-distinto"));
    ASSERT_NE(segment, nullptr);
    segment->setFocus();
    enter(segment);
    EXPECT_FALSE(answer.has_value()) << "Enter on a focused segment is the segment's";

    auto* other = new TakeAwayNameDialog(&window, std::nullopt);
    other->open();
    WidgetDriver::settle();
    auto* note = &driver.find<QLineEdit>(QStringLiteral("nota-producto"));
    // The key goes to the other dialog while the options sheet is still open in the same window.
    QTest::keyClick(other, Qt::Key_Return);
    WidgetDriver::settle();
    EXPECT_FALSE(answer.has_value()) << "Enter under another dialog is that dialog's";
    other->reject();
    delete other;
    WidgetDriver::settle();

    note->setFocus();
    QTest::keyClicks(note, QStringLiteral("sin cebolla"));
    // The field itself answers Enter whatever is held; Ctrl, Alt or Meta with it do nothing.
    const struct {
        const char* name;
        Qt::KeyboardModifiers held;
    } heldKeys[] = {{"Ctrl", Qt::ControlModifier}, {"Alt", Qt::AltModifier}, {"Meta", Qt::MetaModifier}};
    for (const auto& held : heldKeys) {
        QTest::keyClick(note, Qt::Key_Return, held.held);
        // Enter on the number pad is a key of its own and comes with KeypadModifier, so both forms
        // are tried with the held key.
        QTest::keyClick(note, Qt::Key_Enter, held.held | Qt::KeypadModifier);
        WidgetDriver::settle();
        ASSERT_FALSE(answer.has_value()) << held.name << "+Enter in the note does nothing";
    }
    // Two presses with no settle between them, as from a doubled key: the second must not bring a
    // second answer.
    QTest::keyClick(note, Qt::Key_Return);
    QTest::keyClick(note, Qt::Key_Return);
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
    WidgetDriver::settle();
    EXPECT_EQ(answers, 1);
    ASSERT_TRUE(answer->has_value());
    ASSERT_EQ((*answer)->size(), 1);
    // Both plates carry the same choices, so a quantity of two comes back as one line of two.
    EXPECT_EQ((*answer)->first().quantity(), 2);
    EXPECT_EQ((*answer)->first().note(), QStringLiteral("sin cebolla"));
}

/// A ticket's line of Lomo saltado, cooked "Término medio", with `extras`.
TicketItem lomoLine(int quantity, QList<SelectedOption> extras) {
    // The unit price on the line is the dish alone at 3600; the price of an extra stays on its own
    // selection.
    QList<SelectedOption> selections{SelectedOption(QStringLiteral("m-termino"), QStringLiteral("Término"),
                                                    QStringLiteral("o-medio"),
                                                    QStringLiteral("Término medio"), Money())};
    selections.append(extras);
    return TicketItem(TicketItem::Fields{
        .id = QStringLiteral("linea-vieja"),
        .productId = QStringLiteral("p-lomo"),
        .name = QStringLiteral("Lomo saltado"),
        .unitPrice = Money(3600),
        .quantity = quantity,
        .selections = selections,
    });
}

TEST_F(ModifierSheetTest, EditingALineOffersToRemoveIt) {
    // The demonstration's dish has no o-tocino, so its 400 is dropped on opening and the button
    // reads 3600 instead of 4000.
    open({1280, 800},
         lomoLine(1, {SelectedOption(QStringLiteral("m-extras"), QStringLiteral("Extras"),
                                     QStringLiteral("o-tocino"), QStringLiteral("Tocino"), Money(400))}));
    saveScreenshot(&window, QStringLiteral("hoja-opciones-editar"));
    EXPECT_EQ(driver.find<QPushButton>(QStringLiteral("guardar-plato")).text(),
              QStringLiteral("Guardar cambios · S/ 36.00"));
    EXPECT_EQ(
        driver.find<QPushButton>(QStringLiteral("quitar-plato")).palette().color(QPalette::ButtonText).rgba(),
        TepaliColors::kDanger)
        << "removing the dish reads in the danger red, not in the text buttons' purple";
    driver.tap(QStringLiteral("quitar-plato"));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
    // A removal is a list with nothing in it, while a dismissed sheet gives no list, so the inner
    // optional is checked before the list.
    ASSERT_TRUE(answer->has_value());
    EXPECT_TRUE((*answer)->isEmpty());
}

/// Whether the main button's label fits between its paddings in the font the button is drawn with.
bool labelFits(const QPushButton& button) {
    // initFrom copies what any widget has, such as its rectangle and state, but not the text,
    // which is therefore set by hand before the style works out the room for the contents.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    // Measured in the button's current font, so a label that fits because its font has shrunk
    // passes.
    return QFontMetrics(button.font()).horizontalAdvance(button.text()) <= room.width();
}

TEST_F(ModifierSheetTest, TheMainLabelShrinksToFitANarrowButtonAndGrowsBackWhenItWidens) {
    // Three plates give 3 × 3600 = 10800, which makes a longer label than a single plate does.
    open({1280, 800}, lomoLine(3, {}));
    auto& button = driver.find<QPushButton>(QStringLiteral("guardar-plato"));
    // Taken at the full width before the window is resized, as the size that the label has to
    // return to.
    const int full = button.font().pixelSize();
    // The widths go down, up and down again, so the label is fitted after growing as well as after
    // shrinking.
    for (const int width : {519, 600, 1280, 519}) {
        SCOPED_TRACE(width);
        window.resize(width, 800);
        WidgetDriver::settle();
        // The text must stay whole: a shortened one could fit without the font having changed.
        EXPECT_EQ(button.text(), QStringLiteral("Guardar cambios · S/ 108.00"));
        EXPECT_TRUE(labelFits(button)) << button.font().pixelSize() << " px in " << button.width() << " px";
    }
    saveScreenshot(&window, QStringLiteral("hoja-opciones-editar-angosta"));
    window.resize(1280, 800);
    WidgetDriver::settle();
    EXPECT_EQ(button.font().pixelSize(), full) << "a wide button takes the label's own size back";
}

TEST_F(ModifierSheetTest, AGroupCardIsAsTallAsItsTileRows) {
    for (const QSize size : {QSize(1280, 800), QSize(400, 800)}) {
        SCOPED_TRACE(size.width());
        open(size);
        // The anchor keeps out keys such as error-grupo-m-termino and resumen-grupo-1, which
        // contain grupo- but are not cards.
        const QList<QWidget*> cards =
            sheet->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^grupo-")));
        ASSERT_FALSE(cards.isEmpty());
        for (const QWidget* card : cards) {
            // The lowest tile edge, in the card's coordinates, marks the end of the last row
            // however many columns the tiles take.
            int tilesBottom = 0;
            for (const QWidget* tile :
                 card->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^opcion-")))) {
                tilesBottom = std::max(tilesBottom, tile->mapTo(card, QPoint(0, tile->height())).y());
            }
            // 16 px are left under the last row, give or take 1. A card stretched to fill spare
            // height would leave more, and one cut short would leave less.
            EXPECT_NEAR(card->height() - tilesBottom, 16, 1) << card->objectName().toStdString();
        }
        sheet->reject();
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
        answer.reset();
        WidgetDriver::settle();
    }
}

TEST_F(ModifierSheetTest, OnAShortScreenTheWholeSheetScrollsAsOne) {
    const struct {
        QSize window;
        // True when the footer lies inside the scrolled body and moves with it; otherwise it
        // stands outside and stays in view.
        bool footerScrolls;
    } cases[] = {{{400, 480}, true}, {{400, 800}, false}, {{1280, 800}, false}};
    // The first two windows are both 400 wide, so it is the height, 480 against 800, that decides
    // between them.
    for (const auto& c : cases) {
        open(c.window);
        auto* body = &driver.find(QStringLiteral("cuerpo-opciones"));
        auto* footer = &driver.find(QStringLiteral("pie-opciones"));
        EXPECT_EQ(body->isAncestorOf(footer), c.footerScrolls)
            << c.window.width() << "x" << c.window.height();
        if (c.footerScrolls) {
            saveScreenshot(&window, QStringLiteral("hoja-opciones-pantalla-baja"));
        }
        sheet->reject();
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
        answer.reset();
        WidgetDriver::settle();
    }
}

} // namespace
} // namespace tepali
