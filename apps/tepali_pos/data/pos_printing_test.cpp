/*
 * Drives the model's printing end to end: a backed model on a fixed clock talks to local network
 * printers that record the bytes they receive, and the checks read those bytes, the stored kitchen
 * jobs, the audits and the printer reports. Stored printers are seeded through the backend and
 * reach the model from there. Papers and pulses a person asks for fail as a PosActionException on
 * the awaited call, while kitchen papers and the pulse after a sale run unawaited and surface as
 * print problems. Tests of that second path therefore poll with a timeout before checking.
 */
#include "apps/tepali_pos/data/pos_printing.h"

#include <algorithm>
#include <memory>

#include <QRegularExpression>
#include <QTest>
#include <QVariantMap>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/testing/one_time_events.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/printing_backend.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/printing/printer_settings_store.h"
#include "tepali_data/printing/testing/printer_fixtures.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/test_network_printer.h"

namespace tepali {
namespace {

using namespace test;

// The explicit length is needed because the third byte is zero: built from the literal alone, the
// array would end after two bytes. The drawer tests compare a whole job with these ten bytes, so
// any extra output sent with the pulse fails them.
const QByteArray kDrawerPulse("\x1b\x70\x00\x19\xfa\x1b\x70\x01\x19\xfa", 10);

// The roles come here as orders, receipts, drawer, but copyWith takes them as drawer, receipts,
// orders, so the call below reverses them. Plain bools are passed, so a role left at false is
// switched off rather than kept. Without categories the printer becomes one that takes whatever no
// other printer lists.
PrinterConfig withRoles(PrinterConfig printer, bool orders, bool receipts = false, bool drawer = false,
                        std::optional<QStringList> categories = std::nullopt) {
    return printer.copyWith(drawer, receipts, orders).withOrderCategories(categories);
}

// Picks the second built-in payment method by position, so it depends on the order of that list.
// The drawer test uses it as the part of a payment that is not cash.
Payment yapeOf(qint64 cents) {
    return Payment(PaymentMethod::builtIn().at(1), Money(cents));
}

// The id doubles as the name, so a line can be recognised by the same word in the order and in the
// job texts.
KitchenItem dish(const char* id, const char* categoryId) {
    return KitchenItem(KitchenItem::Fields{.id = QString::fromUtf8(id),
                                           .name = QString::fromUtf8(id),
                                           .categoryId = QString::fromUtf8(categoryId)});
}

/// Order A-12 of "Mesa 1": a starter, a main course and a drink.
KitchenOrder orderA12() {
    // One line in each of three categories lets the routing cases split the order by category. The
    // order number A-12 is the one the print problem messages are checked against.
    return KitchenOrder(KitchenOrder::Fields{
        .id = QStringLiteral("k-12"),
        .ticketId = QStringLiteral("cuenta"),
        .orderNumber = QStringLiteral("A-12"),
        .label = QStringLiteral("Mesa 1"),
        .items = {dish("ceviche", "c-entradas"), dish("lomo", "c-fondos"), dish("chicha", "c-bebidas")},
        .sentBy = QStringLiteral("w-delia"),
        .sentAt = limaAt(13),
    });
}

/// The sale standing for the accepted boleta "doc-1".
ClosedSale acceptedBoleta(const ClosedSale& sale) {
    // The document takes its receipt and ticket ids from the sale, so it belongs to that very
    // sale. Its total of 2800 matches what the tests using it charge by card.
    return sale.withDocuments({ElectronicDocument(ElectronicDocument::Fields{
        .id = QStringLiteral("doc-1"),
        .receiptId = sale.receipt().id(),
        .ticketId = sale.ticket().id(),
        .kind = ElectronicDocumentKind::boleta,
        .status = ElectronicDocumentStatus::accepted,
        .createdAt = limaAt(13),
        .number = QStringLiteral("B001-00000001"),
        .total = Money(2800),
    })});
}

/// A stored job as "printer: lines | printed lines", "-" standing for no printer.
QString jobText(const PrintJob& job) {
    // For example, a void job of the bar gives "barra: chicha | chicha", while a normal order
    // gives "cocina: ceviche,lomo" with no second part, because its list of item ids is empty.
    QStringList lines;
    for (const KitchenItem& item : job.order().items()) {
        lines.append(item.id());
    }
    QString text =
        job.printerId().value_or(QStringLiteral("-")) + QStringLiteral(": ") + lines.join(QLatin1Char(','));
    if (!job.itemIds().isEmpty()) {
        text += QStringLiteral(" | ") + job.itemIds().join(QLatin1Char(','));
    }
    return text;
}

// Sorting makes the comparison independent of the order in which jobs were stored. Expected lists
// must be written sorted too, so "barra: ..." stands before "cocina: ...".
QStringList jobTexts(const QList<PrintJob>& jobs) {
    QStringList texts;
    for (const PrintJob& job : jobs) {
        texts.append(jobText(job));
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Gives each test a fresh model at 13:00 with no printers, so a test that needs one seeds it
// first. The tests that charge a sale open the cash session beforehand.
class PosPrintingTest : public ::testing::Test {
protected:
    // Charges a take-away ticket with a single "p-aji" line whose id is the ticket id plus "-1".
    // The payments passed by the tests add up to 2800, for example 800 in cash and 2000 by another
    // method.
    ClosedSale charged(const QString& ticketId, const QList<Payment>& payments) {
        const Ticket ticket =
            takeAway(ticketId, {lineOf(QStringLiteral("p-aji"), ticketId + QStringLiteral("-1"))});
        return awaitTask(model.charge(
            {.ticket = ticket, .payments = payments, .kind = SaleDocumentKind::saleNote, .worker = marta()}));
    }

    // Runs the event loop until enough problems were heard or five seconds passed. The count
    // covers the whole test, so waiting for a second failure means asking for 2, not 1.
    bool waitForProblems(int count) {
        return QTest::qWaitFor([&] { return heard.printProblems.size() >= count; }, 5000);
    }

    // Declaration order matters here: the clock must exist before the model is built on it, and
    // the listener needs the model reference. Destruction runs the other way, so the listener goes
    // before the model it listens to.
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(limaAt(13));
    BackedModel<PrintingBackend> day{clock};
    PosData& model = day.model;
    OneTimeEvents heard{model};
};

TEST_F(PosPrintingTest, AReceiptAndAPreBillSentTogetherComeOutOneAfterTheOther) {
    TestNetworkPrinter caja;
    day.backend.keepStoredPrinters(
        {withRoles(networkPrinter(QStringLiteral("Caja"), caja.port(), QStringLiteral("caja")), true, true)});
    awaitTask(model.cash().openCash(Money(10000), marta()));
    const ClosedSale sale = charged(QStringLiteral("t1"), {cardOf(2800)});
    const Ticket open =
        dineIn(QStringLiteral("t2"), {QStringLiteral("t-1")}, {lineOf(QStringLiteral("p-aji"), "l1")});

    // Both calls are made before either is awaited. A QCoro task starts running when it is called,
    // so the two papers compete for the printer, and awaiting the receipt first would hide a
    // missing lane.
    auto receipt = model.printers().printReceipt(sale);
    auto preBill = model.printers().printPreBill(open, delia());
    const PrintResult printed = awaitTask(std::move(receipt));
    awaitTask(std::move(preBill));

    EXPECT_EQ(printed, PrintResult::printed(QStringLiteral("Caja")));
    // The fatal form is needed because the next checks index the first two jobs.
    ASSERT_TRUE(caja.waitForJobs(2));
    EXPECT_TRUE(caja.jobs()[0].contains(sale.receipt().number().format().toLatin1()));
    EXPECT_TRUE(caja.jobs()[1].contains("PRECUENTA"));
    // Two connections open at the same time would give 2 here; the printer's lane must hold the
    // pre-bill back until the receipt is through.
    EXPECT_EQ(caja.mostAtOnce(), 1);
}

TEST_F(PosPrintingTest, APrinterThatCannotPrintRemembersAndAuditsNothing) {
    // A receipt fits the socket buffers whole, so a printer that cuts the connection after the first
    // bytes goes unnoticed by the sender; one that is off is the failure a receipt meets.
    const quint16 off = TestNetworkPrinter::refusingPort();
    day.backend.keepStoredPrinters(
        {withRoles(networkPrinter(QStringLiteral("Caja"), off, QStringLiteral("caja")), true, true)});
    awaitTask(model.cash().openCash(Money(10000), marta()));
    const ClosedSale sale = charged(QStringLiteral("t1"), {cardOf(2800)});
    const ClosedSale boleta = acceptedBoleta(sale);
    // Drops what opening the cash session and charging have persisted, so the audit check below
    // sees just what the failed reprint wrote.
    day.backend.persisted.clear();

    const auto failed =
        awaitError<PosActionException>(model.printers().reprintReceipt(boleta, nora(), marta()));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->message(),
              QStringLiteral("«Caja» no responde en 127.0.0.1:%1: revisa que esté encendida y en el wifi")
                  .arg(off));
    // A document id may be remembered as printed only once its paper went out. Remembering it
    // earlier would make the model treat a paper nobody received as already handed over.
    EXPECT_TRUE(model.printers().printedDocumentIds().isEmpty());
    EXPECT_TRUE(audits(model, day.backend.persisted).isEmpty());
}

TEST_F(PosPrintingTest, PrintedDocumentsAreKeptInTheDeviceSettings) {
    TestNetworkPrinter caja;
    day.backend.keepStoredPrinters(
        {withRoles(networkPrinter(QStringLiteral("Caja"), caja.port(), QStringLiteral("caja")), true, true)});
    awaitTask(model.cash().openCash(Money(10000), marta()));
    const ClosedSale sale = charged(QStringLiteral("t1"), {cardOf(2800)});
    // Seeds an earlier document, so the final check shows that the new id is added to the stored
    // list instead of replacing it.
    day.backend.keepStoredPrintedDocuments({QStringLiteral("doc-0")});
    awaitTask(model.printers().printReceipt(acceptedBoleta(sale)));
    const DeviceSettingsStore settings(day.backend.database);
    // Reads the database afresh on each call. The print does not wait for this setting to be
    // written, so the value has to be polled for after the receipt's task has ended.
    const auto stored = [&] { return awaitTask(settings.read(QStringLiteral("printed_documents"))); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored().has_value(); }, 5000));
    EXPECT_EQ(stored(), QStringLiteral(R"(["doc-0","doc-1"])"));
}

TEST_F(PosPrintingTest, ALinkedDeviceWithoutPrintersCannotPrintPapers) {
    // The answer would be true for a demo business even without a printer, so this also shows that
    // the backed model counts as a linked device.
    EXPECT_FALSE(model.printers().canPrintReceipts());
    const auto refused = awaitError<PosActionException>(
        model.printers().printPreBill(takeAway(QStringLiteral("t"), {}), delia()));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(), QStringLiteral("Agrega una impresora en Configuración → Impresoras"));
}

