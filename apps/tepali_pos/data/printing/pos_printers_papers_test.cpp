/*
 * Prints papers through the model against a scripted back end and checks the text, the width and
 * the refusals that come back. The fixture opens the cash on a fixed clock; a test then charges a
 * ticket, hands the closed sale to `model.printers()` and reads the `PrintResult`, whose `layout`
 * holds the paper as text. Electronic documents are attached to a copy of the sale instead of
 * being issued, so a test can pick the kind and status it needs. Tasks are awaited in sequence
 * because later steps rely on the state that earlier ones left in the model.
 */
#include "apps/tepali_pos/data/printing/pos_printers.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/testing/scripted_backend.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/invoicing/customer_document.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using namespace test;

// Takes receipt, ticket, time and total from the sale, so that only the kind, status and message
// vary between callers. The number ends in the last two characters of `id`: "doc-01" gives
// "B001-0000001". The "B001" series stays the same for a factura, so the number does not tell the
// kind.
ElectronicDocument documentOf(const ClosedSale& sale, const QString& id, ElectronicDocumentKind kind,
                              ElectronicDocumentStatus status,
                              const std::optional<QString>& message = std::nullopt) {
    // A pending document carries no number; every other status gets one, a rejected document
    // included.
    const bool numbered = status != ElectronicDocumentStatus::pending;
    return ElectronicDocument(ElectronicDocument::Fields{
        .id = id,
        .receiptId = sale.receipt().id(),
        .ticketId = sale.ticket().id(),
        .kind = kind,
        .status = status,
        .createdAt = sale.receipt().createdAt(),
        .number =
            numbered ? std::optional<QString>(QStringLiteral("B001-00000") + id.right(2)) : std::nullopt,
        .total = sale.receipt().total(),
        .message = message,
    });
}

/// Link order D-7 for Ana.
DeliveryOrder deliveryOrder() {
    // The total equals the price of the single dish that `charged` sells, so the order and the
    // sale agree on 2800 cents.
    return DeliveryOrder(DeliveryOrder::Fields{.id = QStringLiteral("d1"),
                                               .number = QStringLiteral("D-7"),
                                               .total = Money(2800),
                                               .customer = QStringLiteral("Ana"),
                                               .phone = QStringLiteral("999111222")});
}

/// The demonstration on a standing clock with the cash open, charging one take-away dish at a time.
class DemoPapersTest : public ::testing::Test {
protected:
    // The cash has to be open first: two tests dereference `cashSession()` to build the report.
    // The amount is in cents, so this is S/ 100.00.
    void SetUp() override { awaitTask(model.cash().openCash(Money(10000), marta())); }

    // Callers pass payments that add up to 2800 cents, the price of the one dish, for example 800
    // in cash and 2000 by Yape. The line id derives from the ticket id ("t1" gives "t1-1"), so a
    // test that charges several times gives each ticket its own id.
    ClosedSale charged(const QString& ticketId, const QList<Payment>& payments) {
        const Ticket ticket =
            takeAway(ticketId, {lineOf(QStringLiteral("p-aji"), ticketId + QStringLiteral("-1"))});
        return awaitTask(model.charge(
            {.ticket = ticket, .payments = payments, .kind = SaleDocumentKind::saleNote, .worker = marta()}));
    }

    /// A sale standing for an accepted boleta with that document id.
    ClosedSale boleta(const QString& ticketId, const QString& documentId) {
        // The model itself charges a plain nota de venta. The boleta exists only on the returned
        // copy, so the printers learn of it from the sale they are handed.
        const ClosedSale sale = charged(ticketId, {cashOf(2800)});
        return sale.withDocuments({documentOf(sale, documentId, ElectronicDocumentKind::boleta,
                                              ElectronicDocumentStatus::accepted)});
    }

    // Members are initialised in declaration order: `day` is built from the clock, and `model`
    // refers into `day`.
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(limaAt(13));
    BackedModel<ScriptedBackend> day{clock};
    PosData& model = day.model;
};

