/*
 * Exercises the sales' documents on a model backed by the demonstration and checks both the
 * answered sale and the one the cash keeps. The fixture opens the cash and charges a fixed S/
 * 118.00 order, from which the expected taxes and the closing amount follow. The back end counts
 * its requests, so a test can tell a refusal made by the model from one made after asking. The
 * cases run from first issue and rounding through refusals and chains of replacements to a sale
 * kept by an earlier session.
 */
#include <memory>
#include <optional>

#include <QStringList>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/documents/pos_documents.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using namespace test;

/// The demonstration's documents behind a back end that counts the requests and may issue no
/// facturas.
class DocumentsBackend : public DemoBackend {
public:
    // Read whenever the settings are asked for, so a test can flip it between two calls on the
    // same model.
    bool facturas = true;
    // Counts issues and reissues; withdrawals are not overridden here and leave it as it is.
    int requests = 0;

    DocumentSettings chargeDocuments() const override {
        return DocumentSettings(true, facturas, SaleDocumentKind::saleNote);
    }

    QCoro::Task<QList<ElectronicDocument>> requestDocuments(ClosedSale sale) override {
        // Counted before the demonstration answers, so a request that ends in a refusal counts
        // too.
        ++requests;
        auto demo = DemoBackend::requestDocuments(std::move(sale));
        co_return co_await std::move(demo);
    }
    QCoro::Task<QList<ElectronicDocument>> requestReissue(ClosedSale sale,
                                                          std::optional<CustomerSnapshot> customer,
                                                          SaleDocumentKind kind, PosWorker worker) override {
        ++requests;
        auto demo =
            DemoBackend::requestReissue(std::move(sale), std::move(customer), kind, std::move(worker));
        co_return co_await std::move(demo);
    }
};

// A customer with a RUC, which a factura requires.
CustomerSnapshot distribuidora() {
    return CustomerSnapshot(CustomerDocType::ruc, QStringLiteral("20543812961"),
                            QStringLiteral("DISTRIBUIDORA EJEMPLO S.A.C."),
                            QStringLiteral("Jr. Ejemplo 456, Lima"));
}

// A customer with a DNI: enough for a boleta, refused for a factura.
CustomerSnapshot luis() {
    return CustomerSnapshot(CustomerDocType::dni, QStringLiteral("41872603"),
                            QStringLiteral("LUIS EJEMPLO QUISPE"));
}

// A document without a number shows as "-", so the result keeps one entry per document, in order.
QStringList numbersOf(const QList<ElectronicDocument>& documents) {
    QStringList numbers;
    for (const ElectronicDocument& document : documents) {
        numbers.append(document.number().value_or(QStringLiteral("-")));
    }
    return numbers;
}

class DocumentsTest : public ::testing::Test {
protected:
    // Opens with S/ 100.00. One cash sale of S/ 118.00 on top makes the S/ 218.00 that the earlier
    // session's test closes with.
    void SetUp() override { awaitTask(model.cash().openCash(Money(10000), marta())); }

    /// Charges a take-away of S/ 118.00 in cash.
    ClosedSale charged(const QString& ticketId, SaleDocumentKind kind,
                       const std::optional<CustomerSnapshot>& customer = std::nullopt) {
        // The lines have to add up to the fixed payment of 11800 below: a change of product or
        // quantity needs the payment changed as well.
        const Ticket ticket = takeAway(ticketId, {lineOf(QStringLiteral("p-aji"), "l1", 3),
                                                  lineOf(QStringLiteral("p-chicha"), "l2"),
                                                  lineOf(QStringLiteral("p-suspiro"), "l3", 2)});
        return awaitTask(model.charge({.ticket = ticket,
                                       .payments = {cashOf(11800)},
                                       .customer = customer,
                                       .kind = kind,
                                       .worker = marta()}));
    }

    // Declared before the model, which is built from it, and kept here so that a test can move the
    // time later.
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(limaAt(12));
    BackedModel<DocumentsBackend> day{clock};
    PosData& model = day.model;
};

