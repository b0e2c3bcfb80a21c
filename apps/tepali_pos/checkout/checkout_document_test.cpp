#include "apps/tepali_pos/checkout/customer_dialog.h"
#include "apps/tepali_pos/checkout/issue_document_dialog.h"

#include <chrono>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <qcoro/qcorotimer.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tepali_ui/testing/widget_driver.h"
#include "apps/tepali_pos/checkout/testing/checkout_fixture.h"
#include "tepali_ui/testing/screen_checks.h"
#include "tepali_ui/testing/screenshots.h"

namespace tepali::test {
namespace {

// A RUC whose last digit is the modulo 11 check digit of the ten before it: weighted by 5, 4, 3,
// 2, 7, 6, 5, 4, 3, 2 they add up to 145, the remainder is 2, and 11 − 2 = 9. The tests of refused
// numbers use the same digits ending in 8, so a change here must keep the check digit right.
const QString kRuc = QStringLiteral("20607531189");

// Callers drop the returned task. The coroutine runs on until the dialog closes and then writes
// through `out`, which therefore has to outlive the dialog; the fixtures pass one of their
// members. The dialog is taken by value because the caller's temporary is gone by then.
QCoro::Task<> keepCustomer(QWidget* window, CustomerDialog dialog,
                           std::optional<std::optional<CustomerSnapshot>>* out) {
    auto asking = askCustomer(window, std::move(dialog));
    *out = co_await std::move(asking);
}

// Works as keepCustomer() does, for the dialog that issues a document: nothing is written to `out`
// until that dialog closes.
QCoro::Task<> keepChoice(QWidget* window, IssueDocumentDialog dialog,
                         std::optional<std::optional<IssueDocumentChoice>>* out) {
    auto asking = askIssueDocument(window, std::move(dialog));
    *out = co_await std::move(asking);
}

class CheckoutDocumentTest : public CheckoutSheetTest {
protected:
    /// Adds a customer through the customer dialog of the sheet.
    void addCustomer(const QString& number, const QString& name, const QString& address = {}) {
        driver.tap(QStringLiteral("agregar-cliente"));
        type(QStringLiteral("cliente-documento"), number);
        type(QStringLiteral("cliente-nombre"), name);
        // Without an address the field is left untouched, which is enough for a boleta customer
        // with a DNI.
        if (!address.isEmpty()) {
            type(QStringLiteral("cliente-direccion"), address);
        }
        driver.tap(QStringLiteral("cliente-usar"));
    }
    // A label that is missing and one that is hidden both read as an empty string, so an expected
    // text also proves that the label is visible.
    QString text(const QString& key) const {
        auto* label = window.findChild<QLabel*>(key);
        return label && label->isVisible() ? label->text() : QString();
    }
    bool printing() const {
        return driver.find<QAbstractButton>(QStringLiteral("imprimir-recibo")).isChecked();
    }
};

// The limit itself is still allowed: 70000 céntimos are exactly S/ 700.00 and close without a
// customer, while 70001, one céntimo more, are refused. The refused row then goes on in the same
// sheet and succeeds once a customer is added.
TEST_F(CheckoutDocumentTest, ABoletaAboveSevenHundredNeedsTheCustomer) {
    const struct {
        qint64 total;
        QString hint;
        QString refusal;
    } cases[] = {
        {70000, "Opcional", ""},
        {70001, "Obligatorio en boletas de más de S/ 700",
         "Una boleta de más de S/ 700 necesita el documento del cliente"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        open(sheetFor(Money(c.total)));
        driver.tap(QStringLiteral("comprobante-boleta"));
        EXPECT_EQ(text(QStringLiteral("cliente-requisito")), c.hint);
        driver.tap(QStringLiteral("cobrar"));
        EXPECT_EQ(message(), c.refusal);
        // The sheet finishes only when nothing was refused, so an answer has to be there exactly
        // when the expected message is empty.
        EXPECT_EQ(answer.has_value(), c.refusal.isEmpty());
        if (answer && *answer) {
            EXPECT_EQ((*answer)->documentKind, SaleDocumentKind::boleta);
            EXPECT_EQ((*answer)->customer, std::nullopt);
        }
        if (!c.refusal.isEmpty()) {
            addCustomer(QStringLiteral("12345678"), QStringLiteral("Rosa Quispe"));
            EXPECT_EQ(message(), QString()) << "a customer clears the refusal";
            driver.tap(QStringLiteral("cobrar"));
            ASSERT_TRUE(answer && *answer);
            EXPECT_EQ((*answer)->customer->documentLabel(), QStringLiteral("DNI 12345678"));
        }
        // Both rows have closed their sheet by charging, so only the answer is left to clear.
        answer.reset();
    }
}

TEST_F(CheckoutDocumentTest, TheFacturaTakesOnlyARucCustomerWithAddress) {
    open(sheetFor(Money(3900)));
    driver.tap(QStringLiteral("comprobante-boleta"));
    addCustomer(QStringLiteral("12345678"), QStringLiteral("Rosa Quispe"));
    EXPECT_TRUE(driver.isShown(QStringLiteral("cliente-elegido")));
    saveScreenshot(&window, QStringLiteral("cobro-boleta-cliente"));
    driver.tap(QStringLiteral("comprobante-factura"));
    EXPECT_FALSE(driver.isShown(QStringLiteral("cliente-elegido"))) << "a DNI customer cannot take a factura";
    EXPECT_EQ(driver.find<QAbstractButton>(QStringLiteral("agregar-cliente")).text(),
              QStringLiteral("Cliente con RUC"));
    // Going back to the boleta tells a dropped customer from one that was merely hidden: a hidden
    // one would show again here, since a boleta accepts a DNI.
    driver.tap(QStringLiteral("comprobante-boleta"));
    EXPECT_FALSE(driver.isShown(QStringLiteral("cliente-elegido")))
        << "the dropped customer does not come back";

    driver.tap(QStringLiteral("comprobante-factura"));
    driver.tap(QStringLiteral("cobrar"));
    EXPECT_EQ(message(), QStringLiteral("La factura necesita el RUC del cliente"));
    // The repeated spaces in the name are deliberate: the sale is expected to carry it with single
    // ones.
    addCustomer(kRuc, QStringLiteral("Sabores  del   Sur SAC"), QStringLiteral("Av. Grau 120, Lima"));
    // A customer with a RUC suits both kinds, so the trip to the boleta and back must not lose it.
    driver.tap(QStringLiteral("comprobante-boleta"));
    driver.tap(QStringLiteral("comprobante-factura"));
    EXPECT_TRUE(driver.isShown(QStringLiteral("cliente-elegido"))) << "a RUC customer stays for the factura";
    saveScreenshot(&window, QStringLiteral("cobro-factura-cliente"));
    driver.tap(QStringLiteral("cobrar"));
    ASSERT_TRUE(answer && *answer);
    EXPECT_EQ((*answer)->documentKind, SaleDocumentKind::factura);
    EXPECT_EQ((*answer)->customer->name(), QStringLiteral("Sabores del Sur SAC"));
    // The print switch was never touched in this test; choosing the kind is what turned printing
    // on.
    EXPECT_TRUE((*answer)->printReceipt);
}

// A refused factura names what it needs over the main button in room kept for it, and brings the
// "Cliente con RUC" button it points to into sight, however far down the sheet it lies: the bar does
// not grow over it, and nothing moves but the scroll that shows it.
TEST_F(CheckoutDocumentTest, ARefusedFacturaBringsTheCustomerButtonIntoSight) {
    for (const QSize size : {QSize(360, 640), QSize(420, 800), QSize(1280, 800)}) {
        SCOPED_TRACE(size.width());
        open(sheetFor(Money(3900)), size);
        driver.reach(driver.find(QStringLiteral("comprobante-factura")));
        driver.tap(QStringLiteral("comprobante-factura"));
        // Moves on to the payment methods before charging, so that the customer button may have
        // left the visible area and the refusal has to bring it back.
        driver.reach(driver.find(QStringLiteral("metodo-efectivo")));
        // Created after the scrolling above, so that only what the charge itself moves is held
        // against the sheet.
        StillnessCheck still(driver);
        driver.tap(QStringLiteral("cobrar"));
        ASSERT_EQ(message(), QStringLiteral("La factura necesita el RUC del cliente"));
        const QWidget* customer = &driver.find(QStringLiteral("agregar-cliente"));
        EXPECT_THAT(primaryControlFaults(driver, {customer}), testing::IsEmpty());
        EXPECT_THAT(still.moved({customer}), testing::IsEmpty());
        // The refusal leaves the sheet open, so it is dismissed before the next size is tried.
        sheet().reject();
        driver.settle();
        answer.reset();
    }
}

// The chips under the summary's lines must not move when the first of two payments is taken: the
// cashier's next tap on a kind would land on another.
// A part paid adds its line under the split controls: what lies above it stays where the cashier
// saw it, and the summary of the wide form, beside it, does not move at all.
TEST_F(CheckoutDocumentTest, APaidPartMovesNothingAboveItsLine) {
    for (const QSize size : {QSize(1280, 800), QSize(420, 800)}) {
        SCOPED_TRACE(size.width());
        open(sheetFor(Money(3900)), size);
        // Gives the place of a control in window coordinates along with its size. The control is
        // looked up afresh on each call, so the comparison also holds if the sheet rebuilds its
        // widgets between two calls.
        const auto placeOf = [this](const QString& key) {
            const QWidget& control = driver.find(key);
            return QRect(control.mapTo(control.window(), QPoint(0, 0)), control.size());
        };
        driver.tap(QStringLiteral("metodo-tarjeta"));
        driver.tap(QStringLiteral("pagar-dos-metodos"));
        // 10 of the 39.00 due leaves 29.00 to pay, which keeps the sheet open and lets the line of
        // the first payment appear.
        type(QStringLiteral("monto"), QStringLiteral("10"));
        const QRect tile = placeOf(QStringLiteral("metodo-tarjeta"));
        const QRect chip = placeOf(QStringLiteral("comprobante-boleta"));
        driver.tap(QStringLiteral("cobrar"));
        ASSERT_TRUE(driver.isShown(QStringLiteral("pago-1")));
        EXPECT_EQ(placeOf(QStringLiteral("metodo-tarjeta")), tile);
        // The chip is compared only at 1280, where the summary stands beside the form. At 420 just
        // the payment tile is held to its place.
        if (size.width() >= 800) {
            EXPECT_EQ(placeOf(QStringLiteral("comprobante-boleta")), chip);
        }
        sheet().reject();
        driver.settle();
        answer.reset();
    }
}

// Choosing a kind sets the switch again each time, even when that kind is already chosen: the
// boleta turns it on, a tap turns it off, and the boleta tapped once more turns it back on. A
// cashier's own setting thus lasts until the next tap on a kind.
TEST_F(CheckoutDocumentTest, ThePrintSwitchFollowsTheKindAndTheMode) {
    open(sheetFor(Money(3900)));
    EXPECT_FALSE(printing()) << "asking, with the sale note";
    driver.tap(QStringLiteral("comprobante-boleta"));
    EXPECT_TRUE(printing());
    EXPECT_EQ(driver.find(QStringLiteral("imprimir-recibo")).accessibleName(),
              QStringLiteral("Imprimir boleta"));
    driver.tap(QStringLiteral("imprimir-recibo"));
    EXPECT_FALSE(printing());
    driver.tap(QStringLiteral("comprobante-boleta"));
    EXPECT_TRUE(printing()) << "choosing the kind again turns it back on";
    sheet().reject();
    driver.settle();

    CheckoutSheet never = sheetFor(Money(3900));
    never.receiptPrintMode = ReceiptPrintMode::never;
    // With boletas and facturas both off, the sale note is the only kind left. There is nothing to
    // choose, so no chip is expected for it either.
    never.documents = DocumentSettings(false, false, SaleDocumentKind::saleNote);
    open(never);
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("imprimir-recibo")), nullptr);
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("comprobante-nota_venta")), nullptr);
    driver.tap(QStringLiteral("cobrar"));
    // Dismissing the first sheet gives an answer with an empty inner optional, so testing *answer
    // as well makes sure that it was the second sheet that closed with a sale.
    ASSERT_TRUE(answer && *answer);
    EXPECT_FALSE((*answer)->printReceipt);
    EXPECT_EQ((*answer)->documentKind, SaleDocumentKind::saleNote);
}