// Runs each paper through the same checks with no printer saved, which is why the width has to be
// the 58 mm default.
TEST_F(DemoPapersTest, EveryPaperIsAPreviewAt58MillimetresWithoutAnyPrinter) {
    const ClosedSale sale = charged(QStringLiteral("t1"), {cashOf(2800)});
    const ClosedSale electronic = boleta(QStringLiteral("t2"), QStringLiteral("doc-01"));
    // This ticket is never saved to the model, so the pre-bill has to be made from the ticket
    // passed in.
    const Ticket open =
        dineIn(QStringLiteral("t3"), {QStringLiteral("t-1")}, {lineOf(QStringLiteral("p-aji"), "l1")});
    const DeliveryOrder order = deliveryOrder();
    // `shows` is a text expected on that paper, such as the document number on the boleta or the
    // order number on the slip. The lambdas capture the sales and the order by reference and run
    // while those are still in scope.
    const struct {
        const char* paper;
        std::function<QCoro::Task<PrintResult>()> print;
        const char* shows;
    } cases[] = {
        {"nota de venta", [&] { return model.printers().printReceipt(sale); }, "Restaurante Demo SAC"},
        {"boleta", [&] { return model.printers().printReceipt(electronic); }, "B001-0000001"},
        {"copia", [&] { return model.printers().reprintReceipt(sale, nora(), nora()); }, "COPIA"},
        {"precuenta", [&] { return model.printers().printPreBill(open, delia()); }, "Ají de gallina"},
        {"delivery", [&] { return model.printers().printDeliverySlip(order, sale); }, "D-7"},
        {"caja",
         [&] {
             return model.printers().printCashReport(model.cash().reportOf(*model.cash().cashSession()),
                                                     marta());
         },
         "Equipo de demostración"},
    };
    for (const auto& c : cases) {
        const PrintResult result = awaitTask(c.print());
        // Stops the test here on failure, because the last check of the loop dereferences
        // `layout`.
        ASSERT_TRUE(result.layout) << c.paper;
        EXPECT_FALSE(result.printerName) << c.paper;
        EXPECT_FALSE(result.blocks.isEmpty()) << c.paper;
        EXPECT_EQ(result.paperWidth, PaperWidth::mm58) << c.paper;
        EXPECT_TRUE(result.layout->contains(QString::fromUtf8(c.shows))) << c.paper << "\n"
                                                                         << result.layout->toStdString();
    }
}

// A pre-bill asked on a copy taken before a line void or a charge ended printed that copy: the voided
// dish was billed, and so was an account already charged.
TEST_F(DemoPapersTest, APreBillPrintsTheAccountAsItIsWhenItsTurnComes) {
    // `copy` keeps both dishes for the whole test. It is passed again after the void and after the
    // charge, standing for a screen that has not refreshed.
    const Ticket copy = awaitTask(model.tickets().saveToTable(
        dineIn(QStringLiteral("cuenta"), {QStringLiteral("t-1")},
               {lineOf(QStringLiteral("p-aji"), "l1"), lineOf(QStringLiteral("p-leche"), "l2")}),
        nora()));
    awaitTask(model.tickets().voidItem(copy, QStringLiteral("l2"), nora(), nora(), QStringLiteral("Error")));

    // The printers have to look the account up by the copy's id: the copy still lists Leche de
    // tigre, while the stored account no longer does.
    const PrintResult printed = awaitTask(model.printers().printPreBill(copy, delia()));
    ASSERT_TRUE(printed.layout);
    EXPECT_TRUE(printed.layout->contains(QStringLiteral("Ají de gallina"))) << printed.layout->toStdString();
    EXPECT_FALSE(printed.layout->contains(QStringLiteral("Leche de tigre"))) << printed.layout->toStdString();

    // Read again after the void, so the charge covers only the dish that is left and 2800 cents
    // settle it.
    const Ticket account = *model.tickets().openTicket(copy.id());
    awaitTask(model.charge({.ticket = account,
                            .payments = {cashOf(2800)},
                            .kind = SaleDocumentKind::saleNote,
                            .worker = marta()}));
    // The account is no longer open, so the same stale copy is now refused instead of printed. The
    // message carries the order number, taken here from the ticket read before the charge.
    const auto refused = awaitError<PosActionException>(model.printers().printPreBill(copy, delia()));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(),
              QStringLiteral("La cuenta ") + *account.orderNumber() + QStringLiteral(" ya se cobró"));
}

