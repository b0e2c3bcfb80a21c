/*
 * Runs voids through a whole model over a demonstration back end, with a fixed clock that the
 * tests move by hand. A test opens the cash, charges a sale, voids it and then compares the
 * answered sale with what the model keeps and what the back end was given. The back end records
 * its calls and can be told to fail, and a snapshot of the cash taken before a refused void shows
 * that nothing moved. Electronic documents are put on a sale by hand where a test needs them.
 */
#include <memory>
#include <optional>

#include <QStringList>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/documents/pos_documents.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/await_task.h"
#include "testing/captured_warnings.h"

namespace tepali {
namespace {

using namespace test;

/// The demonstration with the back end's withdrawal and the operations sync counted, recording what
/// it persists.
class VoidBackend : public DemoBackend {
public:
    // Events that got past the failure switch, in order, so the last one after a successful void
    // is that void's own event.
    QList<PosEvent> persisted;
    /// Persisting fails while set.
    bool failPersist = false;
    // Opening and closing the cash sync too, so the tests set this back to zero once their setup
    // is done.
    int syncs = 0;
    // Receipt numbers in the order asked, including the requests that then fail.
    QStringList withdrawals;
    bool failWithdrawal = false;

    // Ends at once, so a void that waits for the sync does not use up its time limit.
    QCoro::Task<> syncOperationsNow() override {
        ++syncs;
        co_return;
    }
    QCoro::Task<> persist(PosEvent event) override {
        // Thrown before the event is recorded, so a failed store does not change the length of
        // `persisted`.
        if (failPersist) {
            throw StateError(QStringLiteral("La base local no responde"));
        }
        persisted.append(event);
        auto applied = DemoBackend::persist(std::move(event));
        co_await std::move(applied);
    }
    QCoro::Task<std::optional<QList<ElectronicDocument>>> requestVoidDocuments(ClosedSale sale) override {
        // Recorded before the failure switch is read, so a test can tell a request that failed
        // from one that was never made.
        withdrawals.append(sale.receipt().number().format());
        if (failWithdrawal) {
            throw StateError(QStringLiteral("Sin conexión con el servidor"));
        }
        auto demo = DemoBackend::requestVoidDocuments(std::move(sale));
        co_return co_await std::move(demo);
    }
};

/// What a refused or failed void must leave as it was.
struct Till {
    QList<ClosedSale> sales;
    QList<PreviousCashSales> previous;
    std::optional<CashSession> cashSession;
    // A count is enough here: a refused void must add no event, and recorded events are not
    // removed.
    qsizetype persisted;

    static Till of(const PosData& model, const VoidBackend& backend) {
        return {model.cash().sales(), model.cash().previousCashSales(), model.cash().cashSession(),
                backend.persisted.size()};
    }
    bool operator==(const Till& other) const {
        // The sizes are compared first, so the loop below can index both lists with the same `i`.
        if (sales != other.sales || cashSession != other.cashSession || persisted != other.persisted ||
            previous.size() != other.previous.size()) {
            return false;
        }
        // Earlier sessions are compared by id, sales and position, and their opening time is left
        // out.
        for (qsizetype i = 0; i < previous.size(); ++i) {
            if (previous[i].sessionId != other.previous[i].sessionId ||
                previous[i].sales != other.previous[i].sales) {
                return false;
            }
        }
        return true;
    }
};

// Drops the answered sale so the error helper gets a task without a result. An exception of the
// void passes through the `co_await` unchanged.
QCoro::Task<> ignored(QCoro::Task<ClosedSale> task) {
    co_await std::move(task);
}

class ReceiptVoidsTest : public ::testing::Test {
protected:
    // Charges one takeaway line, which the tests pay with 2800 in total. The line id comes from
    // the ticket id, so ticket "hoy" has line "hoy-1".
    ClosedSale charged(const QString& ticketId, const QList<Payment>& payments,
                       SaleDocumentKind kind = SaleDocumentKind::saleNote) {
        const Ticket ticket =
            takeAway(ticketId, {lineOf(QStringLiteral("p-aji"), ticketId + QStringLiteral("-1"))});
        return awaitTask(
            model.charge({.ticket = ticket, .payments = payments, .kind = kind, .worker = marta()}));
    }