// Opens the customer dialog on its own, without a checkout sheet, and plays the lookup service: it
// records what was asked, and the test decides whether the answer is held back and whether anybody
// is found.
class CustomerDialogTest : public CheckoutSheetTest {
protected:
    void openDialog(SaleDocumentKind kind, std::optional<CustomerSnapshot> current = std::nullopt,
                    QSize size = {800, 700}) {
        window.resize(size);
        window.show();
        // The closure shares the flag with the fixture. Writing through *holdLookups therefore
        // reaches a lookup that is already waiting, while assigning a new pointer to the member
        // would leave that lookup on the old flag.
        CustomerLookup lookup = [this, hold = holdLookups](CustomerDocType type,
                                                           QString number) -> QCoro::Task<DocumentLookup> {
            // Recorded before any waiting, so a test can see that a held lookup has begun. An
            // entry joins the type code and the number, as in 6:20607531189 for a RUC.
            lookups.append(codeOf(type) + QStringLiteral(":") + number);
            // Sleeps through the event loop a millisecond at a time, so the dialog keeps painting
            // and reacting while the lookup is held.
            while (*hold) {
                co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            }
            if (answersNotFound) {
                co_return DocumentLookup::notFound(QStringLiteral("No se encontró el RUC ") + number +
                                                   QStringLiteral(": escribe los datos a mano"));
            }
            // ALookupFillsWhatIsMissing depends on this answer: it expects the name and address in
            // empty fields, the taxpayer warning and the line about a registered customer, but not
            // this e-mail over a typed one.
            co_return DocumentLookup::foundPerson(
                CustomerSnapshot(type, number, QStringLiteral("Sabores del Sur SAC"),
                                 QStringLiteral("Av. Grau 120"), QStringLiteral("caja@sabores.pe")),
                QStringLiteral("Contribuyente no habido"), true);
        };
        keepCustomer(&window, CustomerDialog{kind, lookup, std::move(current)}, &customer);
        driver.settle();
    }
    // The accessible name of the number field is the name of the document type in force, so this
    // is how the tests read which type the dialog has settled on.
    QString label(const QString& field) const {
        auto* edit = window.findChild<QWidget*>(field);
        return edit ? edit->accessibleName() : QString();
    }