// Still a preview, as `layout` shows, but laid out for the configured receipt printer: 80 mm
// instead of the 58 mm used when none is saved.
TEST_F(DemoPapersTest, APrinterSetUpInTheDemonstrationGivesItsWidthToThePreview) {
    PrinterConfig wide(PrinterConfig::Fields{.id = QStringLiteral("p80"),
                                             .name = QStringLiteral("Caja"),
                                             .host = QStringLiteral("192.168.1.50"),
                                             .width = PaperWidth::mm80,
                                             .forReceipts = true});
    awaitTask(model.printers().savePrinter(wide, nora()));
    // The charge is awaited inside the argument, so the sale is closed before the print task is
    // created.
    const PrintResult result =
        awaitTask(model.printers().printReceipt(charged(QStringLiteral("t1"), {cashOf(2800)})));
    ASSERT_TRUE(result.layout);
    EXPECT_EQ(result.paperWidth, PaperWidth::mm80);
}

// Uses no fixture, so the cash is closed and the ticket has no lines: a pre-bill needs neither to
// show its header.
TEST(DemoPaperHeader, HoldsAValidRuc) {
    // The header is the demonstration's own; its RUC must pass the same check a customer's does.
    BackedModel<ScriptedBackend> day{std::make_shared<FixedClock>(limaAt(13))};
    PosData& model = day.model;
    const PrintResult result =
        awaitTask(model.printers().printPreBill(takeAway(QStringLiteral("t"), {}), delia()));
    ASSERT_TRUE(result.layout);
    EXPECT_TRUE(result.layout->contains(QStringLiteral("20123456786")));
    // The last digit is a modulo 11 check. Weighting 2012345678 by 5, 4, 3, 2, 7, 6, 5, 4, 3, 2
    // adds up to 148; 148 mod 11 is 5, and 11 - 5 gives the final 6. Changing a digit of the
    // header's RUC means working out the last one again.
    EXPECT_TRUE(PeruRuc::isValid(QStringLiteral("20123456786")));
}

// The reason depends on kind and status: the kind gives the noun, a rejection adds the document's
// message after "Rechazado" when there is one, and a pending document asks the user to wait
// instead of correcting it.
TEST_F(DemoPapersTest, AnElectronicDocumentNotIssuedIsRefusedWithWhatToDo) {
    const ClosedSale sale = charged(QStringLiteral("t1"), {cashOf(2800)});
    const struct {
        ElectronicDocumentKind kind;
        ElectronicDocumentStatus status;
        std::optional<QString> message;
        const char* reason;
    } cases[] = {
        {ElectronicDocumentKind::factura, ElectronicDocumentStatus::rejected, QStringLiteral("RUC no habido"),
         "La factura no se emitió (Rechazado: RUC no habido). Corrígela en Recibos → Emitir de nuevo"},
        {ElectronicDocumentKind::factura, ElectronicDocumentStatus::rejected, std::nullopt,
         "La factura no se emitió (Rechazado). Corrígela en Recibos → Emitir de nuevo"},
        {ElectronicDocumentKind::boleta, ElectronicDocumentStatus::pending, std::nullopt,
         "La boleta todavía no se emite: se imprime cuando se emita (Recibos → Imprimir)"},
    };
    for (const auto& c : cases) {
        // Each case attaches its document to a fresh copy, so `sale` stays without documents for
        // the next one.
        const ClosedSale withDocument =
            sale.withDocuments({documentOf(sale, QStringLiteral("doc-01"), c.kind, c.status, c.message)});
        // The reason a screen can ask for beforehand and the error thrown by printing must be the
        // same text, so both are compared with the same string.
        EXPECT_EQ(model.printers().unprintableReason(withDocument), QString::fromUtf8(c.reason));
        const auto refused = awaitError<PosActionException>(model.printers().printReceipt(withDocument));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->message(), QString::fromUtf8(c.reason));
        // A refused print must not mark the document as printed; the list is checked as a whole
        // after the loop.
        EXPECT_FALSE(model.printers().documentPrinted(withDocument));
    }
    EXPECT_TRUE(model.printers().printedDocumentIds().isEmpty());
}