    /// The sale with an accepted electronic document of that kind, as the back end reports it.
    ClosedSale withDocument(const ClosedSale& sale, ElectronicDocumentKind kind) {
        const bool factura = kind == ElectronicDocumentKind::factura;
        // The amounts agree with a total of 2800 at 18 %: 2800 / 1.18 is 2372.9, rounded to 2373,
        // and the remaining 427 is the tax.
        const ElectronicDocument document({
            .id = QStringLiteral("doc-") + sale.ticket().id(),
            .receiptId = sale.receipt().id(),
            .ticketId = sale.ticket().id(),
            .kind = kind,
            .status = ElectronicDocumentStatus::accepted,
            .createdAt = sale.receipt().createdAt(),
            .number = factura ? QStringLiteral("F001-7") : QStringLiteral("B001-7"),
            .total = sale.receipt().total(),
            .igv = Money(427),
            .taxable = Money(2373),
            .igvRate = QStringLiteral("18.00"),
            .hash = QStringLiteral("HASH"),
            .qrText = QStringLiteral("QR"),
        });
        return model.documents().replaceDocuments(sale, {document});
    }

    /// A sale charged yesterday on a session closed yesterday, with today's session open and the
    /// earlier sessions loaded.
    ClosedSale yesterdaysSale() {
        // Time only moves forward here: noon yesterday, nine today, noon today. The session of
        // yesterday is opened with nothing and takes 2800 in cash, so 2800 is also the amount
        // counted at closing.
        clock->set(limaAt(12, 0, -1));
        awaitTask(model.cash().openCash(Money(0), marta()));
        const ClosedSale sale = charged(QStringLiteral("ayer"), {cashOf(2800)});
        awaitTask(model.cash().closeCash(Money(2800), std::nullopt, marta()));
        clock->set(limaAt(9));
        awaitTask(model.cash().openCash(Money(5000), marta()));
        // Loaded after today's opening, because the sales of the latest session do not count as an
        // earlier session's until a new one opens.
        awaitTask(model.cash().loadPreviousSales());
        clock->set(limaAt(12));
        return sale;
    }

    // The order of these three members matters: `day` is built from `clock`, and `model` refers
    // into `day`.
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(limaAt(12));
    BackedModel<VoidBackend> day{clock};
    PosData& model = day.model;
};

// The sale is paid half in cash and half by another method, so both get a refund of 1400 but the
// expected cash falls by 1400, not by 2800.
TEST_F(ReceiptVoidsTest, EachMethodIsRefundedAndOnlyCashLeavesTheDrawer) {
    awaitTask(model.cash().openCash(Money(10000), marta()));
    const ClosedSale sale = charged(QStringLiteral("mitad"), {cashOf(1400), yapeOf(1400)});
    const Money cashBefore = model.cash().cashSession()->expectedCash();
    // Forgets the sync of the opening, so the check for zero below speaks of the void alone.
    day.backend.syncs = 0;

    const ClosedSale voided =
        awaitTask(model.cash().voidReceipt({.sale = sale,
                                            .authoriser = nora(),
                                            .worker = marta(),
                                            .reason = QStringLiteral("  Error de mesa ")}));

    EXPECT_EQ(voided.receipt().status(), ReceiptStatus::voided);
    // The reason was given with spaces around it and is kept trimmed.
    EXPECT_EQ(voided.receipt().voidReason(), QStringLiteral("Error de mesa"));
    // One worker authorises and another carries out the void, so mixing up the two would show: the
    // receipt names the first and the event the second.
    EXPECT_EQ(voided.receipt().voidedBy(), QStringLiteral("w-nora"));
    ASSERT_EQ(voided.refunds().size(), 2);
    EXPECT_EQ(voided.refunds()[0].method().code(), QStringLiteral("efectivo"));
    EXPECT_EQ(voided.refunds()[1].method().code(), QStringLiteral("yape"));
    EXPECT_EQ(voided.refunds()[0].amount(), Money(1400));
    EXPECT_EQ(voided.refunds()[0].previousSessionId(), std::nullopt);
    EXPECT_EQ(model.cash().cashSession()->expectedCash(), cashBefore - Money(1400));
    // The voided sale takes the place of the charged one. A list of two would mean it had been
    // added instead.
    EXPECT_EQ(model.cash().sales(), QList<ClosedSale>{voided});

    const auto* event = std::get_if<ReceiptVoided>(&day.backend.persisted.last());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->sale(), voided);
    EXPECT_EQ(event->workerId(), QStringLiteral("w-marta"));
    EXPECT_EQ(event->previousSessionOpenedAt(), std::nullopt);
    // A sale of the current session is voided without waiting for other devices.
    EXPECT_EQ(day.backend.syncs, 0);
    EXPECT_TRUE(day.backend.withdrawals.isEmpty());
}

// The money leaves today's drawer while the sale stays with the session that charged it. The
// refund, the sale and the event each have to point back to yesterday.
TEST_F(ReceiptVoidsTest, AnEarlierSessionsSaleIsRefundedFromTodaysSession) {
    const ClosedSale sale = yesterdaysSale();
    const QString yesterday = sale.sessionId();
    // Read before the void, to check afterwards that neither the event nor the kept session lost
    // the opening time.
    const QDateTime yesterdayOpened = model.cash().previousCashSales().first().openedAt;
    day.backend.syncs = 0;

    const ClosedSale voided = awaitTask(model.cash().voidReceipt(
        {.sale = sale, .authoriser = nora(), .worker = nora(), .reason = QStringLiteral("Cobro repetido")}));

    EXPECT_EQ(day.backend.syncs, 1);
    ASSERT_EQ(voided.refunds().size(), 1);
    EXPECT_EQ(voided.refunds()[0].previousSessionId(), yesterday);
    EXPECT_EQ(voided.sessionId(), yesterday);
    // Today's session opened with 5000 and pays back the 2800 that yesterday's drawer took in,
    // which leaves 2200.
    EXPECT_EQ(model.cash().cashSession()->expectedCash(), Money(5000 - 2800));
    const auto* event = std::get_if<ReceiptVoided>(&day.backend.persisted.last());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->previousSessionOpenedAt(), yesterdayOpened);
    EXPECT_TRUE(event->fromPreviousSession());