TEST_F(DocumentsTest, ABoletaGetsTheDemonstrationsFirstNumberAndItsTaxes) {
    const ClosedSale sale = charged(QStringLiteral("boleta"), SaleDocumentKind::boleta);
    // Counting starts after the charge, so the one change expected below is the document reaching
    // the sale.
    int cashChanges = 0;
    QObject::connect(&model.cash(), &PosCash::changed, [&cashChanges] { ++cashChanges; });
    const ClosedSale issued = awaitTask(model.documents().issueDocuments(sale));

    EXPECT_EQ(cashChanges, 1) << "the receipts show the sale with its document";
    ASSERT_EQ(issued.documents().size(), 1);
    const ElectronicDocument& boleta = issued.documents().first();
    EXPECT_EQ(boleta.kind(), ElectronicDocumentKind::boleta);
    EXPECT_EQ(boleta.number(), QStringLiteral("B001-1"));
    EXPECT_EQ(boleta.status(), ElectronicDocumentStatus::readyToSend);
    EXPECT_EQ(boleta.total(), Money(11800));
    // The total includes the tax: 11800 / 1.18 = 10000, and the remaining 1800 is the IGV.
    EXPECT_EQ(boleta.taxable(), Money(10000));
    EXPECT_EQ(boleta.igv(), Money(1800));
    EXPECT_EQ(boleta.igvRate(), QStringLiteral("18.00"));
    EXPECT_EQ(boleta.hash(), QStringLiteral("DEMOB0011="));
    EXPECT_EQ(boleta.receiptId(), sale.receipt().id());
    // The clock stands still at noon, so the date can be compared exactly.
    EXPECT_EQ(boleta.issueDate(), limaAt(12));
    EXPECT_EQ(boleta.customer(), std::nullopt);
    // The cash must hold the answered sale in place of the charged one, not next to it.
    EXPECT_EQ(model.cash().sales(), QList<ClosedSale>{issued});

    // Asked again, the sale keeps the document it has.
    EXPECT_EQ(awaitTask(model.documents().issueDocuments(issued)), issued);
}

// Asks the demonstration for the document directly, since a charge in this fixture gives the
// single total of 11800.
TEST_F(DocumentsTest, TheTaxableAmountIsRoundedToTheNearestCentimo) {
    const ClosedSale sale = charged(QStringLiteral("boleta"), SaleDocumentKind::boleta);
    // Dividing by 1.18 gives 42.37 for 50, which goes down to 42, and 84.75 for 100, which goes up
    // to 85; cutting off the decimals would give 84. The total of 1 gives 0.85 and stays 1,
    // leaving no tax. The negative total mirrors its positive twin: -84.75 becomes -85.
    const struct {
        qint64 total;
        qint64 taxable;
    } cases[] = {{11800, 10000}, {1, 1}, {50, 42}, {100, 85}, {-100, -85}};
    for (const auto& each : cases) {
        const Receipt receipt({.id = sale.receipt().id(),
                               .number = sale.receipt().number(),
                               .ticketId = sale.ticket().id(),
                               .total = Money(each.total)});
        // The ticket still holds the S/ 118.00 order, so the expected amounts also show that the
        // document follows the receipt's total.
        const ClosedSale priced(sale.sessionId(), sale.payments(), receipt, sale.ticket());
        const ElectronicDocument document =
            day.backend._demoDocument(priced, SaleDocumentKind::boleta, std::nullopt);
        EXPECT_EQ(document.taxable(), Money(each.taxable)) << each.total;
        // The tax is what the rounded taxable amount leaves, so both add up to the total: 85 + 15
        // for 100.
        EXPECT_EQ(document.igv(), Money(each.total - each.taxable)) << each.total;
    }
}