// The memory is a list of document ids in printing order, without duplicates, that drops from the
// front once it passes 500.
TEST_F(DemoPapersTest, PrintedDocumentsAreRememberedOnceAndTheOldestLeaveAfter500) {
    const ClosedSale first = boleta(QStringLiteral("t1"), QStringLiteral("doc-01"));
    awaitTask(model.printers().printReceipt(first));
    awaitTask(model.printers().reprintReceipt(first, nora(), nora()));
    // The print and the reprint share one document id, so the list holds it once.
    EXPECT_EQ(model.printers().printedDocumentIds(), QStringList{QStringLiteral("doc-01")});
    EXPECT_TRUE(model.printers().documentPrinted(first));

    QStringList stored;
    for (int i = 0; i < 500; ++i) {
        stored.append(QStringLiteral("old-%1").arg(i));
    }
    // Replaces the remembered list with a full one, old-0 to old-499. Printing doc-02 would make
    // 501 entries, so old-0 leaves, the size stays at 500 and old-1 comes first.
    day.backend.keepStoredPrintedDocuments(stored);
    const ClosedSale next = boleta(QStringLiteral("t2"), QStringLiteral("doc-02"));
    awaitTask(model.printers().printReceipt(next));
    ASSERT_EQ(model.printers().printedDocumentIds().size(), 500);
    EXPECT_EQ(model.printers().printedDocumentIds().first(), QStringLiteral("old-1"));
    EXPECT_EQ(model.printers().printedDocumentIds().last(), QStringLiteral("doc-02"));

    // A nota de venta has no electronic document to remember.
    awaitTask(model.printers().printReceipt(charged(QStringLiteral("t3"), {cashOf(2800)})));
    // New ids go to the end, so an unchanged last entry shows that this print added none.
    EXPECT_EQ(model.printers().printedDocumentIds().last(), QStringLiteral("doc-02"));
}

// In `reprintReceipt` the second argument is the worker who allows the reprint and the third the
// one who asks for it. The audit belongs to the third, and names the second only when the two
// differ.
TEST_F(DemoPapersTest, AReprintIsAuditedWithItsAuthoriserOnlyWhenSomeoneElseAllowedIt) {
    const ClosedSale sale = charged(QStringLiteral("t1"), {cashOf(2800)});
    // Marta may not allow her own reprint, yet further down she reprints once Nora allows it: the
    // permission checked is the authoriser's.
    const auto refused =
        awaitError<PosActionException>(model.printers().reprintReceipt(sale, marta(), marta()));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(), QStringLiteral("Marta no puede reimprimir recibos"));
    // Drops what the steps above persisted, so that the count below covers only the two reprints.
    day.backend.persisted.clear();

    awaitTask(model.printers().reprintReceipt(sale, nora(), nora()));
    awaitTask(model.printers().reprintReceipt(sale, nora(), marta()));
    // The `test::` is needed: the variable being declared already hides the function of the same
    // name inside its own initialiser.
    const QList<AuditEntry> audits = test::audits(model, day.backend.persisted);
    ASSERT_EQ(audits.size(), 2);
    for (const AuditEntry& entry : audits) {
        EXPECT_EQ(entry.action(), QStringLiteral("recibo.reimprimir"));
        EXPECT_EQ(entry.entity(), QStringLiteral("receipts"));
        EXPECT_EQ(entry.entityId(), sale.receipt().id());
    }
    EXPECT_EQ(audits[0].workerId(), QStringLiteral("w-nora"));
    EXPECT_FALSE(audits[0].details().contains("autorizado_por"));
    EXPECT_EQ(audits[1].workerId(), QStringLiteral("w-marta"));
    // The fallbacks passed to `value` differ from the expected values, so a missing detail fails
    // the comparison.
    EXPECT_EQ(audits[1].details().value("autorizado_por", ""), "w-nora");
    EXPECT_EQ(audits[1].details().value("recibo", ""), sale.receipt().number().format().toStdString());
    EXPECT_EQ(audits[1].details().value("total_cents", 0), 2800);
}

