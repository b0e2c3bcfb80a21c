/*
 * Covers the voiding of a receipt and what a closed sale derives from its documents, payments and
 * refunds. Three builders supply the data: a receipt, an electronic document created at a chosen
 * minute, and a sale that joins that receipt with one cash payment and the documents under test.
 * The tests also look at the source values after a change, because voiding a receipt or adding
 * documents must give a new value and leave the old one alone.
 */
#include "tepali_core/sale/closed_sale.h"

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "tepali_core/testing/sale_fixtures.h"

namespace tepali {
namespace {

using namespace test;

// The amounts agree with one another: the total of 2700 and the discount of 300 add up to the 3000
// of the ticket line in closedSale(). Changing one means changing the others.
Receipt issued(SaleDocumentKind document = SaleDocumentKind::boleta) {
    return Receipt({.id = QStringLiteral("r1"),
                    .number = ReceiptNumber(QStringLiteral("P01"), 7),
                    .ticketId = QStringLiteral("t1"),
                    .total = Money(2700),
                    .workerId = QStringLiteral("w1"),
                    .createdAt = at(13),
                    .discount = AppliedDiscount(QStringLiteral("d1"), QStringLiteral("Promo"), Money(300),
                                                QStringLiteral("w2")),
                    .saleDocument = document});
}

// All documents share one hour, so `minute` alone decides which is the latest, and equal minutes
// make a tie. `replacedBy` comes before `referenceId`, which is why credit notes pass an empty
// value first.
ElectronicDocument document(const char* id, ElectronicDocumentKind kind, int minute,
                            std::optional<QString> replacedBy = std::nullopt,
                            std::optional<QString> referenceId = std::nullopt) {
    return ElectronicDocument({.id = QString::fromUtf8(id),
                               .kind = kind,
                               .createdAt = at(14, minute),
                               .referenceId = std::move(referenceId),
                               .replacedBy = std::move(replacedBy)});
}

// `asked` goes to the receipt and shows in the sale's kind only while no document is current.
ClosedSale closedSale(const QList<ElectronicDocument>& documents,
                      SaleDocumentKind asked = SaleDocumentKind::factura) {
    return ClosedSale(QStringLiteral("s1"), {Payment(cashMethod(), Money(2700), Money(5000))}, issued(asked),
                      openTicket(QStringLiteral("t1"), {pendingLine(QStringLiteral("a"), 3000)}), {},
                      documents);
}

// A void mode left out is filled in from the kind of receipt: a boleta gets a credit note and a
// sale note gets none. A mode that is given is kept.
TEST(ReceiptTest, VoidKeepsEverythingElseAndDefaultsTheFiscalMode) {
    const Receipt receipt = issued();
    EXPECT_EQ(receipt.subtotal(), Money(3000));
    // The spaces around the reason are deliberate, since the stored reason must come out trimmed.
    // `receipt` itself stays unvoided and is used again below.
    const Receipt voided =
        receipt.voided(at(15), QStringLiteral("w9"), std::nullopt, QStringLiteral("  Error  "));
    EXPECT_EQ(voided.status(), ReceiptStatus::voided);
    EXPECT_EQ(voided.voidReason(), QStringLiteral("Error"));
    EXPECT_EQ(voided.voidedBy(), QStringLiteral("w9"));
    EXPECT_EQ(voided.voidedAt(), at(15));
    EXPECT_EQ(voided.fiscalVoidMode(), FiscalVoidMode::creditNote);
    EXPECT_EQ(voided.total(), receipt.total());
    EXPECT_EQ(voided.discount(), receipt.discount());

    EXPECT_EQ(issued(SaleDocumentKind::saleNote)
                  .voided(at(15), {}, std::nullopt, QStringLiteral("x"))
                  .fiscalVoidMode(),
              std::nullopt);
    EXPECT_EQ(receipt.voided(at(15), {}, FiscalVoidMode::withdrawal, QStringLiteral("x")).fiscalVoidMode(),
              FiscalVoidMode::withdrawal);

    // Voiding twice is an error of state and not of argument, and the message names the receipt by
    // its number, sequence 7 padded to six digits.
    expectRefused<StateError>([&] { voided.voided(at(16), {}, std::nullopt, QStringLiteral("otra")); },
                              QStringLiteral("El recibo P01-000007 ya está anulado"));
    // Starts from the unvoided receipt, so that the blank reason is what gets refused and not the
    // state. Three spaces trim down to nothing.
    expectRefused<InvalidArgumentError>(
        [&] { receipt.voided(at(16), {}, std::nullopt, QStringLiteral("   ")); },
        QString::fromUtf8("El motivo de anulación es obligatorio"));
    EXPECT_EQ(fromCode<ReceiptStatus>(QStringLiteral("voided")), ReceiptStatus::voided);
    expectRefused<InvalidArgumentError>([] { fromCode<ReceiptStatus>(QStringLiteral("void")); },
                                        QStringLiteral("Estado de recibo desconocido"));
}

TEST(ClosedSaleTest, CurrentDocumentSkipsReplacedDocumentsAndCreditNotes) {
    // The factura names b1 as its replacement and so drops out. The boleta then decides the kind,
    // although the receipt asked for a factura.
    const auto factura = document("f1", ElectronicDocumentKind::factura, 0, QStringLiteral("b1"));
    const auto boleta = document("b1", ElectronicDocumentKind::boleta, 5);
    const auto reissued = closedSale({factura, boleta});
    EXPECT_EQ(reissued.currentDocument()->id(), QStringLiteral("b1"));
    EXPECT_EQ(reissued.documentKind(), SaleDocumentKind::boleta);
    EXPECT_TRUE(reissued.isElectronic());

    const auto note =
        document("n1", ElectronicDocumentKind::creditNote, 9, std::nullopt, QStringLiteral("f1"));
    // A credit note alone leaves no current document, so the kind falls back to the receipt's: a
    // factura in this sale, a sale note in the next.
    const auto onlyNote = closedSale({note}, SaleDocumentKind::factura);
    EXPECT_EQ(onlyNote.currentDocument(), std::nullopt);
    EXPECT_EQ(onlyNote.documentKind(), SaleDocumentKind::factura);
    EXPECT_FALSE(closedSale({note}, SaleDocumentKind::saleNote).isElectronic());

    // On equal times the first in the list stands.
    const auto first = document("x1", ElectronicDocumentKind::factura, 3);
    // The two documents differ in kind as well as id, so documentKind() also shows which of them
    // was chosen.
    const auto second = document("x2", ElectronicDocumentKind::boleta, 3);
    EXPECT_EQ(closedSale({first, second}).currentDocument()->id(), QStringLiteral("x1"));
    EXPECT_EQ(closedSale({first, second}).documentKind(), SaleDocumentKind::factura);

    const auto laterNote =
        document("n2", ElectronicDocumentKind::creditNote, 12, std::nullopt, QStringLiteral("f1"));
    // Two notes refer to f1, at minutes 9 and 12, and the later one is returned. Nothing refers to
    // b1, so it has no note even though it is the current document.
    const auto withNotes = closedSale({factura, note, laterNote, boleta});
    EXPECT_EQ(withNotes.creditNoteFor(factura)->id(), QStringLiteral("n2"));
    EXPECT_EQ(withNotes.creditNoteFor(boleta), std::nullopt);
}

TEST(ClosedSaleTest, ChangeDocumentsAndVoidMakeNewSales) {
    const ClosedSale plain = closedSale({});
    // 5000 handed over less the 2700 due leaves 2300.
    EXPECT_EQ(plain.change(), Money(2300));
    const auto boleta = document("b1", ElectronicDocumentKind::boleta, 5);
    EXPECT_EQ(plain.withDocuments({boleta}).documents().size(), 1);
    EXPECT_TRUE(plain.documents().isEmpty());

    const Refund refund({.id = QStringLiteral("f1"),
                         .method = cashMethod(),
                         .amount = Money(2700),
                         .reason = QStringLiteral("Error")});
    const Receipt voided = plain.receipt().voided(at(15), {}, std::nullopt, QStringLiteral("Error"));
    const ClosedSale once = plain.withVoid(voided, {refund});
    EXPECT_EQ(once.receipt(), voided);
    // The second call starts from a sale that already holds one refund, so a count of 2 shows that
    // the list grows and is not replaced.
    EXPECT_EQ(once.withVoid(voided, {refund}).refunds().size(), 2) << "refunds are appended";
    EXPECT_EQ(once.sessionId(), plain.sessionId());
}

} // namespace
} // namespace tepali