    /// Presses `key` with `modifiers` where the focus is, or on the dialog when nothing has it.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        if (QWidget* focused = QApplication::focusWidget()) {
            QTest::keyClick(focused, key, modifiers);
            driver.settle();
        } else {
            driver.press(QStringLiteral("dialogo-cliente"), key, modifiers);
        }
    }

    std::optional<std::optional<CustomerSnapshot>> customer;
    QStringList lookups;
    /// Whether lookups answer that nobody has the number, as the demonstration does.
    bool answersNotFound = false;
    /// While set, lookups wait.
    std::shared_ptr<bool> holdLookups = std::make_shared<bool>(false);
};

// The length of the number moves the type between DNI and RUC in both directions: 11 digits turn a
// DNI into a RUC and 8 digits turn a RUC into a DNI. A passport or foreigner card chosen by hand
// keeps its type, even when the number has the length of one of the others.
TEST_F(CustomerDialogTest, TypingTheNumberSwitchesBetweenDniAndRucOnly) {
    const struct {
        const char* start;
        QString typed;
        QString type;
    } cases[] = {
        {"1", "20607531189", "RUC"},
        {"1", "12345678", "DNI"},
        {"6", "12345678", "DNI"},
        {"7", "12345678", "Pasaporte"},
        {"4", "20607531189", "Carné de extranjería"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " from " + c.start);
        openDialog(SaleDocumentKind::boleta);
        driver.tap(QStringLiteral("cliente-tipo-") + QString::fromLatin1(c.start));
        type(QStringLiteral("cliente-documento"), c.typed);
        EXPECT_EQ(label(QStringLiteral("cliente-documento")), c.type);
        driver.find<QDialog>(QStringLiteral("dialogo-cliente")).reject();
        driver.settle();
        ASSERT_TRUE(customer.has_value());
        EXPECT_EQ(*customer, std::nullopt) << "cancelled";
        customer.reset();
    }
    openDialog(SaleDocumentKind::boleta);
    type(QStringLiteral("cliente-documento"), kRuc);
    EXPECT_TRUE(driver.isShown(QStringLiteral("cliente-buscar")));
    bool businessName = false;
    // findChildren() also returns hidden labels, so visibility is tested along with the text.
    for (QLabel* caption : window.findChildren<QLabel*>()) {
        businessName |= caption->isVisible() && caption->text() == QStringLiteral("Razón social");
    }
    EXPECT_TRUE(businessName);
}