// The courier collects the cash part of the payments only. Two cash payments of 1000 and 1800 give
// one "Efectivo" and S/ 28.00 to collect; 800 in cash with 2000 by Yape gives S/ 8.00.
TEST_F(DemoPapersTest, TheDeliverySlipNamesEachMethodOnceAndCollectsOnlyCash) {
    const DeliveryOrder order = deliveryOrder();
    const struct {
        const char* ticket;
        QList<Payment> payments;
        const char* methods;
        const char* banner;
    } cases[] = {
        {"t1", {yapeOf(2800)}, "Pago: Yape", "PAGADO"},
        {"t2", {cashOf(1000), cashOf(1800)}, "Pago: Efectivo", "COBRAR S/ 28.00"},
        {"t3", {cashOf(800), yapeOf(2000)}, "Pago: Efectivo + Yape", "COBRAR S/ 8.00"},
    };
    for (const auto& c : cases) {
        const ClosedSale sale = charged(QString::fromUtf8(c.ticket), c.payments);
        const PrintResult slip = awaitTask(model.printers().printDeliverySlip(order, sale));
        ASSERT_TRUE(slip.layout) << c.ticket;
        // The line break pins the end of the line: without it "Pago: Efectivo" would also match
        // "Pago: Efectivo + Efectivo".
        EXPECT_TRUE(slip.layout->contains(QString::fromUtf8(c.methods) + QLatin1Char('\n')))
            << slip.layout->toStdString();
        EXPECT_TRUE(slip.layout->contains(QString::fromUtf8(c.banner))) << slip.layout->toStdString();
        // A slip paid in full must not ask for money anywhere, so "COBRAR" may appear only when
        // the banner is not "PAGADO".
        EXPECT_EQ(slip.layout->contains(QStringLiteral("COBRAR")), QString::fromUtf8(c.banner) != u"PAGADO");
    }
}

// The service mode decides first, then the tables: a take-away ticket reads the same with or
// without a customer name, and a dine-in ticket without tables gets its own text.
TEST_F(DemoPapersTest, ThePreBillPlaceFollowsTheTicket) {
    const Ticket named(Ticket::Fields{
        .id = QStringLiteral("t4"), .mode = ServiceMode::takeAway, .customerName = QStringLiteral("Rosa")});
    const struct {
        Ticket ticket;
        const char* place;
    } cases[] = {
        {dineIn(QStringLiteral("t1"), {QStringLiteral("t-1")}, {}), "Mesa 1"},
        {takeAway(QStringLiteral("t2"), {}), "PARA LLEVAR"},
        {named, "PARA LLEVAR"},
        {dineIn(QStringLiteral("t3"), {}, {}), "SIN MESA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(model.printers().preBillPlace(c.ticket), QString::fromUtf8(c.place)) << c.place;
    }
}

// Marta prints this same report in the first test. Delia is refused because of her role, although
// the cash is open and the report is already built.
TEST_F(DemoPapersTest, TheCashReportNeedsAccessToTheCash) {
    const auto refused = awaitError<PosActionException>(
        model.printers().printCashReport(model.cash().reportOf(*model.cash().cashSession()), delia()));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(), QStringLiteral("Tu rol no tiene acceso a la caja"));
}

} // namespace
} // namespace tepali