    // Voiding must not bring yesterday's sale into today's list.
    EXPECT_TRUE(model.cash().sales().isEmpty());
    ASSERT_EQ(model.cash().previousCashSales().size(), 1);
    EXPECT_EQ(model.cash().previousCashSales().first().sessionId, yesterday);
    EXPECT_EQ(model.cash().previousCashSales().first().openedAt, yesterdayOpened);
    EXPECT_EQ(model.cash().previousCashSales().first().sales, QList<ClosedSale>{voided});
    EXPECT_EQ(model.cash().saleOf(sale.receipt().id()), voided);
}

TEST_F(ReceiptVoidsTest, AVoidThatCannotBeMadeChangesNothing) {
    const ClosedSale earlier = yesterdaysSale();
    const ClosedSale today = charged(QStringLiteral("hoy"), {cashOf(2800)});
    // Borrows the session, payments and ticket of a real sale, so the receipt id, which no kept
    // sale has, is what gets it refused.
    const ClosedSale unknown(today.sessionId(), today.payments(),
                             Receipt({.id = QStringLiteral("r-otro"),
                                      .number = ReceiptNumber::first("P02"),
                                      .ticketId = QStringLiteral("otro"),
                                      .total = Money(2800)}),
                             today.ticket());

    // The order of the cases matters: those that need an open cash come first, since a closed one
    // is not opened again. Each row changes one condition and names the message that condition
    // must give.
    const struct {
        const char* name;
        ClosedSale sale;
        PosWorker authoriser;
        QString reason;
        bool closeFirst;
        bool failPersist;
        const char* message;
    } cases[] = {
        {"autoriza un mozo", today, delia(), QStringLiteral("Error"), false, false,
         "Delia no tiene permiso para anular"},
        {"recibo ajeno", unknown, nora(), QStringLiteral("Error"), false, false,
         "Ese recibo no está en este equipo: búscalo otra vez en Recibos"},
        {"sin motivo", today, nora(), QStringLiteral("  "), false, false,
         "El motivo de anulación es obligatorio"},
        {"no se guarda", today, nora(), QStringLiteral("Error"), false, true, "La base local no responde"},
        {"caja cerrada, venta de hoy", today, nora(), QStringLiteral("Error"), true, false,
         "Abre la caja para devolver el dinero de esta venta"},
        {"caja cerrada, venta de ayer", earlier, nora(), QStringLiteral("Error"), true, false,
         "Abre la caja para devolver el dinero de esta venta"},
    };
    for (const auto& each : cases) {
        // Both closing cases ask for a closed cash, and the second finds it closed already, so it
        // is not closed twice. The 7800 counted are the 5000 of the opening plus the 2800 of
        // today's sale.
        if (each.closeFirst && model.cash().openCashSession()) {
            awaitTask(model.cash().closeCash(Money(7800), std::nullopt, nora()));
        }
        day.backend.failPersist = each.failPersist;
        // Taken after the closing, which itself changes the session and stores an event, so that
        // only the void's effects are compared.
        const Till before = Till::of(model, day.backend);
        const auto failure = awaitError<TepaliError>(ignored(model.cash().voidReceipt(
            {.sale = each.sale, .authoriser = each.authoriser, .worker = nora(), .reason = each.reason})));
        // Switched off at once, because the next case closes the cash and that has to be stored.
        day.backend.failPersist = false;
        ASSERT_TRUE(failure) << each.name;
        EXPECT_EQ(failure->message(), QString::fromUtf8(each.message)) << each.name;
        // For the case whose store fails, this shows that memory is not changed ahead of the
        // store.
        EXPECT_TRUE(Till::of(model, day.backend) == before) << each.name;
    }
}

