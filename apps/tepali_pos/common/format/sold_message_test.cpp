/*
 * Checks the wording of the sold message and of the paper's title against whole expected strings.
 * Two helpers build a closed sale in memory, and each test walks a table of such sales, varying
 * the document kind, its status, the cash received and the discount. The expected texts also fix
 * the separators, the accents and the way numbers and amounts are written.
 */
#include "apps/tepali_pos/common/format/sold_message.h"

#include <gtest/gtest.h>

#include "tepali_core/cash/payment.h"

namespace tepali {
namespace {

// The receipt and ticket ids are the ones `sale` gives its own receipt and ticket, so the document
// belongs to that sale.
ElectronicDocument document(ElectronicDocumentKind kind, ElectronicDocumentStatus status,
                            std::optional<QString> number) {
    return ElectronicDocument(ElectronicDocument::Fields{.id = QStringLiteral("e1"),
                                                         .receiptId = QStringLiteral("r1"),
                                                         .ticketId = QStringLiteral("t1"),
                                                         .kind = kind,
                                                         .status = status,
                                                         .number = std::move(number)});
}

/// A sale of S/ 39.00 paid with `received` in cash, asked as `kind`, with `discount` off.
ClosedSale sale(SaleDocumentKind kind, Money received, QList<ElectronicDocument> documents = {},
                std::optional<Money> discount = std::nullopt) {
    // Amounts count hundredths of a sol. A discount of 390 makes the total 3900 - 390 = 3510, and
    // the receipt and the payment both use that reduced figure.
    const Money total = Money(3900) - discount.value_or(Money());
    std::optional<AppliedDiscount> applied;
    if (discount) {
        applied = AppliedDiscount(QStringLiteral("d-frecuente"), QStringLiteral("Cliente frecuente 10 %"),
                                  *discount, QStringLiteral("w-marta"));
    }
    // The series P01 and the number 7 are what the tests expect to read as "P01-000007".
    const Receipt receipt(Receipt::Fields{.id = QStringLiteral("r1"),
                                          .number = ReceiptNumber(QStringLiteral("P01"), 7),
                                          .ticketId = QStringLiteral("t1"),
                                          .total = total,
                                          .discount = applied,
                                          .saleDocument = kind});
    const Ticket ticket(Ticket::Fields{
        .id = QStringLiteral("t1"), .status = TicketStatus::paid, .orderNumber = QStringLiteral("A-1")});
    // The change comes from this payment: 5000 received for 3900 leaves 1100, shown as S/ 11.00.
    // The first built-in method has to be cash for that to hold.
    const Payment cash(PaymentMethod::builtIn().at(0), total, received);
    return ClosedSale(QStringLiteral("s1"), {cash}, receipt, ticket, {}, std::move(documents));
}

TEST(SoldMessageTest, NamesTheOrderTheDocumentTheDiscountAndTheChange) {
    using Status = ElectronicDocumentStatus;
    // The number defaults to B001-1, so a row need only name the status it is about.
    const auto boleta = [](Status status, std::optional<QString> number = QStringLiteral("B001-1")) {
        return QList<ElectronicDocument>{document(ElectronicDocumentKind::boleta, status, std::move(number))};
    };
    const QString waiting =
        QStringLiteral("La boleta se está emitiendo: imprímela desde Recibos en un momento");
    // Each row settles one choice in the message. Where a printable boleta comes with the waiting
    // text, the expected message leaves that text out. The rejected factura has a number, yet only
    // its status is shown. In the last row 4000 received for 3510 leaves 490, so the discount of
    // S/ 3.90 comes before the change of S/ 4.90.
    const struct {
        const char* name;
        ClosedSale sale;
        std::optional<QString> documentMessage;
        QString message;
    } cases[] = {
        {"sale note with change", sale(SaleDocumentKind::saleNote, Money(5000)), std::nullopt,
         "Pedido A-1 cobrado · Recibo P01-000007 · Vuelto S/ 11.00"},
        {"exact cash gives no change", sale(SaleDocumentKind::saleNote, Money(3900)), std::nullopt,
         "Pedido A-1 cobrado · Recibo P01-000007"},
        {"printable boleta", sale(SaleDocumentKind::boleta, Money(5000), boleta(Status::readyToSend)),
         std::nullopt, "Pedido A-1 cobrado · Boleta B001-1 · Vuelto S/ 11.00"},
        {"a printable document wins over a message",
         sale(SaleDocumentKind::boleta, Money(3900), boleta(Status::accepted)), waiting,
         "Pedido A-1 cobrado · Boleta B001-1"},
        {"the request's message", sale(SaleDocumentKind::boleta, Money(3900)), waiting,
         "Pedido A-1 cobrado · " + waiting},
        {"no document and no message", sale(SaleDocumentKind::boleta, Money(3900)), std::nullopt,
         "Pedido A-1 cobrado · Boleta: por emitir"},
        {"a document that is not printable",
         sale(SaleDocumentKind::factura, Money(3900),
              {document(ElectronicDocumentKind::factura, Status::rejected, QStringLiteral("F001-4"))}),
         std::nullopt, "Pedido A-1 cobrado · Factura: Rechazado"},
        {"discount and change", sale(SaleDocumentKind::saleNote, Money(4000), {}, Money(390)), std::nullopt,
         "Pedido A-1 cobrado · Recibo P01-000007 · Descuento S/ 3.90 · Vuelto S/ 4.90"},
    };
    for (const auto& c : cases) {
        // Names the row in a failure, since all rows share the same expectation line; the rows
        // after a failed one still run.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(soldMessage(c.sale, c.documentMessage), c.message);
    }
}

TEST(SoldMessageTest, ThePaperIsTitledByTheNumberedDocumentElseByTheReceipt) {
    using Status = ElectronicDocumentStatus;
    // A boleta that was asked for but does not exist yet, and one that is pending without a
    // number, both fall back to the receipt's title. Only the numbered factura replaces it.
    const struct {
        const char* name;
        ClosedSale sale;
        QString title;
    } cases[] = {
        {"sale note", sale(SaleDocumentKind::saleNote, Money(3900)), "Recibo P01-000007"},
        {"boleta asked, none yet", sale(SaleDocumentKind::boleta, Money(3900)), "Recibo P01-000007"},
        {"boleta without number",
         sale(SaleDocumentKind::boleta, Money(3900),
              {document(ElectronicDocumentKind::boleta, Status::pending, std::nullopt)}),
         "Recibo P01-000007"},
        {"factura",
         sale(SaleDocumentKind::factura, Money(3900),
              {document(ElectronicDocumentKind::factura, Status::accepted, QStringLiteral("F001-4"))}),
         "Factura F001-4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(receiptPaperTitle(c.sale), c.title);
    }
}

} // namespace
} // namespace tepali