// Each row breaks one rule and fills in enough for the others, so the expected message can come
// only from that rule. Blanks count as nothing typed: the name of two spaces and the address of
// one space are refused like empty ones. AB12345 fails as a foreigner card because it has 7
// characters, one short of the minimum.
TEST_F(CustomerDialogTest, ConfirmingChecksAndTidiesWhatWasTyped) {
    const struct {
        const char* name;
        SaleDocumentKind kind;
        const char* typeCode;
        QString number, customerName, address, email;
        QString error;
    } cases[] = {
        {"a short foreigner card", SaleDocumentKind::boleta, "4", "AB12345", "Ana", "", "",
         "El carné de extranjería tiene de 8 a 12 caracteres"},
        {"no name", SaleDocumentKind::boleta, "1", "12345678", "  ", "", "", "Escribe el nombre del cliente"},
        {"no business name", SaleDocumentKind::factura, "6", "20607531189", "", "Av. Grau 120", "",
         "Escribe la razón social"},
        {"a factura without address", SaleDocumentKind::factura, "6", "20607531189", "Sabores SAC", " ", "",
         "La factura necesita la dirección del cliente"},
        {"no dot after the at", SaleDocumentKind::boleta, "1", "12345678", "Ana", "", "ana@correo",
         "El correo no es válido"},
        {"a wrong RUC", SaleDocumentKind::factura, "6", "20607531188", "Sabores SAC", "Av. Grau", "",
         "El RUC no es válido: revisa los 11 dígitos"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openDialog(c.kind);
        // The type is chosen only for a boleta. The factura rows all use a RUC and go without that
        // tap, so their typeCode is never read.
        if (c.kind == SaleDocumentKind::boleta) {
            driver.tap(QStringLiteral("cliente-tipo-") + QString::fromLatin1(c.typeCode));
        }
        type(QStringLiteral("cliente-documento"), c.number);
        type(QStringLiteral("cliente-nombre"), c.customerName);
        type(QStringLiteral("cliente-direccion"), c.address);
        type(QStringLiteral("cliente-correo"), c.email);
        driver.tap(QStringLiteral("cliente-usar"));
        EXPECT_FALSE(customer.has_value()) << "the dialog stays open";
        EXPECT_EQ(driver.find<QLabel>(QStringLiteral("cliente-error")).text(), c.error);
        driver.find<QDialog>(QStringLiteral("dialogo-cliente")).reject();
        driver.settle();
        customer.reset();
    }
    openDialog(SaleDocumentKind::boleta);
    driver.tap(QStringLiteral("cliente-tipo-7"));
    // As a passport the same AB12345 that was too short for a foreigner card is accepted, once the
    // blanks are removed and the letters are raised to capitals.
    type(QStringLiteral("cliente-documento"), QStringLiteral("ab 123 45"));
    type(QStringLiteral("cliente-nombre"), QStringLiteral("  John   Smith "));
    driver.tap(QStringLiteral("cliente-usar"));
    ASSERT_TRUE(customer && *customer);
    EXPECT_EQ(**customer, CustomerSnapshot(CustomerDocType::passport, QStringLiteral("AB12345"),
                                           QStringLiteral("John Smith")));
}

// The error of a refused number comes in room kept for it: "Usar este cliente" under it stays where
// the finger is.
TEST_F(CustomerDialogTest, ARefusedNumberMovesNoControl) {
    for (const QSize size : {QSize(800, 700), QSize(420, 800)}) {
        SCOPED_TRACE(size.width());
        openDialog(SaleDocumentKind::factura, std::nullopt, size);
        type(QStringLiteral("cliente-documento"), QStringLiteral("20607531188"));
        // The places are noted after the number is typed, so that only the refusal can account for
        // a move.
        StillnessCheck still(driver);
        driver.tap(QStringLiteral("cliente-buscar"));
        ASSERT_EQ(driver.find<QLabel>(QStringLiteral("cliente-error")).text(),
                  QStringLiteral("El RUC no es válido: revisa los 11 dígitos"));
        EXPECT_THAT(still.moved(), testing::IsEmpty());
        driver.find<QDialog>(QStringLiteral("dialogo-cliente")).reject();
        driver.settle();
        customer.reset();
    }
}

TEST_F(CustomerDialogTest, TheLookupsAnswerMovesNoControl) {
    for (const bool notFound : {false, true}) {
        for (const QSize size : {QSize(360, 640), QSize(420, 800), QSize(800, 700)}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2")
                             .arg(notFound ? "not found" : "found")
                             .arg(size.width())
                             .toStdString());
            // The lookup reads this flag when it answers, not when the dialog opens, so it has to
            // be set before the search is tapped.
            answersNotFound = notFound;
            openDialog(SaleDocumentKind::factura, std::nullopt, size);
            type(QStringLiteral("cliente-documento"), kRuc);
            StillnessCheck still(driver);
            driver.tap(QStringLiteral("cliente-buscar"));
            // Proves that the lookup really ran. Without it a search that did nothing would pass
            // the stillness check. The count relies on the list being cleared at the end of each
            // round.
            ASSERT_EQ(lookups.size(), 1);
            EXPECT_THAT(still.moved(), testing::IsEmpty());
            driver.find<QDialog>(QStringLiteral("dialogo-cliente")).reject();
            driver.settle();
            customer.reset();
            lookups.clear();
        }
    }
}