// A boleta is issued between two facturas: had they shared one count, the second factura would not
// be F001-2.
TEST_F(DocumentsTest, FacturasAndBoletasAreNumberedApart) {
    const ClosedSale first = awaitTask(
        model.documents().issueDocuments(charged("f1", SaleDocumentKind::factura, distribuidora())));
    const ClosedSale boleta =
        awaitTask(model.documents().issueDocuments(charged("b1", SaleDocumentKind::boleta)));
    const ClosedSale second = awaitTask(
        model.documents().issueDocuments(charged("f2", SaleDocumentKind::factura, distribuidora())));

    EXPECT_EQ(numbersOf(first.documents()), QStringList{"F001-1"});
    EXPECT_EQ(numbersOf(boleta.documents()), QStringList{"B001-1"});
    ASSERT_EQ(second.documents().size(), 1);
    EXPECT_EQ(second.documents().first().number(), QStringLiteral("F001-2"));
    // The demonstration has a factura accepted at once, while the boleta of the first test is left
    // ready to send.
    EXPECT_EQ(second.documents().first().status(), ElectronicDocumentStatus::accepted);
    EXPECT_EQ(second.documents().first().customer(), distribuidora());
    EXPECT_EQ(second.documents().first().hash(), QStringLiteral("DEMOF0012="));
}

TEST_F(DocumentsTest, ANotaDeVentaComesBackWithoutARequest) {
    const ClosedSale sale = charged(QStringLiteral("nota"), SaleDocumentKind::saleNote);
    EXPECT_EQ(awaitTask(model.documents().issueDocuments(sale)), sale);
    // Equality alone would also hold for a back end that answered nothing new; the count shows
    // that it was not asked.
    EXPECT_EQ(day.backend.requests, 0);
}

TEST_F(DocumentsTest, AReissueThatCannotBeMadeIsRefusedBeforeAnyRequest) {
    const ClosedSale factura = awaitTask(
        model.documents().issueDocuments(charged("f1", SaleDocumentKind::factura, distribuidora())));
    const ClosedSale boleta =
        awaitTask(model.documents().issueDocuments(charged("b1", SaleDocumentKind::boleta)));
    // Charged as a nota de venta, so the void starts no withdrawal that could mix with the cases
    // below.
    const ClosedSale voided =
        awaitTask(model.cash().voidReceipt({.sale = charged("anulada", SaleDocumentKind::saleNote),
                                            .authoriser = nora(),
                                            .worker = nora(),
                                            .reason = QStringLiteral("Error")}));
    // The screen's copy, taken before the receipt was voided while its dialog was open.
    const ClosedSale voidedMeanwhile = charged("luego", SaleDocumentKind::saleNote);
    // The voided sale answered here is dropped on purpose. The variable keeps its earlier status,
    // so the refusal in the table has to come from the copy the cash holds.
    awaitTask(model.cash().voidReceipt({.sale = voidedMeanwhile,
                                        .authoriser = nora(),
                                        .worker = nora(),
                                        .reason = QStringLiteral("Error")}));
    // Issuing the factura and the boleta above already counted two requests; from here on the
    // count belongs to the refusals.
    day.backend.requests = 0;

    // Each row breaks one condition and meets the others, so its message tells which check stopped
    // it. A new row should do the same, or an earlier check may answer in its place.
    const struct {
        const char* name;
        ClosedSale sale;
        std::optional<CustomerSnapshot> customer;
        SaleDocumentKind kind;
        PosWorker worker;
        bool facturas;
        const char* refusal;
    } cases[] = {
        {"mozo", boleta, distribuidora(), SaleDocumentKind::factura, delia(), true,
         "Tu rol no permite emitir comprobantes"},
        {"anulada", voided, distribuidora(), SaleDocumentKind::factura, marta(), true,
         "La venta está anulada"},
        {"anulada con el diálogo abierto", voidedMeanwhile, std::nullopt, SaleDocumentKind::boleta, marta(),
         true, "La venta está anulada"},
        {"sin facturas", boleta, distribuidora(), SaleDocumentKind::factura, marta(), false,
         "El negocio no emite facturas"},
        {"nota de venta", boleta, distribuidora(), SaleDocumentKind::saleNote, marta(), true,
         "El negocio no emite boletas"},
        {"factura con DNI", boleta, luis(), SaleDocumentKind::factura, marta(), true,
         "La factura necesita el RUC del cliente"},
        {"factura sin cliente", boleta, std::nullopt, SaleDocumentKind::factura, marta(), true,
         "La factura necesita el RUC del cliente"},
    };
    for (const auto& each : cases) {
        // Set before the call because the reissue reads the settings while it checks, before its
        // first wait.
        day.backend.facturas = each.facturas;
        const auto refusal = awaitError<PosActionException>(
            model.documents().reissueDocument(each.sale, each.customer, each.kind, each.worker));
        ASSERT_TRUE(refusal) << each.name;
        EXPECT_EQ(refusal->message(), QString::fromUtf8(each.refusal)) << each.name;
    }
    EXPECT_EQ(day.backend.requests, 0);

    day.backend.facturas = true;
    // The model's own checks do not look at the document the sale already has, so this refusal
    // comes from the back end. That is why it stands after the check of the count and outside the
    // table.
    const auto same = awaitError<PosActionException>(
        model.documents().reissueDocument(factura, distribuidora(), SaleDocumentKind::factura, marta()));
    ASSERT_TRUE(same);
    EXPECT_EQ(same->message(), QStringLiteral("Esta venta ya tiene la factura F001-1"));
    // The list is stored after an answer, so a failed request leaves the kept sale as it was.
    EXPECT_EQ(*model.cash().saleOf(factura.receipt().id()), factura);
}

