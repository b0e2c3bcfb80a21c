/*
 * Checks how a checkout works out its amounts, first through the proration function alone and then
 * through the whole sheet, driven by taps on named widgets. The sheet tests open a configured
 * sheet, act through the driver and read the outcome from the fixture's answer. That answer is
 * empty while the sheet is open, holds an empty inner optional after a dismissal and holds the
 * sale after a charge. Tests that open several sheets in a loop reset it between rows. Money is
 * given in céntimos and read back in soles, so Money(10000) shows as 100.00.
 */
#include "apps/tepali_pos/checkout/checkout_amounts.h"

#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

#include "apps/tepali_pos/checkout/testing/checkout_fixture.h"
#include "tepali_ui/testing/screenshots.h"

namespace tepali::test {
namespace {

// In the first row 6000 × 9000 ÷ 10000 gives 5400. The last row multiplies to 1.6 × 10^25, far
// above the 9.2 × 10^18 that a qint64 holds, although its quotient of 2 × 10^12 fits.
TEST(ShareOfDueTest, RoundsHalfUpWithoutOverflow) {
    const struct {
        qint64 ticked, due, total, share;
    } cases[] = {
        {6000, 9000, 10000, 5400},
        {1, 1, 2, 1}, // exactly half a céntimo rounds up
        {1, 1, 3, 0}, // a third of a céntimo rounds down
        {2, 1, 3, 1}, // two thirds round up
        {5, 7, 0, 0}, // a ticket worth nothing gives nothing
        // The product of two amounts leaves 64 bits: a fault here gives a wrong or negative share.
        {4'000'000'000'000, 4'000'000'000'000, 8'000'000'000'000, 2'000'000'000'000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shareOfDue(Money(c.ticked), Money(c.due), Money(c.total)), Money(c.share))
            << c.ticked << " × " << c.due << " ÷ " << c.total;
    }
}

class CheckoutAmountsTest : public CheckoutSheetTest {
protected:
    QString amount() const { return field(QStringLiteral("monto")).text(); }
    QString part() const {
        // A missing label reads as an empty string, so a split that did not happen shows up as a
        // text mismatch rather than a null dereference.
        auto* label = window.findChild<QLabel*>(QStringLiteral("parte-actual"));
        return label ? label->text() : QString();
    }
};

// 100.00 in three gives 33.34 + 33.33 + 33.33. When the first part is edited to 50.00, the second
// keeps its 33.33 and the last takes up the difference: 100.00 − 50.00 − 33.33 = 16.67.
TEST_F(CheckoutAmountsTest, EqualPartsPutTheExtraCentimoFirstAndTheRestLast) {
    const struct {
        const char* name;
        std::optional<QString> firstTyped;
        QStringList proposed;
    } cases[] = {
        {"as proposed", std::nullopt, {"33.34", "33.33", "33.33"}},
        {"first part edited", QStringLiteral("50.00"), {"33.34", "33.33", "16.67"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(sheetFor(Money(10000)));
        driver.tap(QStringLiteral("dividir-cuenta"));
        // The split starts at two parts, so one tap makes the three that the loop expects.
        driver.tap(QStringLiteral("mas-partes"));
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(part(), QStringLiteral("Parte %1 de 3").arg(k + 1));
            EXPECT_EQ(amount(), c.proposed[k]);
            if (k == 0 && c.firstTyped) {
                type(QStringLiteral("monto"), *c.firstTyped);
            }
            // Only the first two parts are charged inside the loop. The third stays open so that
            // the button and the locked part count can be read before the final tap.
            if (k < 2) {
                driver.tap(QStringLiteral("cobrar"));
                EXPECT_EQ(message(), QString());
            }
        }
        EXPECT_EQ(buttonLabel(), QStringLiteral("Cobrar S/ 100.00"))
            << "the last part charges the whole amount due";
        EXPECT_FALSE(driver.find(QStringLiteral("mas-partes")).isEnabled())
            << "parts are fixed once one is paid";
        driver.tap(QStringLiteral("cobrar"));
        ASSERT_TRUE(answer && *answer);
        Money paid;
        for (const Payment& payment : (*answer)->payments) {
            paid = paid + payment.amount();
        }
        EXPECT_EQ(paid, Money(10000));
        EXPECT_EQ((*answer)->payments.size(), 3);
        // Clears this row's sale, so that the next row cannot pass on it.
        answer.reset();
    }
}

// Ticked lines weigh in at their price before the discount, while the payment shares what is due
// after it: 6000 × 9000 ÷ 10000 = 5400 for l1 and 4000 × 9000 ÷ 10000 = 3600 for the two units of
// l2. Together they make the 90.00 on the button.
TEST_F(CheckoutAmountsTest, ByProductsSharesTheDiscountedAmount) {
    open(sheetFor(Money(10000),
                  {ticketLine(QStringLiteral("l1"), QStringLiteral("Parrilla"), Money(6000)),
                   ticketLine(QStringLiteral("l2"), QStringLiteral("Ceviche"), Money(2000), 2)}));
    driver.tap(QStringLiteral("aplicar-descuento"));
    driver.tap(QStringLiteral("descuento-d-frecuente"));
    EXPECT_EQ(buttonLabel(), QStringLiteral("Cobrar S/ 90.00"));
    driver.tap(QStringLiteral("dividir-cuenta"));
    driver.tap(QStringLiteral("dividir-productos"));
    EXPECT_EQ(amount(), QString()) << "no line ticked, nothing proposed";
    driver.tap(QStringLiteral("cobrar"));
    EXPECT_EQ(message(), QStringLiteral("Elige los productos de esta parte"));
    driver.find<QCheckBox>(QStringLiteral("parte-linea-l1")).setChecked(true);
    // setChecked() bypasses the driver, so the sheet is settled by hand before the new amount is
    // read.
    driver.settle();
    EXPECT_EQ(amount(), QStringLiteral("54.00"));
    driver.tap(QStringLiteral("cobrar"));
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("parte-linea-l1")), nullptr)
        << "a paid line is no longer offered";
    driver.find<QCheckBox>(QStringLiteral("parte-linea-l2")).setChecked(true);
    driver.settle();
    EXPECT_EQ(amount(), QStringLiteral("36.00"));
    driver.tap(QStringLiteral("cobrar"));
    ASSERT_TRUE(answer && *answer);
    EXPECT_EQ((*answer)->discount->id(), QStringLiteral("d-frecuente"));
    EXPECT_EQ((*answer)->discountAuthorizedBy->name(), QStringLiteral("Rosa"));
}

TEST_F(CheckoutAmountsTest, ADiscountCoveringTheTotalClosesAtOnceWithTheSaleNote) {
    CheckoutSheet config = sheetFor(Money(3900));
    config.discounts.append(
        Discount(QStringLiteral("d-casa"), QStringLiteral("Invita la casa"), DiscountKind::percent, 100));
    open(config);
    // The boleta is chosen before the discount to show that the choice does not survive an amount
    // due of zero: the chip goes and the sale closes as a sale note.
    driver.tap(QStringLiteral("comprobante-boleta"));
    driver.tap(QStringLiteral("aplicar-descuento"));
    driver.tap(QStringLiteral("descuento-d-casa"));
    EXPECT_EQ(buttonLabel(), QStringLiteral("Cerrar venta sin cobro"));
    EXPECT_FALSE(driver.isShown(QStringLiteral("comprobante-boleta")));
    driver.tap(QStringLiteral("cobrar"));
    ASSERT_TRUE(answer && *answer);
    EXPECT_TRUE((*answer)->payments.isEmpty());
    EXPECT_EQ((*answer)->documentKind, SaleDocumentKind::saleNote);
    EXPECT_EQ((*answer)->customer, std::nullopt);
}

TEST_F(CheckoutAmountsTest, PaymentsAreCheckedBeforeTheyAreTaken) {
    const struct {
        const char* method;
        QString amount;
        QString received;
        QString message;
    } cases[] = {
        {"efectivo", "0", "", "Escribe el monto a pagar"},
        {"efectivo", "50.00", "", "El monto supera lo que falta cobrar (S/ 39.00)"},
        {"efectivo", "20.00", "10.00", "El importe recibido es menor que el monto"},
        {"efectivo", "20.00", "", "Escribe el importe recibido"},
        {"tarjeta", "20.00", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount.toStdString() + " " + c.method);
        open(sheetFor(Money(3900)));
        driver.tap(QStringLiteral("metodo-") + QString::fromLatin1(c.method));
        driver.tap(QStringLiteral("pagar-dos-metodos"));
        type(QStringLiteral("monto"), c.amount);
        // Only a method that asks for the cash received shows this field, so the card row leaves
        // it out.
        if (driver.isShown(QStringLiteral("recibido"))) {
            type(QStringLiteral("recibido"), c.received);
        }
        driver.tap(QStringLiteral("cobrar"));
        EXPECT_EQ(message(), c.message);
        // The accepted 20.00 leaves 39.00 − 20.00 = 19.00, which is proposed for the second
        // payment.
        if (c.message.isEmpty()) {
            EXPECT_EQ(driver.find<QLabel>(QStringLiteral("pagado")).text(),
                      QStringLiteral("Pagado S/ 20.00 · Falta S/ 19.00"));
            EXPECT_EQ(field(QStringLiteral("monto")).text(), QStringLiteral("19.00"));
        }
        // Neither a refusal nor a first partial payment closes the sheet, so each row dismisses
        // its own before the next one opens.
        sheet().reject();
        driver.settle();
        answer.reset();
    }
}

TEST_F(CheckoutAmountsTest, ATakeAwayNameReachesTheCallerAtOnce) {
    CheckoutSheet config = sheetFor(Money(3900));
    config.label = QStringLiteral("Para Llevar");
    config.asksTakeAwayName = true;
    // Called when the name is saved or removed, not when the sale is charged, which is why two
    // calls are counted although the sheet is dismissed in the end.
    config.onTakeAwayNameChanged = [this](std::optional<QString> name) { namesHeard.append(name); };
    open(config);
    driver.tap(QStringLiteral("nombre-comanda-cobro"));
    type(QStringLiteral("campo-nombre-cliente"), QStringLiteral("  Ana   Rosa "));
    driver.tap(QStringLiteral("guardar-nombre-cliente"));
    ASSERT_EQ(namesHeard.size(), 1);
    EXPECT_EQ(namesHeard.first(), QStringLiteral("Ana Rosa"));
    EXPECT_TRUE(driver.isShown(QStringLiteral("nombre-comanda-elegido")));
    saveScreenshot(&window, QStringLiteral("cobro-para-llevar"));
    driver.tap(QStringLiteral("nombre-comanda-cobro"));
    driver.tap(QStringLiteral("quitar-nombre-dialogo"));
    ASSERT_EQ(namesHeard.size(), 2);
    EXPECT_EQ(namesHeard.last(), std::nullopt) << "a removed name is told as none";
    EXPECT_FALSE(driver.isShown(QStringLiteral("nombre-comanda-elegido")));
    sheet().reject();
    driver.settle();
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, std::nullopt) << "dismissed, yet the name was already told";
}

} // namespace
} // namespace tepali::test