TEST_F(ReceiptVoidsTest, AReceiptIsVoidedOnce) {
    awaitTask(model.cash().openCash(Money(10000), marta()));
    const ClosedSale sale = charged(QStringLiteral("una"), {cashOf(2800)});
    awaitTask(model.cash().voidReceipt(
        {.sale = sale, .authoriser = nora(), .worker = nora(), .reason = QStringLiteral("Error")}));
    // Taken after the first void, so the second one must leave that void and its single refund in
    // place.
    const Till before = Till::of(model, day.backend);

    // Passes the sale as it was charged, still without its void. The refusal therefore has to come
    // from the copy the model keeps.
    const auto twice = awaitError<TepaliError>(ignored(model.cash().voidReceipt(
        {.sale = sale, .authoriser = nora(), .worker = nora(), .reason = QStringLiteral("Otra vez")})));
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->message(), QStringLiteral("El recibo P01-000001 ya está anulado"));
    EXPECT_TRUE(Till::of(model, day.backend) == before);
}

// A withdrawal marks the document itself as voided and adds nothing. A credit note leaves the
// document accepted and adds a second one that refers to it. With no mode given, the accepted
// boleta of the second case gets a credit note.
TEST_F(ReceiptVoidsTest, TheDemonstrationWithdrawsTheDocumentOrIssuesACreditNote) {
    awaitTask(model.cash().openCash(Money(10000), marta()));
    const struct {
        const char* ticket;
        SaleDocumentKind asked;
        ElectronicDocumentKind kind;
        std::optional<FiscalVoidMode> mode;
        ElectronicDocumentStatus status;
        FiscalVoidMode voidMode;
        std::optional<QString> creditNote;
    } cases[] = {
        {"baja", SaleDocumentKind::boleta, ElectronicDocumentKind::boleta, FiscalVoidMode::withdrawal,
         ElectronicDocumentStatus::voided, FiscalVoidMode::withdrawal, std::nullopt},
        {"nota-boleta", SaleDocumentKind::boleta, ElectronicDocumentKind::boleta, std::nullopt,
         ElectronicDocumentStatus::accepted, FiscalVoidMode::creditNote, QStringLiteral("BC01-1")},
        {"nota-factura", SaleDocumentKind::factura, ElectronicDocumentKind::factura,
         FiscalVoidMode::creditNote, ElectronicDocumentStatus::accepted, FiscalVoidMode::creditNote,
         QStringLiteral("FC01-1")},
    };
    for (const auto& each : cases) {
        const CustomerSnapshot customer(CustomerDocType::ruc, QStringLiteral("20543812961"),
                                        QStringLiteral("DISTRIBUIDORA EJEMPLO S.A.C."),
                                        QStringLiteral("Jr. Ejemplo 456, Lima"));
        const Ticket ticket =
            takeAway(QString::fromUtf8(each.ticket), {lineOf(QStringLiteral("p-aji"), "l1")});
        // The document is put on after the charge and before the void, since the void works on the
        // kept sale and its documents.
        const ClosedSale sale = withDocument(awaitTask(model.charge({.ticket = ticket,
                                                                     .payments = {cashOf(2800)},
                                                                     .customer = customer,
                                                                     .kind = each.asked,
                                                                     .worker = marta()})),
                                             each.kind);
        awaitTask(model.cash().voidReceipt({.sale = sale,
                                            .authoriser = nora(),
                                            .mode = each.mode,
                                            .worker = nora(),
                                            .reason = QStringLiteral("Error")}));

        // Read from the model, because the void answers its sale as it stood before the
        // withdrawal's result was put on it.
        const ClosedSale stored = *model.cash().saleOf(sale.receipt().id());
        const QList<ElectronicDocument>& documents = stored.documents();
        ASSERT_EQ(documents.size(), each.creditNote ? 2 : 1) << each.ticket;
        const ElectronicDocument& undone = documents[0];
        EXPECT_EQ(undone.status(), each.status) << each.ticket;
        EXPECT_EQ(undone.voidMode(), each.voidMode) << each.ticket;
        EXPECT_EQ(undone.voidState(), QStringLiteral("done")) << each.ticket;
        EXPECT_EQ(undone.qrText(), std::nullopt) << each.ticket;
        // Undoing keeps the number of the document, though its QR text is gone.
        EXPECT_EQ(undone.number(), sale.currentDocument()->number()) << each.ticket;
        if (each.creditNote) {
            const ElectronicDocument& note = documents[1];
            EXPECT_EQ(note.kind(), ElectronicDocumentKind::creditNote) << each.ticket;
            EXPECT_EQ(note.status(), ElectronicDocumentStatus::accepted) << each.ticket;
            EXPECT_EQ(note.number(), each.creditNote) << each.ticket;
            EXPECT_EQ(note.referenceId(), undone.id()) << each.ticket;
            // The note carries the document's full total and tax: 2800, of which 427 is tax.
            EXPECT_EQ(note.total(), Money(2800)) << each.ticket;
            EXPECT_EQ(note.igv(), Money(427)) << each.ticket;
            EXPECT_EQ(note.customer(), undone.customer()) << each.ticket;
            EXPECT_EQ(stored.creditNoteFor(undone), note) << each.ticket;
        }
    }
    // Each void asks the back end once, in the order of the receipts, whether it ends in a
    // withdrawal or a credit note.
    EXPECT_EQ(day.backend.withdrawals, QStringList({"P01-000001", "P01-000002", "P01-000003"}));
}