TEST_F(DocumentsTest, AReissueReplacesTheCurrentDocument) {
    const ClosedSale boleta =
        awaitTask(model.documents().issueDocuments(charged("b1", SaleDocumentKind::boleta)));
    // Copied before the reissue, to compare the replaced document with what it was.
    const ElectronicDocument old = boleta.documents().first();

    const ClosedSale reissued = awaitTask(
        model.documents().reissueDocument(boleta, distribuidora(), SaleDocumentKind::factura, marta()));

    ASSERT_EQ(reissued.documents().size(), 2);
    const ElectronicDocument& replaced = reissued.documents()[0];
    const ElectronicDocument& factura = reissued.documents()[1];
    EXPECT_EQ(replaced.id(), old.id());
    // The link goes from the old document to the new one, which is appended after it.
    EXPECT_EQ(replaced.replacedBy(), factura.id());
    // Being replaced does not change the status: the withdrawal is followed apart, in the void
    // mode and state checked next.
    EXPECT_EQ(replaced.status(), old.status());
    EXPECT_EQ(replaced.voidMode(), FiscalVoidMode::creditNote);
    EXPECT_EQ(replaced.voidState(), QStringLiteral("waiting"));
    EXPECT_EQ(factura.number(), QStringLiteral("F001-1"));
    EXPECT_EQ(reissued.currentDocument(), factura);
    // The sale's kind follows its current document: it was charged as a boleta and now counts as a
    // factura.
    EXPECT_EQ(reissued.documentKind(), SaleDocumentKind::factura);
    EXPECT_EQ(model.cash().sales(), QList<ClosedSale>{reissued});

    // Issued again as a boleta for another customer: the factura is replaced in turn.
    const ClosedSale again =
        awaitTask(model.documents().reissueDocument(reissued, luis(), SaleDocumentKind::boleta, marta()));
    // The list grows in order of issue, and the second boleta takes B001-2 although the first was
    // replaced: a number is not used again.
    EXPECT_EQ(numbersOf(again.documents()), QStringList({"B001-1", "F001-1", "B001-2"}));
    // Each link names the direct successor, so the factura points to the new boleta.
    EXPECT_EQ(again.documents()[1].replacedBy(), again.documents()[2].id());
    EXPECT_EQ(again.currentDocument()->customer(), luis());
}

