/*
 * Drives the amount dialog through its widgets, with taps on object names and real key events, and
 * checks the labels, colours, positions and answers that result. A coroutine started for each
 * dialog waits for it to end and writes the outcome into a variable that the tests poll, since the
 * test body itself cannot await. Three builders give the dialog's fields for counting, opening and
 * withdrawing cash, and most tests run tables of cases over them. Where a test opens several
 * dialogs under the one shared window, each must be ended and deleted before the next, or lookups
 * by name could meet the old one.
 */
#include "apps/tepali_pos/cash/cash_amount_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "apps/tepali_pos/common/row_chip.h"
#include "apps/tepali_pos/testing/gated_pin_backend.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "apps/tepali_pos/sale/sale_dialogs.h"
#include "apps/tepali_pos/testing/child_widget.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_core/catalog/catalog.h"
#include "tepali_ui/testing/screen_checks.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

using test::typeDigits;
using test::WidgetDriver;
using Answer = std::optional<std::optional<CashAmountResult>>;

// A QCoro task runs at the call until its first suspension, so the caller gets control back while
// the dialog still waits for input. In Answer the outer optional tells a finished dialog from a
// pending one, and the inner one holds the dialog's own outcome, which may be nothing.
QCoro::Task<> ask(CashAmountDialog* dialog, Answer* answer) {
    auto asked = awaitDialog(dialog);
    *answer = co_await std::move(asked);
}

// The product is taken by value so that the coroutine's frame owns it across the suspension;
// `context` and `answer` are plain pointers and must outlive the wait.
QCoro::Task<> askPrice(QWidget* context, Product product, std::optional<std::optional<Money>>* answer) {
    auto asked = askOpenPrice(context, std::move(product));
    *answer = co_await std::move(asked);
}