// A lookup adds to what was typed and does not replace it: name and address were empty and are
// filled, while the typed e-mail wins over the one in the answer. The first search stops at the
// dialog's own check, since 1234 has 4 of the 8 digits of a DNI.
TEST_F(CustomerDialogTest, ALookupFillsWhatIsMissing) {
    openDialog(SaleDocumentKind::boleta);
    type(QStringLiteral("cliente-documento"), QStringLiteral("1234"));
    driver.tap(QStringLiteral("cliente-buscar"));
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("cliente-error")).text(),
              QStringLiteral("El DNI tiene 8 dígitos"));
    EXPECT_TRUE(lookups.isEmpty()) << "a wrong number is not looked up";
    type(QStringLiteral("cliente-documento"), kRuc);
    type(QStringLiteral("cliente-correo"), QStringLiteral("pagos@sabores.pe"));
    driver.tap(QStringLiteral("cliente-buscar"));
    EXPECT_EQ(lookups, QStringList{QStringLiteral("6:") + kRuc});
    EXPECT_EQ(field(QStringLiteral("cliente-nombre")).text(), QStringLiteral("Sabores del Sur SAC"));
    EXPECT_EQ(field(QStringLiteral("cliente-direccion")).text(), QStringLiteral("Av. Grau 120"));
    EXPECT_EQ(field(QStringLiteral("cliente-correo")).text(), QStringLiteral("pagos@sabores.pe"))
        << "typed e-mail kept";
    bool saved = false;
    bool warned = false;
    for (QLabel* line : window.findChildren<QLabel*>()) {
        saved |= line->isVisible() && line->text() == QStringLiteral("Cliente ya registrado en el negocio");
        warned |= line->isVisible() && line->text() == QStringLiteral("Contribuyente no habido");
    }
    EXPECT_TRUE(saved);
    EXPECT_TRUE(warned);
    saveScreenshot(&window, QStringLiteral("cliente-encontrado"));
}