// Each case gets its own model, but the two printers live through all of them, which is why papers
// are counted as running totals.
TEST(PosPrintingRouting, KitchenPapersFollowTheKitchenOutput) {
    TestNetworkPrinter cocina;
    TestNetworkPrinter barra;
    const PrinterConfig kitchen =
        networkPrinter(QStringLiteral("Cocina"), cocina.port(), QStringLiteral("cocina"));
    const PrinterConfig bar = networkPrinter(QStringLiteral("Barra"), barra.port(), QStringLiteral("barra"));
    const QStringList drinks{QStringLiteral("c-bebidas")};
    const QStringList food{QStringLiteral("c-entradas"), QStringLiteral("c-fondos")};
    const QSet<QString> drinksOnScreen{QStringLiteral("c-bebidas")};
    const QString mixed = QStringLiteral("mixto");
    // A case is the business's kitchen output, the categories shown on the kitchen display and the
    // printers, then the print asked for, and last the expected jobs in sorted order and whether a
    // reprint is offered. Reprinting can be offered even when this order produces no job, as in
    // the case with everything on the display.
    const struct {
        const char* name;
        QString output;
        std::optional<QSet<QString>> screen;
        QList<PrinterConfig> printers;
        KitchenPrintKind kind;
        QStringList voided;
        QStringList jobs;
        bool canReprint;
    } cases[] = {
        {"screen output prints nothing",
         QStringLiteral("screen"),
         std::nullopt,
         {withRoles(kitchen, true)},
         KitchenPrintKind::order,
         {},
         {},
         false},
        {"mixed with one printer leaves the display's categories out",
         mixed,
         drinksOnScreen,
         {withRoles(kitchen, true)},
         KitchenPrintKind::order,
         {},
         {"cocina: ceviche,lomo"},
         true},
        {"mixed with two printers: only the one listing it prints a display category",
         mixed,
         drinksOnScreen,
         {withRoles(kitchen, true), withRoles(bar, true, false, false, drinks)},
         KitchenPrintKind::order,
         {},
         {"barra: chicha", "cocina: ceviche,lomo"},
         true},
        {"mixed with everything on the display prints nothing",
         mixed,
         QSet<QString>{QStringLiteral("c-bebidas"), QStringLiteral("c-entradas"), QStringLiteral("c-fondos")},
         {withRoles(kitchen, true)},
         KitchenPrintKind::order,
         {},
         {},
         true},
        {"printer output sends every line",
         QStringLiteral("printer"),
         drinksOnScreen,
         {withRoles(kitchen, true)},
         KitchenPrintKind::order,
         {},
         {"cocina: ceviche,lomo,chicha"},
         true},
        {"a void paper carries only its printer's voided lines",
         QStringLiteral("printer"),
         std::nullopt,
         {withRoles(kitchen, true, false, false, food), withRoles(bar, true, false, false, drinks)},
         KitchenPrintKind::voided,
         {"chicha", "ceviche"},
         {"barra: chicha | chicha", "cocina: ceviche | ceviche"},
         true},
    };
    // Running totals of the papers expected so far. Over the six cases the kitchen reaches 4 and
    // the bar 2, since the cases with no jobs add nothing.
    int atKitchen = 0;
    int atBar = 0;
    for (const auto& c : cases) {
        BackedModel<PrintingBackend> day{std::make_shared<FixedClock>(limaAt(13))};
        PosData& model = day.model;
        const OneTimeEvents caseHeard(model);
        day.backend.output = c.output;
        day.backend.screenCategories = c.screen;
        day.backend.keepStoredPrinters(c.printers);
        day.backend.kitchenPrint(c.kind, orderA12(), c.voided);
        // The job is queued without waiting, so the stored jobs are polled until the expected
        // number is there. The exact comparison that follows then catches a wrong split or a job
        // too many.
        EXPECT_TRUE(QTest::qWaitFor([&] { return day.backend.storedJobs().size() >= c.jobs.size(); }, 5000))
            << c.name;
        EXPECT_EQ(jobTexts(day.backend.storedJobs()), c.jobs) << c.name;
        EXPECT_EQ(model.printers().canReprintKitchen(), c.canReprint) << c.name;
        // Every job goes out: each printer takes its own papers.
        atKitchen += static_cast<int>(c.jobs.filter(QRegularExpression(QStringLiteral("^cocina:"))).size());
        // Counts the expected jobs by their printer prefix. The case with two printers on mixed
        // output adds one to each total: "barra: chicha" and "cocina: ceviche,lomo".
        atBar += static_cast<int>(c.jobs.filter(QRegularExpression(QStringLiteral("^barra:"))).size());
        EXPECT_TRUE(cocina.waitForJobs(atKitchen)) << c.name;
        EXPECT_TRUE(barra.waitForJobs(atBar)) << c.name;
        EXPECT_TRUE(caseHeard.printProblems.isEmpty()) << c.name;
    }
}