/// The fields of the counted cash at close: no reasons, an expected cash, zero allowed.
CashAmountFields countedCash() {
    CashAmountFields fields;
    fields.title = QStringLiteral("Cerrar caja");
    fields.amountLabel = QStringLiteral("Efectivo contado");
    fields.confirmLabel = QStringLiteral("Seguir");
    fields.message = QStringLiteral("Cuenta el efectivo de la caja.");
    // Money counts hundredths: 12'000 is the S/ 120.00 that the dialog shows as expected. With no
    // reasons set, an answer from these fields carries an amount and an empty reason.
    fields.expectedCash = Money(12'000);
    fields.allowZero = true;
    return fields;
}

/// The fields of the opening cash: four quick amounts, no reasons, zero allowed.
CashAmountFields openingCash() {
    CashAmountFields fields;
    fields.title = QStringLiteral("Abrir caja");
    fields.amountLabel = QStringLiteral("Efectivo inicial");
    fields.confirmLabel = QStringLiteral("Abrir caja");
    fields.message = QStringLiteral("¿Con cuánto efectivo empieza la caja? Es el fondo para dar vuelto.");
    // In hundredths, so S/ 50, S/ 100, S/ 200 and S/ 300.
    fields.quickAmounts = {Money(5'000), Money(10'000), Money(20'000), Money(30'000)};
    fields.allowZero = true;
    return fields;
}

/// The fields of a cash withdrawal: quick amounts, reasons, no zero.
CashAmountFields cashOut() {
    CashAmountFields fields;
    fields.title = QStringLiteral("Sacar efectivo");
    fields.amountLabel = QStringLiteral("Monto");
    fields.confirmLabel = QStringLiteral("Sacar");
    fields.message = QStringLiteral("El efectivo que sale de la caja.");
    fields.quickAmounts = {Money(1'000), Money(2'000), Money(5'000), Money(10'000)};
    // The order matters to the tests: the chips are found by position, "motivo-1" for the first
    // text and "motivo-2" for the second. The chip "otro-motivo" for a free text comes besides
    // these and is not listed.
    fields.reasons = QStringList{QStringLiteral("Pago a proveedor"), QStringLiteral("Gastos menores")};
    fields.note = QStringLiteral("Queda registrado en el turno.");
    return fields;
}

// Hosts the dialogs in one visible window. The driver is rooted at that window, so it finds the
// widgets of a dialog because the dialog is the window's child.
class CashAmountDialogTest : public PosThemedTest {
protected:
    void SetUp() override {
        // The base goes first so that its own set-up is in place before the window is shown.
        PosThemedTest::SetUp();
        window.resize(1024, 768);
        window.show();
        // Qt gives keyboard focus only inside an active window, and several tests wait for the
        // reason field to hold it.
        QApplication::setActiveWindow(&window);
    }

    // Starts a dialog and returns while it is pending; the pointer is good until close() has
    // flushed the deletions. The old answer is cleared first, otherwise a wait in the next case
    // would end at once on the previous outcome.
    CashAmountDialog* open(CashAmountFields fields) {
        answer.reset();
        auto* dialog = new CashAmountDialog(&window, std::move(fields));
        // The returned task is dropped on purpose of the design: the coroutine goes on by itself
        // and writes into the fixture's member later, which is why the target must not be a local
        // of this method.
        ask(dialog, &answer);
        // Lets the queued show and layout events run, so that the first tap meets widgets in their
        // places.
        QApplication::processEvents();
        return dialog;
    }

    /// Taps the keys of `keys` on the keypad: digits, "." and "<" for "borrar".
    void tapKeys(const QString& keys) const {
        // Goes key by key: "2.<" taps "tecla-2", "tecla-punto" and "tecla-borrar". An empty string
        // taps nothing, which the cases without an amount rely on.
        for (const QChar key : keys) {
            driver.tap(key == u'<'   ? QStringLiteral("tecla-borrar")
                       : key == u'.' ? QStringLiteral("tecla-punto")
                                     : QStringLiteral("tecla-") + key);
        }
    }

    /// The shown label `key`'s text; empty when none is shown, also once a tap closed the dialog.
    QString text(const QString& key) const {
        return driver.isShown(key) ? driver.find<QLabel>(key).text() : QString();
    }

    void snap(const QString& name) {
        // Queued layout and paint work runs first, so the picture shows the state that the last
        // tap led to.
        QApplication::processEvents();
        saveScreenshot(&window, name);
    }

    // Works for both endings: a dialog still pending is rejected, one already answered is left as
    // it is. Either way the coroutine must have written its answer before the dialog's memory
    // goes. A failed ASSERT here returns from this helper only, so the calling test goes on.
    void close(CashAmountDialog* dialog) {
        if (!answer) {
            dialog->reject();
        }
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
        // Deferred deletions otherwise wait for control to return to an event loop, which does not
        // happen between two cases of a loop. Sending them now takes the ended dialog out of the
        // window before the next one brings widgets of the same names.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget window;
    WidgetDriver driver{&window};
    // Empty while the dialog is pending. open() clears it, the coroutine fills it, and the waits
    // poll it.
    Answer answer;
};

// The keypad edits a text, not a number, which is why "5." and "50.5" stay as typed. The rows pin
// its rules: one point at most, a lone leading zero gives way to the next digit, six digits before
// the point and two after it. "1234567" thus loses its 7, while "123456.999" still takes the point
// and two nines. "12.5<<" drops the 5 and then the point, leaving "12"; erasing an empty amount
// changes nothing.
TEST_F(CashAmountDialogTest, TypingRule) {
    const struct {
        QString keys;
        QString shown;
    } cases[] = {
        {QStringLiteral("<"), QStringLiteral("S/ 0")},
        {QStringLiteral("."), QStringLiteral("S/ 0.")},
        {QStringLiteral("5.."), QStringLiteral("S/ 5.")},
        {QStringLiteral("00"), QStringLiteral("S/ 0")},
        {QStringLiteral("05"), QStringLiteral("S/ 5")},
        {QStringLiteral("0.05"), QStringLiteral("S/ 0.05")},
        {QStringLiteral("1234567"), QStringLiteral("S/ 123456")},
        {QStringLiteral("123456.999"), QStringLiteral("S/ 123456.99")},
        {QStringLiteral("12.5<<"), QStringLiteral("S/ 12")},
        {QStringLiteral("12<<<"), QStringLiteral("S/ 0")},
    };
    for (const auto& c : cases) {
        // Keys add to what is already typed, so each row needs a dialog of its own to start from
        // an empty amount.
        CashAmountDialog* dialog = open(countedCash());
        tapKeys(c.keys);
        EXPECT_EQ(text(QStringLiteral("monto-marcado")), c.shown) << c.keys.toStdString();
        close(dialog);
    }
}

// Each row confirms once and expects either an error with the dialog still open, or an answer. An
// empty amount and a typed zero both appear as "S/ 0", yet they differ here: nothing typed is
// refused even where zero is allowed, while "0." is accepted as Money(0).
TEST_F(CashAmountDialogTest, ConfirmChecks) {
    const auto withZero = [](bool allowZero) {
        CashAmountFields fields = countedCash();
        fields.allowZero = allowZero;
        return fields;
    };
    // These fields allow zero, so a refusal of "0" can come from the validator alone, with its own
    // wording about the price. The upper limit is tried one hundredth above it: 10000.01 against
    // S/ 10,000.00.
    const auto openPrice = [] {
        CashAmountFields fields = countedCash();
        fields.validator = [](Money price) { return OpenPrice::validate(price); };
        return fields;
    };
    // An empty `error` goes with a filled `answered`, and the other way round. Amounts in the
    // answers are in hundredths, so the keys "7.5" give Money(750), and a free reason comes back
    // without its outer spaces.
    const struct {
        const char* name;
        CashAmountFields fields;
        QString keys;
        QString reasonChip;
        QString reasonText;
        QString error;
        std::optional<CashAmountResult> answered;
    } cases[] = {
        {"nothing typed",
         withZero(true),
         {},
         {},
         {},
         QStringLiteral("Marca el monto con las teclas"),
         std::nullopt},
        {"zero allowed",
         withZero(true),
         QStringLiteral("0."),
         {},
         {},
         {},
         CashAmountResult{Money(0), std::nullopt}},
        {"zero refused",
         withZero(false),
         QStringLiteral("0."),
         {},
         {},
         QStringLiteral("El monto debe ser mayor que cero"),
         std::nullopt},
        {"validator refuses zero",
         openPrice(),
         QStringLiteral("0"),
         {},
         {},
         QStringLiteral("El precio debe ser mayor que cero"),
         std::nullopt},
        {"validator refuses too much",
         openPrice(),
         QStringLiteral("10000.01"),
         {},
         {},
         QStringLiteral("El precio puede ser hasta S/ 10,000.00"),
         std::nullopt},
        {"no reason chosen",
         cashOut(),
         QStringLiteral("20"),
         {},
         {},
         QStringLiteral("Elige el motivo"),
         std::nullopt},
        {"blank other reason", cashOut(), QStringLiteral("20"), QStringLiteral("otro-motivo"),
         QStringLiteral("   "), QStringLiteral("Escribe el motivo"), std::nullopt},
        {"listed reason",
         cashOut(),
         QStringLiteral("20"),
         QStringLiteral("motivo-2"),
         {},
         {},
         CashAmountResult{Money(2'000), QStringLiteral("Gastos menores")}},
        {"typed reason trimmed",
         cashOut(),
         QStringLiteral("7.5"),
         QStringLiteral("otro-motivo"),
         QStringLiteral("  Propina del delivery "),
         {},
         CashAmountResult{Money(750), QStringLiteral("Propina del delivery")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CashAmountDialog* dialog = open(c.fields);
        tapKeys(c.keys);
        if (!c.reasonChip.isEmpty()) {
            driver.tap(c.reasonChip);
            // keyClicks sends to the widget it is given, wherever the focus is. A listed reason
            // comes with an empty `reasonText`, so no key is sent for it.
            QTest::keyClicks(&driver.child<QLineEdit>(QStringLiteral("campo-motivo")), c.reasonText);
        }
        driver.tap(QStringLiteral("confirmar-monto"));
        // Rows that expect an answer expect an empty text here, which holds whether the label is
        // hidden or the dialog has already gone.
        EXPECT_EQ(text(QStringLiteral("error-monto")), c.error);
        if (c.answered) {
            ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
            // One dereference leaves the inner optional, so this compares both the amount and the
            // reason.
            EXPECT_EQ(*answer, c.answered);
        } else {
            // A refusal must leave the dialog open for a correction; close() then rejects it.
            EXPECT_TRUE(dialog->isVisible());
            if (QString(c.name) == QStringLiteral("no reason chosen")) {
                snap(QStringLiteral("cash-amount-error"));
            }
        }
        close(dialog);
    }
}

// The difference is the counted cash less the expected S/ 120.00: 115 gives 5 missing, 120
// balances and 125 gives 5 too much. Only missing cash is red; a surplus has the same green as a
// balanced count. One dialog serves all rows, so the label is also checked as it changes from one
// state to another.
TEST_F(CashAmountDialogTest, DifferenceToTheExpectedCash) {
    const struct {
        QString keys;
        QString told;
        QColor colour;
    } cases[] = {
        {QStringLiteral("115"), QStringLiteral("Faltan S/ 5.00"), QColor(0xB42318)},
        {QStringLiteral("120"), QStringLiteral("Cuadra"), QColor(0x166534)},
        {QStringLiteral("125"), QStringLiteral("Sobran S/ 5.00"), QColor(0x166534)},
    };
    CashAmountDialog* dialog = open(countedCash());
    EXPECT_EQ(text(QStringLiteral("efectivo-esperado")), QStringLiteral("S/ 120.00"));
    // Were an empty amount read as zero, the label would already tell of S/ 120.00 missing.
    EXPECT_EQ(text(QStringLiteral("diferencia")), QString()) << "no difference while nothing is typed";
    for (const auto& c : cases) {
        // Three erasures clear the three digits of the row before; in the first round they meet an
        // empty amount and do nothing. A longer amount in the table would need more of them.
        tapKeys(QStringLiteral("<<<") + c.keys);
        EXPECT_EQ(text(QStringLiteral("diferencia")), c.told);
        // QLabel draws its text in the palette's WindowText role, so this is the colour the person
        // sees.
        EXPECT_EQ(driver.find<QLabel>(QStringLiteral("diferencia")).palette().color(QPalette::WindowText),
                  c.colour)
            << c.keys.toStdString();
        if (c.keys == QStringLiteral("115")) {
            snap(QStringLiteral("cash-amount-difference"));
        }
    }
    close(dialog);
}

// A quick amount fills the same text that the keys edit. Money(5'000) has the key
// "monto-rapido-50.00" and types "50" without decimals, so ".5" can follow and make it "50.5". The
// button stays checked only while the typed amount equals its own, which is why that extra half
// unchecks it.
TEST_F(CashAmountDialogTest, QuickAmountsTypeTheirAmount) {
    CashAmountDialog* dialog = open(cashOut());
    auto* fifty = &driver.find<QPushButton>(QStringLiteral("monto-rapido-50.00"));
    EXPECT_EQ(fifty->text(), QStringLiteral("S/ 50.00"));
    driver.tap(QStringLiteral("monto-rapido-50.00"));
    EXPECT_EQ(text(QStringLiteral("monto-marcado")), QStringLiteral("S/ 50"));
    EXPECT_TRUE(fifty->isChecked());
    snap(QStringLiteral("cash-amount-quick"));
    tapKeys(QStringLiteral(".5"));
    EXPECT_EQ(text(QStringLiteral("monto-marcado")), QStringLiteral("S/ 50.5"));
    EXPECT_FALSE(fifty->isChecked());
    close(dialog);
}

TEST_F(CashAmountDialogTest, HardwareKeysReachTheKeypadUnlessTheReasonFieldHasTheFocus) {
    CashAmountDialog* dialog = open(cashOut());
    // From the keyboard, 125 loses its 5 to Backspace, the comma acts as the decimal point, and
    // the last 5 makes 12.5.
    typeDigits(dialog, QStringLiteral("125"));
    QTest::keyClick(dialog, Qt::Key_Backspace);
    QTest::keyClick(dialog, Qt::Key_Comma);
    typeDigits(dialog, QStringLiteral("5"));
    EXPECT_EQ(text(QStringLiteral("monto-marcado")), QStringLiteral("S/ 12.5"));

    driver.tap(QStringLiteral("otro-motivo"));
    auto* field = &driver.find<QLineEdit>(QStringLiteral("campo-motivo"));
    // Choosing "otro-motivo" hands the focus to the field; the wait allows for this to take effect
    // after the tap returns.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return field->hasFocus(); }));
    // The text holds a digit on purpose of the check: if keys passed on from the field to the
    // keypad, the 2 would change the amount and Return would confirm. The amount staying at 12.5
    // and the dialog staying open rule out both.
    QTest::keyClicks(field, QStringLiteral("Taxi 2"));
    QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(field->text(), QStringLiteral("Taxi 2"));
    EXPECT_EQ(text(QStringLiteral("monto-marcado")), QStringLiteral("S/ 12.5"));
    EXPECT_TRUE(dialog->isVisible()) << "Enter in the field does not confirm";
    snap(QStringLiteral("cash-amount-reason"));

    // Without the focus in the field, Enter belongs to the dialog again and confirms. Key_Enter is
    // the numeric pad's key, where other tests use the main Key_Return.
    field->clearFocus();
    QTest::keyClick(dialog, Qt::Key_Enter);
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, (CashAmountResult{Money(1'250), QStringLiteral("Taxi 2")}));
    close(dialog);
}

// "Otro motivo", a letter typed, then another reason: the free text hides, and the keys typed next are
// the keypad's again, not the hidden text's; Enter then registers the movement with that reason.
TEST_F(CashAmountDialogTest, KeysLeaveTheReasonFieldOnceItHides) {
    CashAmountDialog* dialog = open(cashOut());
    driver.tap(QStringLiteral("otro-motivo"));
    // Looked up while the field is shown and kept, because the checks below read it after it has
    // hidden.
    auto& field = driver.find<QLineEdit>(QStringLiteral("campo-motivo"));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return field.hasFocus(); }));
    // pressKey names no target, unlike keyClick, so where the key lands depends on the focus that
    // the dialog has set. That is what this test is about.
    driver.pressKey(Qt::Key_T);
    driver.tap(QStringLiteral("motivo-1"));
    ASSERT_FALSE(field.isVisible());
    driver.pressKey(Qt::Key_5);
    driver.pressKey(Qt::Key_0);
    // Only the first letter may be there: had the field kept the focus, it would read "t50" and
    // the amount would have stayed at zero.
    EXPECT_EQ(field.text(), QStringLiteral("t")) << "the hidden text took the keys";
    EXPECT_EQ(text(QStringLiteral("monto-marcado")), QStringLiteral("S/ 50"));
    driver.pressKey(Qt::Key_Return);
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
    // The field still holds "t", so this also shows that the chosen chip decides the reason, not a
    // text left behind.
    EXPECT_EQ(*answer, (CashAmountResult{Money(5'000), QStringLiteral("Pago a proveedor")}));
    close(dialog);
}

/// The colour of `widget`'s border in the middle of its top edge, `inset` pixels down, as drawn.
QColor topBorder(QWidget& widget, int inset) {
    // Grabbing renders the widget itself, so the result does not depend on what covers it on the
    // screen. The middle of the edge keeps clear of the corners.
    return widget.grab().toImage().pixelColor(widget.width() / 2, inset);
}

// A missing reason is the reason's fault: its chips, or the field of "Otro motivo", turn red, never the
// amount box, which turns red for a fault of the amount only.
TEST_F(CashAmountDialogTest, AFailedConfirmMarksWhatIsMissing) {
    const QColor danger = QColor::fromRgba(TepaliColors::kDanger);
    // Each row expects exactly one mark, since a refused confirm reports one fault. The row "no
    // amount" lacks the reason as well, yet only the amount box turns red: the amount is checked
    // before the reason.
    const struct {
        const char* name;
        QString keys;
        QString reasonChip;
        bool enterInField;
        QString error;
        bool boxMarked;
        bool chipsMarked;
        bool fieldMarked;
    } cases[] = {
        {"no amount", {}, {}, false, QStringLiteral("Marca el monto con las teclas"), true, false, false},
        {"no reason chosen",
         QStringLiteral("20"),
         {},
         false,
         QStringLiteral("Elige el motivo"),
         false,
         true,
         false},
        {"blank other reason", QStringLiteral("20"), QStringLiteral("otro-motivo"), false,
         QStringLiteral("Escribe el motivo"), false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CashAmountDialog* dialog = open(cashOut());
        tapKeys(c.keys);
        if (!c.reasonChip.isEmpty()) {
            driver.tap(c.reasonChip);
        }
        if (c.enterInField) {
            auto& field = driver.find<QLineEdit>(QStringLiteral("campo-motivo"));
            ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return field.hasFocus(); }));
            QTest::keyClick(&field, Qt::Key_Return);
        } else {
            driver.tap(QStringLiteral("confirmar-monto"));
        }
        EXPECT_EQ(text(QStringLiteral("error-monto")), c.error);
        // Comparing against the flag fails both for a mark that is absent and for one on the wrong
        // widget. The box's border is read one pixel down, the chip's in its very first row.
        EXPECT_EQ(topBorder(driver.find(QStringLiteral("caja-monto")), 1) == danger, c.boxMarked);
        EXPECT_EQ(topBorder(driver.find(QStringLiteral("motivo-1")), 0) == danger, c.chipsMarked);
        if (c.fieldMarked) {
            // The field holds the focus, which its border shows: it turns red inside.
            QWidget& field = driver.find(QStringLiteral("campo-motivo"));
            // Twelve pixels in from the right, at half height, lies past the border and in the
            // field's background. The field is empty in this row, so no letter can cover the
            // point.
            EXPECT_EQ(field.grab().toImage().pixelColor(field.width() - 12, field.height() / 2),
                      QColor::fromRgba(TepaliColors::kDangerTint));
        }
        if (QString(c.name) == QStringLiteral("no reason chosen")) {
            snap(QStringLiteral("cash-amount-missing-reason"));
            // Choosing another chip must clear the red at once, without a second confirm, so the
            // first chip is the one examined.
            driver.tap(QStringLiteral("motivo-2"));
            EXPECT_NE(topBorder(driver.find(QStringLiteral("motivo-1")), 0), danger)
                << "a chip takes the mark off";
        }
        close(dialog);
    }
}

// As a person uses it: the dialog is the active window, whatever Qt focuses on opening, and the keys
// reach the focused widget. Enter must still confirm.
TEST_F(CashAmountDialogTest, EnterConfirmsInTheActiveDialogAsOpened) {
    CashAmountDialog* dialog = open(countedCash());
    // Activates the dialog rather than the fixture's window, so that Qt picks the first focus by
    // its own rules, as it does for a person.
    QApplication::setActiveWindow(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    driver.settle();
    // Asked again for every key, because a key may move the focus. With no focused widget the
    // dialog itself takes the key.
    const auto focused = [dialog] {
        return QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : dialog;
    };
    for (const char* digit : {"1", "2", "0"}) {
        QTest::keyClicks(focused(), QString::fromLatin1(digit));
    }
    QTest::keyClick(focused(), Qt::Key_Return);
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
    // The digits 1, 2 and 0 make S/ 120.00, and counting has no reasons, hence the empty one.
    EXPECT_EQ(*answer, (CashAmountResult{Money(12'000), std::nullopt}));
}

// The open price is asked in the same dialog, with a confirm label that depends on the product:
// "Agregar" without modifiers, "Seguir" when it has some.
TEST_F(CashAmountDialogTest, OpenPriceConfirmNamesWhatFollows) {
    const Modifier doneness(Modifier::Fields{.id = QStringLiteral("m1"), .name = QStringLiteral("Término")});
    const struct {
        QList<Modifier> modifiers;
        QString confirm;
    } cases[] = {{{}, QStringLiteral("Agregar")}, {{doneness}, QStringLiteral("Seguir")}};
    for (const auto& c : cases) {
        const Product product(Product::Fields{.id = QStringLiteral("p1"),
                                              .name = QStringLiteral("Pescado del día"),
                                              .modifiers = c.modifiers,
                                              .openPrice = true});
        // A new variable for each row starts empty, so nothing has to be reset. It must live until
        // the wait below, since the coroutine writes through its address.
        std::optional<std::optional<Money>> price;
        // askOpenPrice creates the dialog itself, so the fixture's open() and close() have no part
        // here: the row ends by confirming and flushes the deletions on its own.
        askPrice(&window, product, &price);
        test::childOf<CashAmountDialog>(window); // the price is asked in the amount dialog
        QApplication::processEvents();
        EXPECT_EQ(text(QStringLiteral("titulo-dialogo")), QStringLiteral("Precio de Pescado del día"));
        EXPECT_EQ(driver.find<QPushButton>(QStringLiteral("confirmar-monto")).text(), c.confirm);
        tapKeys(QStringLiteral("0"));
        driver.tap(QStringLiteral("confirmar-monto"));
        EXPECT_EQ(text(QStringLiteral("error-monto")), QStringLiteral("El precio debe ser mayor que cero"));
        // The refused "0" is still typed and gives way to the 3, so the amount becomes 38.5, which
        // is Money(3'850).
        tapKeys(QStringLiteral("38.5"));
        snap(QStringLiteral("open-price-") + c.confirm.toLower());
        driver.tap(QStringLiteral("confirmar-monto"));
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return price.has_value(); }));
        EXPECT_EQ(*price, std::optional(Money(3'850)));
        // Removes the ended dialog, whose "confirmar-monto" would otherwise share its name with
        // that of the next row.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The difference that the first digit brings, the error of a refused confirm and the field of
// "Otro motivo" come in room kept for them, so that the next tap lands on the key aimed at
// (counting S/ 80 once closed the cash at S/ 8); the field, or the reasons a refusal asks for, may
// scroll into sight between the amount and the keys, which stay.
TEST_F(CashAmountDialogTest, TheKeysStayWhereTheFingerIsAsLinesCome) {
    const struct {
        const char* name;
        CashAmountFields fields;
        QString tapped;
        /// What the answer shows the person, when it may scroll into sight.
        QString shown;
    } cases[] = {
        {"the difference after the first digit", countedCash(), QStringLiteral("tecla-8"), {}},
        {"an amount left empty", countedCash(), QStringLiteral("confirmar-monto"), {}},
        {"the other reason's field", cashOut(), QStringLiteral("otro-motivo"),
         QStringLiteral("campo-motivo")},
        {"a reason left empty", cashOut(), QStringLiteral("confirmar-monto"), QStringLiteral("motivos")},
    };
    for (const QSize size : {QSize(360, 640), QSize(420, 800), QSize(1280, 800)}) {
        window.resize(size);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << size.width() << " px, " << c.name);
            CashAmountDialog* dialog = open(c.fields);
            // With S/ 20 typed, the refusal is about the reason. The counting fields have no
            // reasons, so their confirm row keeps the amount empty and is refused for that.
            if (c.fields.reasons && c.tapped == QStringLiteral("confirmar-monto")) {
                tapKeys(QStringLiteral("20"));
            }
            // Scrolling the target into sight comes before the check is set up, so that this
            // movement is not counted as one caused by the tap.
            driver.reach(driver.find(c.tapped));
            test::StillnessCheck still(driver);
            driver.tap(c.tapped);
            // Looked up after the tap, since the reason field only shows once its chip is chosen.
            // What is listed here may move; everything else the check watches may not.
            QList<const QWidget*> shown;
            if (!c.shown.isEmpty()) {
                shown.append(&driver.find(c.shown));
            }
            EXPECT_THAT(still.moved(shown), testing::IsEmpty());
            EXPECT_THAT(test::primaryControlFaults(driver, shown), testing::IsEmpty());
            close(dialog);
        }
    }
}

// The keys keep the size they are given: the key style's zero minimum had them shrink to their
// label, under a finger's width.
TEST_F(CashAmountDialogTest, TheKeysAreLargeEnoughForAFinger) {
    for (const QSize size : {QSize(420, 800), QSize(1280, 800)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        CashAmountDialog* dialog = open(cashOut());
        // The check covers the whole dialog; the filter keeps only the faults that name a key, so
        // others do not fail this test.
        EXPECT_THAT(test::containmentFaults(driver).filter(QStringLiteral("tecla-")), testing::IsEmpty());
        close(dialog);
    }
}

// Every key, the amount being typed, the quick amounts, the confirm button and "Cancelar" are in
// sight at once however long the dialog, also on a phone, where only what lies between the amount
// and the keys scrolls: counting the close, the cashier sees the amount while tapping the keys, and
// opening the cash, taps S/ 100.00 without looking for it.
TEST_F(CashAmountDialogTest, EveryKeyTheAmountAndTheActionsAreInSightAtOnce) {
    // Every size is paired with all three sets of fields, twelve dialogs in all.
    for (const QSize size : {QSize(360, 640), QSize(420, 800), QSize(800, 600), QSize(1280, 800)}) {
        for (const CashAmountFields& fields : {countedCash(), cashOut(), openingCash()}) {
            SCOPED_TRACE(testing::Message() << size.width() << " px, " << fields.title.toStdString());
            // The window gets its size before the dialog opens, so the dialog is laid out for that
            // size from the start.
            window.resize(size);
            CashAmountDialog* dialog = open(fields);
            const QStringList faults = test::primaryControlFaults(driver);
            EXPECT_THAT(faults, testing::IsEmpty()) << faults.join(u'\n').toStdString();
            close(dialog);
        }
    }
}

// A phone's row of quick amounts or reasons reads in one size: its chips share the row's width to a
// pixel or so, and each fitting its labels to its own width drew "S/ 100.00" smaller than
// "S/ 200.00" beside it.
TEST_F(CashAmountDialogTest, TheChipsOfARowReadInOneSize) {
    // Widths only a few pixels apart divide differently among the chips of a row, so chips that
    // differ by a leftover pixel are met as well.
    for (const int width : {320, 360, 375, 390, 393, 400, 412, 414, 420}) {
        for (const CashAmountFields& fields : {openingCash(), cashOut()}) {
            SCOPED_TRACE(testing::Message() << width << " px, " << fields.title.toStdString());
            window.resize(width, 640);
            CashAmountDialog* dialog = open(fields);
            int rows = 0;
            // Rows are recognised by structure, as widgets with RowChip children directly inside,
            // so that quick amounts and reasons are both covered without naming them.
            for (const QWidget* row : dialog->findChildren<const QWidget*>()) {
                const QList<const RowChip*> chips =
                    row->findChildren<const RowChip*>(Qt::FindDirectChildrenOnly);
                if (chips.isEmpty()) {
                    continue;
                }
                ++rows;
                for (const RowChip* chip : chips) {
                    EXPECT_EQ(chip->labelFont().pixelSize(), chips.first()->labelFont().pixelSize())
                        << chip->objectName().toStdString() << " beside "
                        << chips.first()->objectName().toStdString();
                }
            }
            // Without this count, a dialog in which no row was recognised would pass with nothing
            // compared.
            EXPECT_GT(rows, 0) << "no row of chips";
            close(dialog);
        }
    }
}

TEST_F(CashAmountDialogTest, ANarrowWindowPutsTheKeypadUnderTheInformation) {
    window.resize(400, 900);
    CashAmountDialog* dialog = open(countedCash());
    const QWidget& box = driver.find(QStringLiteral("caja-monto"));
    const QWidget& one = driver.find(QStringLiteral("tecla-1"));
    // The two widgets may have different parents, so both positions are mapped to the dialog
    // first. The top of key 1 must lie below the bottom edge of the amount box.
    EXPECT_GT(one.mapTo(dialog, QPoint()).y(), box.mapTo(dialog, QPoint()).y() + box.height());
    snap(QStringLiteral("cash-amount-narrow"));
    close(dialog);
}

} // namespace
} // namespace tepali