// A plain Enter confirms, except in the number of a type that can be looked up, where it searches
// instead. A passport has no lookup, so there it confirms as well. With Control or Alt held, or on
// a type chip, it does neither.
TEST_F(CustomerDialogTest, EnterLooksUpTheNumberAndConfirmsElsewhere) {
    const struct {
        const char* name;
        const char* typeCode;
        /// Where the focus is; nowhere when none.
        const char* focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool confirms;
        bool looksUp;
    } cases[] = {
        {"in the name", "1", "cliente-nombre", Qt::Key_Return, Qt::NoModifier, true, false},
        {"with nothing focused", "1", nullptr, Qt::Key_Return, Qt::NoModifier, true, false},
        {"from the numeric pad", "1", "cliente-correo", Qt::Key_Enter, Qt::KeypadModifier, true, false},
        {"in a DNI's number", "1", "cliente-documento", Qt::Key_Return, Qt::NoModifier, false, true},
        {"in a passport's number", "7", "cliente-documento", Qt::Key_Return, Qt::NoModifier, true, false},
        {"with Control held", "1", "cliente-nombre", Qt::Key_Return, Qt::ControlModifier, false, false},
        {"with Alt held in the number", "1", "cliente-documento", Qt::Key_Return, Qt::AltModifier, false,
         false},
        {"on a type chip", "1", "cliente-tipo-7", Qt::Key_Return, Qt::NoModifier, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openDialog(SaleDocumentKind::boleta);
        const bool passport = QString::fromLatin1(c.typeCode) == QStringLiteral("7");
        driver.tap(QStringLiteral("cliente-tipo-") + QString::fromLatin1(c.typeCode));
        // Number and name are valid in every row, so a dialog that stays open means that the key
        // did not confirm, not that the customer was refused.
        type(QStringLiteral("cliente-documento"),
             passport ? QStringLiteral("AB12345") : QStringLiteral("12345678"));
        type(QStringLiteral("cliente-nombre"), QStringLiteral("Rosa Quispe"));
        if (c.focus) {
            driver.find(QString::fromLatin1(c.focus)).setFocus();
        } else {
            QApplication::focusWidget()->clearFocus();
        }
        press(c.key, c.modifiers);
        EXPECT_EQ(customer.has_value(), c.confirms);
        // A confirmed dialog has closed by itself; in the other rows it is still open and must be
        // rejected before the next one opens.
        if (customer) {
            ASSERT_TRUE(customer->has_value());
            EXPECT_EQ((*customer)->name(), QStringLiteral("Rosa Quispe"));
        } else {
            driver.find<QDialog>(QStringLiteral("dialogo-cliente")).reject();
            driver.settle();
        }
        EXPECT_EQ(lookups.size(), c.looksUp ? 1 : 0);
        customer.reset();
        lookups.clear();
    }
}

// As a person meets it: the dialog is the active window, with whatever Qt focused on opening. The
// number is typed at once, and Enter looks it up.
TEST_F(CustomerDialogTest, TheNumberIsTypedAndLookedUpAsOpened) {
    // Nothing is tapped or focused by the test after this, so the digits arrive only if the dialog
    // opens with the focus on the number field.
    openDialog(SaleDocumentKind::boleta);
    auto* dialog = &driver.find<QDialog>(QStringLiteral("dialogo-cliente"));
    QApplication::setActiveWindow(dialog);
    // Activation may take effect only after events have been handled, and the focus inside the
    // dialog follows it, so the test waits before asking who has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    driver.settle();
    // Asked again for each key, because the focus may change between the digits and Enter. The
    // dialog itself takes the key when nothing has the focus.
    const auto focused = [dialog] {
        return QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : dialog;
    };
    QTest::keyClicks(focused(), QStringLiteral("12345678"));
    QTest::keyClick(focused(), Qt::Key_Return);
    driver.settle();
    EXPECT_EQ(lookups, QStringList{QStringLiteral("1:12345678")});
}

TEST_F(CustomerDialogTest, TheSearchButtonKeepsItsLabelWithASpinnerWhileItLooksUp) {
    openDialog(SaleDocumentKind::boleta);
    type(QStringLiteral("cliente-documento"), kRuc);
    auto* search = &driver.find<QAbstractButton>(QStringLiteral("cliente-buscar"));
    const QRect idle = search->geometry();
    *holdLookups = true;
    // The flag set just before keeps the lookup from answering, so the tap leaves the dialog in
    // the middle of its search, where the button can be examined.
    driver.tap(QStringLiteral("cliente-buscar"));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !lookups.isEmpty(); }));
    EXPECT_EQ(search->text(), QStringLiteral("Buscar"));
    EXPECT_FALSE(search->isEnabled());
    EXPECT_EQ(search->geometry(), idle) << "the button keeps its place and size";
    const QWidget& spinner = driver.find(QStringLiteral("cliente-buscando"));
    // The spinner's rectangle is mapped into the button's own coordinates to show that it lies
    // wholly inside. mapTo() needs the button to be an ancestor of the spinner, so this relies on
    // the spinner being placed within it.
    EXPECT_TRUE(search->rect().contains(QRect(spinner.mapTo(search, QPoint(0, 0)), spinner.size())));
    saveScreenshot(&window, QStringLiteral("cliente-buscando"));
    *holdLookups = false;
    // The waiting lookup notices the released flag at its next wake-up, and the button is enabled
    // again only once the answer has been handled.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return search->isEnabled(); }));
    EXPECT_EQ(search->text(), QStringLiteral("Buscar"));
    EXPECT_FALSE(driver.isShown(QStringLiteral("cliente-buscando")));
}