TEST_F(PosPrintingTest, AnOrderForADeviceWithoutPrintersIsQueuedAndReportedAsMissingAPrinter) {
    // With no printer set up the order is still queued, as one job naming no printer, so the paper
    // is not lost and can be retried.
    day.backend.kitchenPrint(KitchenPrintKind::order, orderA12(), {});
    ASSERT_TRUE(waitForProblems(1));
    EXPECT_EQ(heard.printProblems.last(),
              QStringLiteral("No se pudo imprimir la comanda A-12: configura la impresora en Configuración"));
    EXPECT_EQ(jobTexts(day.backend.storedJobs()), QStringList{QStringLiteral("-: ceviche,lomo,chicha")});

    // Once a printer is set up, the retry prints the job there.
    TestNetworkPrinter cocina;
    day.backend.keepStoredPrinters(
        {networkPrinter(QStringLiteral("Cocina"), cocina.port(), QStringLiteral("cocina"))});
    // The stored job names no printer, so the retry has to look one up in the settings as they are
    // now rather than reuse the outcome of the first attempt.
    awaitTask(model.printers().retryPrints());
    EXPECT_TRUE(cocina.waitForJobs(1));
}

TEST_F(PosPrintingTest, AKitchenJobTheQueueCannotStoreIsAPrintProblemAndTheSaveStillAnswers) {
    TestNetworkPrinter cocina;
    day.backend.keepStoredPrinters(
        {networkPrinter(QStringLiteral("Cocina"), cocina.port(), QStringLiteral("cocina"))});
    // A temporary trigger lives on the database's own connection only.
    day.backend.execute(
        QStringLiteral("CREATE TEMP TRIGGER refuse_jobs BEFORE INSERT ON main.local_records "
                       "WHEN NEW.entity = 'print_jobs' BEGIN SELECT RAISE(ABORT, 'cola llena'); END"));
    // Takes the first eleven order numbers of the day, so the account saved next gets A-12, the
    // number expected in the messages.
    for (int i = 0; i < 11; ++i) {
        model.tickets().takeOrderNumber(limaAt(13));
    }

    const Ticket saved = awaitTask(model.tickets().saveToTable(
        dineIn(QStringLiteral("cuenta"), {QStringLiteral("t-1")}, {lineOf(QStringLiteral("p-aji"), "l1")}),
        delia()));
    // The save must succeed although its kitchen paper could not be queued: the order matters more
    // than the paper, and the failure is told separately as a print problem.
    EXPECT_TRUE(model.tickets().isSavedTicket(saved.id()));
    ASSERT_TRUE(waitForProblems(1));
    EXPECT_EQ(heard.printProblems.size(), 1);
    EXPECT_TRUE(
        heard.printProblems.last().startsWith(QStringLiteral("No se pudo imprimir la comanda A-12: ")))
        << heard.printProblems.last().toStdString();
    // The trigger aborted the insert, so no job is left behind for a later retry; the problem
    // message is the one trace of the lost paper.
    EXPECT_TRUE(day.backend.storedJobs().isEmpty());

    // The reprint's jobs are reported the same way.
    const KitchenOrder order = model.kitchen().kitchenOrdersOf(saved.id()).at(0);
    // The reprint's task ends without an exception here, because queueing is not awaited. The
    // failure arrives afterwards as the second problem, marked "(reimpresión)".
    awaitTask(model.printers().reprintKitchenOrder(order, delia()));
    ASSERT_TRUE(waitForProblems(2));
    EXPECT_TRUE(heard.printProblems.last().startsWith(
        QStringLiteral("No se pudo imprimir la comanda A-12 (reimpresión): ")));
}