TEST_F(DocumentsTest, ABoletaIsIssuedAgainWithoutACustomer) {
    const ClosedSale factura = awaitTask(
        model.documents().issueDocuments(charged("f1", SaleDocumentKind::factura, distribuidora())));

    const ClosedSale reissued = awaitTask(
        model.documents().reissueDocument(factura, std::nullopt, SaleDocumentKind::boleta, marta()));

    EXPECT_EQ(numbersOf(reissued.documents()), QStringList({"F001-1", "B001-1"}));
    EXPECT_EQ(reissued.documentKind(), SaleDocumentKind::boleta);
    ASSERT_TRUE(reissued.currentDocument());
    // The customer of the replaced factura must not carry over to a boleta asked for without one.
    EXPECT_EQ(reissued.currentDocument()->customer(), std::nullopt);
    EXPECT_EQ(reissued.documents()[0].replacedBy(), reissued.currentDocument()->id());
}

TEST_F(DocumentsTest, AnUnprintableDocumentIsReplacedWithoutAVoid) {
    const ClosedSale sale = charged(QStringLiteral("b1"), SaleDocumentKind::boleta);
    // Built by hand because the demonstration's own documents come out ready to send or accepted
    // in these tests, and this one needs a rejected document.
    const ElectronicDocument rejected({.id = QStringLiteral("d-rechazado"),
                                       .receiptId = sale.receipt().id(),
                                       .ticketId = sale.ticket().id(),
                                       .status = ElectronicDocumentStatus::rejected,
                                       .createdAt = limaAt(11),
                                       .number = QStringLiteral("B001-9")});
    // Puts the document on the kept sale without a request, so the reissue finds it in the cash's
    // copy, which it prefers to the caller's.
    const ClosedSale withRejected = model.documents().replaceDocuments(sale, {rejected});

    const ClosedSale reissued =
        awaitTask(model.documents().reissueDocument(withRejected, luis(), SaleDocumentKind::boleta, marta()));

    ASSERT_EQ(reissued.documents().size(), 2);
    // The rejected document leaves nothing to withdraw, unlike the issued boleta replaced above,
    // which got a credit note in waiting. It is still linked to its successor and keeps its
    // status.
    EXPECT_EQ(reissued.documents()[0].voidMode(), std::nullopt);
    EXPECT_EQ(reissued.documents()[0].voidState(), std::nullopt);
    EXPECT_EQ(reissued.documents()[0].replacedBy(), reissued.documents()[1].id());
    EXPECT_EQ(reissued.documents()[0].status(), ElectronicDocumentStatus::rejected);
}

TEST_F(DocumentsTest, AnEarlierSessionsSaleIsReplacedWhereThatSessionKeepsIt) {
    const ClosedSale sale = charged(QStringLiteral("ayer"), SaleDocumentKind::boleta);
    // The amount is the opening 10000 plus the sale's 11800.
    awaitTask(model.cash().closeCash(Money(21800), std::nullopt, marta()));
    // The time moves on before the cash opens again, so the first sale belongs to an earlier
    // session.
    clock->set(limaAt(9, 0, 1));
    awaitTask(model.cash().openCash(Money(10000), marta()));
    // Brings the closed session's sales into the model; the issue below has to find its sale among
    // them.
    awaitTask(model.cash().loadPreviousSales());
    const ClosedSale today = charged(QStringLiteral("hoy"), SaleDocumentKind::saleNote);

    const ClosedSale issued = awaitTask(model.documents().issueDocuments(sale));

    EXPECT_EQ(numbersOf(issued.documents()), QStringList{"B001-1"});
    // The earlier sale must not slip into the open session when its documents arrive.
    EXPECT_EQ(model.cash().sales(), QList<ClosedSale>{today});
    ASSERT_EQ(model.cash().previousCashSales().size(), 1);
    EXPECT_EQ(model.cash().previousCashSales().first().sales, QList<ClosedSale>{issued});
    // Both views of earlier sales have to show the update, not just the one checked above.
    EXPECT_EQ(model.cash().leftSales().first().sales, QList<ClosedSale>{issued});
}

} // namespace
} // namespace tepali