// Opens the dialog that issues a boleta or factura, with the settings, total, current kind and
// customer that a test hands it. No test here searches for a customer, so the lookup has one fixed
// answer.
class IssueDocumentDialogTest : public CheckoutSheetTest {
protected:
    void openDialog(DocumentSettings documents, Money total,
                    std::optional<SaleDocumentKind> kind = std::nullopt,
                    std::optional<CustomerSnapshot> start = std::nullopt) {
        window.resize(800, 700);
        window.show();
        CustomerLookup lookup = [](CustomerDocType, QString) -> QCoro::Task<DocumentLookup> {
            co_return DocumentLookup::notFound(QStringLiteral("No se encontró"));
        };
        IssueDocumentDialog dialog{documents,
                                   total,
                                   lookup,
                                   QStringLiteral("Emitir boleta o factura"),
                                   QStringLiteral("Se cobró con nota de venta."),
                                   kind,
                                   std::move(start)};
        keepChoice(&window, std::move(dialog), &choice);
        driver.settle();
    }
    // The button names the kind about to be issued, which lets a test read the choice even when
    // there are no chips to look at.
    QString confirmText() const {
        return driver.find<QAbstractButton>(QStringLiteral("emitir-confirmar")).text();
    }

    std::optional<std::optional<IssueDocumentChoice>> choice;
};

// The current kind is kept if the business issues it; otherwise the dialog moves to one that it
// does issue, as from boleta to factura where only facturas are on. Chips appear only when there
// are two kinds to choose from. With neither kind on, the button still says boleta but cannot be
// pressed.
TEST_F(IssueDocumentDialogTest, StartsOnAKindTheBusinessIssues) {
    const DocumentSettings both(true, true, SaleDocumentKind::saleNote);
    const DocumentSettings facturas(false, true, SaleDocumentKind::saleNote);
    const DocumentSettings none(false, false, SaleDocumentKind::saleNote);
    const struct {
        const char* name;
        DocumentSettings documents;
        std::optional<SaleDocumentKind> current;
        bool chips;
        QString confirm;
        bool enabled;
    } cases[] = {
        {"no current document", both, std::nullopt, true, "Emitir boleta", true},
        {"a factura now", both, SaleDocumentKind::factura, true, "Emitir factura", true},
        {"facturas only", facturas, SaleDocumentKind::boleta, false, "Emitir factura", true},
        {"nothing issued", none, std::nullopt, false, "Emitir boleta", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openDialog(c.documents, Money(3900), c.current);
        EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("emitir-boleta")) != nullptr, c.chips);
        EXPECT_EQ(confirmText(), c.confirm);
        EXPECT_EQ(driver.find(QStringLiteral("emitir-confirmar")).isEnabled(), c.enabled);
        if (c.documents.facturaEnabled() && !c.documents.boletaEnabled()) {
            EXPECT_EQ(driver.find<QAbstractButton>(QStringLiteral("emitir-cliente")).text(),
                      QStringLiteral("Cliente con RUC"));
            saveScreenshot(&window, QStringLiteral("emitir-solo-facturas"));
        }
        driver.find<QDialog>(QStringLiteral("dialogo-emitir")).reject();
        driver.settle();
        choice.reset();
    }
}