TEST_F(ReceiptVoidsTest, ANotaDeVentaAsksForNoWithdrawal) {
    awaitTask(model.cash().openCash(Money(10000), marta()));
    const ClosedSale sale = charged(QStringLiteral("nota"), {cashOf(2800)});
    const ClosedSale voided = awaitTask(model.cash().voidReceipt(
        {.sale = sale, .authoriser = nora(), .worker = nora(), .reason = QStringLiteral("Error")}));
    // With no electronic document to undo, the receipt records no fiscal mode, although the void
    // itself goes through.
    EXPECT_EQ(voided.receipt().fiscalVoidMode(), std::nullopt);
    EXPECT_TRUE(day.backend.withdrawals.isEmpty());
}

TEST_F(ReceiptVoidsTest, AFailedWithdrawalLeavesTheVoidAndTheDocuments) {
    awaitTask(model.cash().openCash(Money(10000), marta()));
    const ClosedSale sale =
        withDocument(charged(QStringLiteral("boleta"), {cashOf(2800)}, SaleDocumentKind::boleta),
                     ElectronicDocumentKind::boleta);
    // Set after the sale has its document, so the failure meets the request that follows the void.
    day.backend.failWithdrawal = true;
    // Has to exist before the void starts, or the warning logged on the way would be missed.
    CapturedWarnings warnings;

    const ClosedSale voided = awaitTask(model.cash().voidReceipt(
        {.sale = sale, .authoriser = nora(), .worker = nora(), .reason = QStringLiteral("Error")}));

    EXPECT_EQ(day.backend.withdrawals, QStringList{"P01-000001"});
    // The kept sale equals the answered one. Together with the comparison of documents below, this
    // shows that the failure changed neither the void nor the papers.
    EXPECT_EQ(model.cash().sales(), QList<ClosedSale>{voided});
    EXPECT_EQ(voided.receipt().status(), ReceiptStatus::voided);
    EXPECT_EQ(voided.documents(), sale.documents());
    // Nobody waits for the withdrawal: only the log tells why the documents stayed.
    const QStringList lines = warnings.in(QStringLiteral("tepali.pos"));
    // One warning for one failed request, naming both the receipt and the cause.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.constFirst().contains(QStringLiteral("P01-000001")))
        << lines.constFirst().toStdString();
    EXPECT_TRUE(lines.constFirst().contains(QStringLiteral("Sin conexión con el servidor")));
}

} // namespace
} // namespace tepali