TEST_F(PosPrintingTest, AReprintRefusesWhatHasNoPaper) {
    TestNetworkPrinter cocina;
    day.backend.keepStoredPrinters(
        {networkPrinter(QStringLiteral("Cocina"), cocina.port(), QStringLiteral("cocina"))});
    day.backend.output = QStringLiteral("mixto");
    day.backend.screenCategories = QSet<QString>{QStringLiteral("c-bebidas")};
    // With drinks on the display and a single printer that does not list them, this order has no
    // line left for paper.
    const KitchenOrder drinksOnly = orderA12().only({QStringLiteral("chicha")});
    // All three lines are voided, so nothing remains to be prepared.
    const KitchenOrder voided =
        orderA12().voidItems({QStringLiteral("ceviche"), QStringLiteral("lomo"), QStringLiteral("chicha")});
    // Each row breaks a single condition: the worker's role, an order with live lines, or a line
    // that goes to paper. The first row uses the full order, so its refusal can come from the role
    // alone.
    const struct {
        KitchenOrder order;
        PosWorker worker;
        const char* refusal;
    } cases[] = {
        {orderA12(), cook(), "Tu rol no permite tomar pedidos"},
        {voided, delia(), "Esta comanda está anulada: no hay nada que preparar"},
        {drinksOnly, delia(), "Esta comanda se ve en la pantalla de cocina: no tiene papel que reimprimir"},
    };
    for (const auto& c : cases) {
        const auto refused =
            awaitError<PosActionException>(model.printers().reprintKitchenOrder(c.order, c.worker));
        ASSERT_TRUE(refused) << c.refusal;
        EXPECT_EQ(refused->message(), QString::fromUtf8(c.refusal));
    }
    // When the output is the screen alone, the refusal is about the device and not the order, even
    // though a printer is configured.
    day.backend.output = QStringLiteral("screen");
    const auto screen =
        awaitError<PosActionException>(model.printers().reprintKitchenOrder(orderA12(), delia()));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->message(), QStringLiteral("Este equipo no tiene impresora de comandas"));

    day.backend.output = QStringLiteral("mixto");
    awaitTask(model.printers().reprintKitchenOrder(orderA12(), delia()));
    ASSERT_TRUE(cocina.waitForJobs(1));
    // Exactly one job is stored, so the refused reprints above queued nothing. The drink is
    // missing because its category is on the display.
    EXPECT_EQ(jobTexts(day.backend.storedJobs()), QStringList{QStringLiteral("cocina: ceviche,lomo")});
    EXPECT_TRUE(day.backend.storedJobs().at(0).reprint());
}