// With no kind given the dialog starts on the boleta, so the rows of 800.00 and 700.00 test both
// sides of its limit. A total of zero is refused whatever the customer, since there is no amount
// to put on a document.
TEST_F(IssueDocumentDialogTest, ConfirmingChecksTheDocumentRules) {
    const DocumentSettings both(true, true, SaleDocumentKind::saleNote);
    const CustomerSnapshot rucWithoutAddress(CustomerDocType::ruc, kRuc, QStringLiteral("Sabores SAC"));
    const struct {
        const char* name;
        qint64 total;
        std::optional<SaleDocumentKind> kind;
        std::optional<CustomerSnapshot> customer;
        QString error;
    } cases[] = {
        {"a boleta of 800 without customer", 80000, std::nullopt, std::nullopt,
         "Una boleta de más de S/ 700 necesita el documento del cliente"},
        {"a boleta of 700 without customer", 70000, std::nullopt, std::nullopt, ""},
        {"a factura without address", 3900, SaleDocumentKind::factura, rucWithoutAddress,
         "La factura necesita la dirección del cliente"},
        {"no amount", 0, std::nullopt, std::nullopt, "Una venta sin monto no lleva boleta ni factura"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openDialog(both, Money(c.total), c.kind, c.customer);
        driver.tap(QStringLiteral("emitir-confirmar"));
        // An accepted row closes the dialog, so only the refused ones have to reject it below.
        if (c.error.isEmpty()) {
            ASSERT_TRUE(choice && *choice);
            EXPECT_EQ((*choice)->kind, SaleDocumentKind::boleta);
            EXPECT_EQ((*choice)->customer, std::nullopt);
        } else {
            EXPECT_FALSE(choice.has_value());
            EXPECT_EQ(driver.find<QLabel>(QStringLiteral("emitir-error")).text(), c.error);
            driver.find<QDialog>(QStringLiteral("dialogo-emitir")).reject();
            driver.settle();
        }
        choice.reset();
    }
    const CustomerSnapshot dni(CustomerDocType::dni, QStringLiteral("12345678"),
                               QStringLiteral("Rosa Quispe"));
    openDialog(both, Money(3900), SaleDocumentKind::boleta, dni);
    EXPECT_TRUE(driver.isShown(QStringLiteral("quitar-cliente")));
    // The same rule as on the checkout sheet: moving to the factura drops a customer with a DNI
    // for good, so returning to the boleta starts without one.
    driver.tap(QStringLiteral("emitir-factura"));
    EXPECT_FALSE(driver.isShown(QStringLiteral("quitar-cliente"))) << "a DNI customer cannot take a factura";
    driver.tap(QStringLiteral("emitir-boleta"));
    EXPECT_FALSE(driver.isShown(QStringLiteral("quitar-cliente"))) << "and does not come back";
}

TEST_F(IssueDocumentDialogTest, EnterConfirmsTheDialogAsOpened) {
    const DocumentSettings both(true, true, SaleDocumentKind::saleNote);
    const struct {
        const char* name;
        /// The control focused before the key; as opened when none.
        const char* focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool confirms;
    } cases[] = {
        {"as opened", nullptr, Qt::Key_Return, Qt::NoModifier, true},
        {"from the numeric pad", nullptr, Qt::Key_Enter, Qt::KeypadModifier, true},
        {"with Control held", nullptr, Qt::Key_Return, Qt::ControlModifier, false},
        {"on a kind chip", "emitir-factura", Qt::Key_Return, Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 39.00 without a customer is a valid boleta, so Enter can fail to confirm only because of
        // the key or the focus, not because of a document rule.
        openDialog(both, Money(3900));
        auto* dialog = &driver.find<QDialog>(QStringLiteral("dialogo-emitir"));
        // As a person meets it: the dialog is the active window, with whatever Qt focused on opening.
        QApplication::setActiveWindow(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        driver.settle();
        // Set after the window is active and settled, so that the focus given on opening cannot
        // replace it.
        if (c.focus) {
            driver.find(QString::fromLatin1(c.focus)).setFocus();
        }
        QWidget* focused = QApplication::focusWidget();
        // Sent to whatever has the focus, or to the dialog when nothing has, so the rows without a
        // focus of their own test Enter exactly where the dialog put it.
        QTest::keyClick(focused ? focused : dialog, c.key, c.modifiers);
        driver.settle();
        EXPECT_EQ(choice.has_value(), c.confirms);
        if (choice) {
            ASSERT_TRUE(choice->has_value());
            EXPECT_EQ((*choice)->kind, SaleDocumentKind::boleta);
        } else {
            dialog->reject();
            driver.settle();
        }
        choice.reset();
    }
}

} // namespace
} // namespace tepali::test