// A kitchen reprint asked on an order taken before a line void or a charge ended reprinted the dish
// voided since, or an order of an account already charged.
TEST_F(PosPrintingTest, AKitchenReprintTakesTheOrderAsItIsWhenItsTurnComes) {
    TestNetworkPrinter cocina;
    day.backend.keepStoredPrinters(
        {networkPrinter(QStringLiteral("Cocina"), cocina.port(), QStringLiteral("cocina"))});
    awaitTask(model.cash().openCash(Money(10000), marta()));
    const Ticket saved = awaitTask(model.tickets().saveToTable(
        dineIn(QStringLiteral("cuenta"), {QStringLiteral("t-1")},
               {lineOf(QStringLiteral("p-aji"), "l1"), lineOf(QStringLiteral("p-leche"), "l2")}),
        delia()));
    // This copy is taken before the void and keeps listing both "l1" and "l2". It is handed over
    // unchanged in both reprints below.
    const KitchenOrder copy = model.kitchen().kitchenOrdersOf(saved.id()).at(0);
    awaitTask(model.tickets().voidItem(saved, QStringLiteral("l2"), nora(), nora(), QStringLiteral("Error")));

    awaitTask(model.printers().reprintKitchenOrder(copy, delia()));
    QStringList reprinted;
    for (const PrintJob& job : day.backend.storedJobs()) {
        // The queue also holds the paper printed when the account was saved, so the reprints have
        // to be picked out by their flag.
        if (job.reprint()) {
            reprinted.append(jobText(job));
        }
    }
    // Only "l1" is printed, although the copy passed in still had "l2": the reprint looks the
    // order up again instead of trusting its argument.
    EXPECT_EQ(reprinted, QStringList{QStringLiteral("cocina: l1")});

    // The ticket is read again because the value returned by the save predates the void. What is
    // left on it costs 2800, the amount paid below.
    const Ticket account = *model.tickets().openTicket(saved.id());
    awaitTask(model.charge({.ticket = account,
                            .payments = {cashOf(2800)},
                            .kind = SaleDocumentKind::saleNote,
                            .worker = marta()}));
    // The same old copy is refused now, since its account is no longer open once charged.
    const auto refused = awaitError<PosActionException>(model.printers().reprintKitchenOrder(copy, delia()));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(),
              QStringLiteral("La cuenta ") + *account.orderNumber() + QStringLiteral(" ya se cobró"));
}

TEST_F(PosPrintingTest, TheDrawerPulsesAfterACashSaleOnly) {
    TestNetworkPrinter caja;
    day.backend.keepStoredPrinters({withRoles(
        networkPrinter(QStringLiteral("Caja"), caja.port(), QStringLiteral("caja")), true, true, true)});
    awaitTask(model.cash().openCash(Money(10000), marta()));
    charged(QStringLiteral("t1"), {cardOf(2800)});
    // A payment only partly in cash, 800 of 2800, is enough to open the drawer.
    charged(QStringLiteral("t2"), {cashOf(800), yapeOf(2000)});
    ASSERT_TRUE(caja.waitForJobs(1));
    // The lane keeps the order of sends: a pulse after the card sale would have come first.
    EXPECT_EQ(caja.jobs(), QList<QByteArray>{kDrawerPulse});
    EXPECT_TRUE(heard.printProblems.isEmpty());
}

TEST_F(PosPrintingTest, TheDrawerOpensWithoutAnOpenSessionAndAuditsIt) {
    TestNetworkPrinter caja;
    day.backend.keepStoredPrinters({withRoles(
        networkPrinter(QStringLiteral("Caja"), caja.port(), QStringLiteral("caja")), true, true, true)});
    // No cash session is opened in this test, so the drawer has to open without one.
    EXPECT_EQ(awaitTask(model.printers().openCashDrawer(marta())), QStringLiteral("Gaveta abierta"));
    ASSERT_TRUE(caja.waitForJobs(1));
    EXPECT_EQ(caja.jobs(), QList<QByteArray>{kDrawerPulse});
    // The qualified name is required: the variable being declared is already in scope in its own
    // initializer and would hide the helper function.
    const QList<AuditEntry> audits = test::audits(model, day.backend.persisted);
    ASSERT_EQ(audits.size(), 1);
    EXPECT_EQ(audits[0].action(), QStringLiteral("gaveta.abrir"));
    EXPECT_EQ(audits[0].entity(), QStringLiteral("cash_sessions"));
    // With no open session there is no id to point at; the "sin_caja" detail records that instead.
    EXPECT_FALSE(audits[0].entityId());
    EXPECT_EQ(audits[0].details().value("impresora", ""), "Caja");
    EXPECT_EQ(audits[0].details().value("sin_caja", false), true);
}

TEST_F(PosPrintingTest, AFailedPulseIsAPrintProblemAfterASaleAndARefusalOnRequest) {
    day.backend.keepStoredPrinters({withRoles(
        networkPrinter(QStringLiteral("Caja"), TestNetworkPrinter::refusingPort(), QStringLiteral("caja")),
        true, true, true)});
    awaitTask(model.cash().openCash(Money(10000), marta()));
    // The charge answers normally although the drawer's printer refuses the connection. The sale
    // must be kept, since the money has already been taken.
    const ClosedSale sale = charged(QStringLiteral("t1"), {cashOf(2800)});
    EXPECT_EQ(model.cash().sales().at(0).receipt().id(), sale.receipt().id());
    ASSERT_TRUE(waitForProblems(1));
    const QString problem = heard.printProblems.last();
    EXPECT_TRUE(problem.startsWith(QStringLiteral("No se pudo abrir la gaveta: ")));
    EXPECT_TRUE(problem.contains(QStringLiteral("«Caja»"))) << problem.toStdString();

    day.backend.persisted.clear();
    const auto refused = awaitError<PosActionException>(model.printers().openCashDrawer(marta()));
    ASSERT_TRUE(refused);
    // Both paths use the same words; they differ in how the message arrives, as a print problem
    // after the sale and as an exception on request.
    EXPECT_EQ(refused->message(), problem);
    // An opening that failed must not be audited, or the log would show a drawer opened that
    // stayed shut.
    EXPECT_TRUE(audits(model, day.backend.persisted).isEmpty());
}

TEST_F(PosPrintingTest, PrinterSettingsAreStoredAndReported) {
    TestNetworkPrinter caja;
    const PrinterConfig printer = networkPrinter(QStringLiteral("Caja"), caja.port(), QStringLiteral("caja"));
    awaitTask(model.printers().savePrinter(printer, nora()));
    awaitTask(model.printers().setReceiptPrintMode(ReceiptPrintMode::always, nora()));
    // Reads through a separate store on the same database, so the checks cover what was written
    // and not just the model's memory.
    const PrinterSettingsStore stored{DeviceSettingsStore(day.backend.database)};
    EXPECT_EQ(awaitTask(stored.load()), model.printers().list());
    EXPECT_EQ(awaitTask(stored.loadReceiptMode()), ReceiptPrintMode::always);
    // Saving the printer and changing the mode each alter the content, which makes two reports.
    // Their upload is not awaited by either call, hence the polling.
    ASSERT_TRUE(QTest::qWaitFor([&] { return day.backend.reporter->reports().size() == 2; }, 5000));
    QHash<QString, QString> names;
    for (const ProductCategory& category : model.categories()) {
        names.insert(category.id(), category.name());
    }
    EXPECT_EQ(day.backend.reporter->reports().last(),
              PrinterReport::fromDevice(model.printers().list(), ReceiptPrintMode::always, names));

    // A store that fails leaves the list as it was.
    for (const char* change : {"INSERT", "UPDATE"}) {
        // Blocks both ways of writing a setting, so the failure does not depend on whether the row
        // already exists. The single arg call fills both places of %1, the trigger's name and its
        // event.
        day.backend.execute(QStringLiteral("CREATE TEMP TRIGGER refuse_%1 BEFORE %1 ON main.device_settings "
                                           "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END")
                                .arg(QString::fromLatin1(change)));
    }
    EXPECT_THROW(awaitTask(model.printers().removePrinter(QStringLiteral("caja"), nora())), std::exception);
    // The list in memory is replaced only after the store succeeds, so the printer is still there
    // after the failed removal.
    EXPECT_EQ(model.printers().list().size(), 1);
}

TEST_F(PosPrintingTest, PrinterDialogsAskThePlatformAndThePrinter) {
    // Given out of alphabetical order on purpose of the check below, which expects the names
    // sorted.
    day.backend.windowsPrinters = {QStringLiteral("Cocina USB"), QStringLiteral("Barra")};
    EXPECT_EQ(awaitTask(model.printers().installedWindowsPrinters()),
              (QStringList{QStringLiteral("Barra"), QStringLiteral("Cocina USB")}));

    day.backend.bridge->answerWith(QVariantList{
        QVariantMap{{QStringLiteral("name"), QStringLiteral("MTP-II")},
                    {QStringLiteral("address"), QStringLiteral("00:11:22:33:44:55")},
                    {QStringLiteral("printer"), true}},
    });
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(
        awaitTask(model.printers().pairedBluetoothPrinters()),
        (QList<BluetoothPrinterChoice>{{QStringLiteral("MTP-II"), QStringLiteral("00:11:22:33:44:55")}}));
    // The platform's failure must reach the dialog as a refusal with some message; the exact
    // wording is left open.
    day.backend.bridge->failWith(QStringLiteral("bluetooth_off"));
    const auto off = awaitError<PosActionException>(model.printers().pairedBluetoothPrinters());
    ASSERT_TRUE(off);
    EXPECT_FALSE(off->message().isEmpty());

    TestNetworkPrinter cocina;
    // The configuration is passed directly and was never saved, so a printer can be tried out
    // before it is added.
    awaitTask(model.printers().testPrinter(
        networkPrinter(QStringLiteral("Cocina"), cocina.port(), QStringLiteral("cocina"))));
    EXPECT_TRUE(cocina.waitForJobs(1));
    // Same id and name as the printer that just worked, but a port that refuses: the failure goes
    // to the caller as an exception naming the printer.
    const auto refused = awaitError<PosActionException>(model.printers().testPrinter(networkPrinter(
        QStringLiteral("Cocina"), TestNetworkPrinter::refusingPort(), QStringLiteral("cocina"))));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->message().contains(QStringLiteral("«Cocina»")));
}

} // namespace
} // namespace tepali
