/*
 * Runs the operations store against a fixture database: the tests record events, in places alter
 * rows with SQL or apply rows pulled from another device, and then compare what load() and
 * previousSales() rebuild with objects built in memory. Sales and refunds come from the same
 * closing and voiding code the domain uses, so the expected values are its results. Sessions,
 * tickets and orders change by returning a new value, and a test that chains events must carry
 * each result into the next step. Counts over local_records and outbox_ops check what was stored
 * and what waits to be uploaded.
 */
#include "tepali_data/operations/operations_store.h"

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "tepali_core/sale/receipt_voiding.h"
#include "tepali_core/sale/sale_closing.h"
#include "tepali_data/operations/testing/operations_fixture.h"
#include "tepali_data/kitchen/kitchen_order_store.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/kitchen_test_orders.h"
#include "testing/captured_warnings.h"

namespace tepali {
namespace {

using namespace test;
using test::awaitTask;

// Builds the order that a ticket event carries to the kitchen, always sent by w2 from this device
// and with no category for any product. The result of send is dereferenced at once, so callers
// must pass items that do make up an order.
KitchenOrder sendToKitchen(const QString& id, const Ticket& sent, const QList<TicketItem>& items,
                           const QDateTime& time, const QString& label) {
    return *KitchenOrder::send(KitchenOrder::Send{.at = time,
                                                  .categoryOf = [](const QString&) { return std::nullopt; },
                                                  .deviceId = device,
                                                  .id = id,
                                                  .items = items,
                                                  .label = label,
                                                  .sentBy = QStringLiteral("w2"),
                                                  .ticket = sent});
}

/// A sale as the records carry it: receipts written here name this device.
ClosedSale onThisDevice(const ClosedSale& sale) {
    Receipt::Fields receipt = sale.receipt().fields();
    // A receipt that already names a device keeps it. Filling in only the empty ones stops the
    // comparison with loaded sales from failing on this field alone.
    receipt.deviceId = receipt.deviceId.value_or(device);
    return ClosedSale(sale.sessionId(), sale.payments(), Receipt(receipt), sale.ticket(), sale.refunds(),
                      sale.documents());
}

// Closes a sale under series B01 by worker w2, leaving the sequence to the test. The result holds
// both the sale and the session after it, and a test that goes on with the session must take it
// from there.
SaleClosingResult charge(const Ticket& ticket, const QList<Payment>& payments, const QString& receiptId,
                         qint64 seq, const CashSession& session, const QDateTime& time) {
    return SaleClosing::close(SaleClosing::Charge{.at = time,
                                                  .ticket = ticket,
                                                  .payments = payments,
                                                  .receiptId = receiptId,
                                                  .receiptNumber = ReceiptNumber(QStringLiteral("B01"), seq),
                                                  .session = session,
                                                  .workerId = QStringLiteral("w2")});
}

// A shift of a restaurant, recorded event by event, must come back whole after a restart: if it did not,
// a sale, a refund or an open table would be lost or changed when the device restarts.
TEST(OperationsStoreScenario, AShiftComesBackWholeAfterARestart) {
    OperationsFixture fixture;

    // An earlier session with one take-away sale, closed.
    CashSession earlier = CashSession::open(QStringLiteral("s0"), Money(10000), QStringLiteral("w1"), at(7));
    fixture.record(CashOpened(earlier));
    const Ticket takeAway(
        Ticket::Fields{.id = QStringLiteral("t0"),
                       .mode = ServiceMode::takeAway,
                       .items = {TicketItem(TicketItem::Fields{.id = QStringLiteral("i01"),
                                                               .productId = QStringLiteral("p1"),
                                                               .name = QStringLiteral("Chicha"),
                                                               .unitPrice = Money(2000),
                                                               .addedBy = QStringLiteral("w1")})},
                       .orderNumber = QStringLiteral("A-1"),
                       .openedBy = QStringLiteral("w1"),
                       .openedAt = at(7, 10),
                       .deviceId = device});
    // Only the 2000 charged counts as income, not the second amount of 5000. The session thus goes
    // from 10000 to the 12000 it is closed with below.
    const auto earlierSale = charge(takeAway, {Payment(cash(), Money(2000), Money(5000))},
                                    QStringLiteral("r0"), 1, earlier, at(7, 15));
    // The take-away ticket was not saved before being charged, so its lines travel with the sale.
    // The table ticket t1 further down is saved first and charged with an empty list.
    fixture.record(SaleClosed(earlierSale.sale, earlierSale.sale.ticket().items(), true, std::nullopt));
    // Closing starts from the session the charge returned; the variable still holds the session as
    // it was before the sale.
    earlier = earlierSale.session.close(Money(12000), QStringLiteral("w1"), at(7, 30), std::nullopt);
    fixture.record(CashClosed(earlier));

    // The current session: two tables, sent to the kitchen, moved and joined, a line voided, a charge.
    CashSession session = CashSession::open(QStringLiteral("s1"), Money(5000), QStringLiteral("w2"), at(8));
    fixture.record(CashOpened(session));

    // Two lines of different prices: 1500 twice and 800 once. The second is voided later, so the
    // amount charged shows whether the void was taken into account.
    Ticket first = dineIn(QStringLiteral("t1"), QStringLiteral("A-2"), {QStringLiteral("m1")},
                          {sentLine(QStringLiteral("i11"), 1500, 2, at(12, 1)),
                           sentLine(QStringLiteral("i12"), 800, 1, at(12, 1))},
                          at(12));
    KitchenOrder firstOrder =
        sendToKitchen(QStringLiteral("k1"), first, first.items(), at(12, 1), QStringLiteral("Mesa 1"));
    fixture.record(TicketSaved(first, first.items(), true, at(12, 1), firstOrder));

    // This ticket is never charged, which makes it the one open table expected after the restart.
    Ticket second = dineIn(QStringLiteral("t2"), QStringLiteral("A-3"), {QStringLiteral("m2")},
                           {sentLine(QStringLiteral("i21"), 2500, 1, at(12, 6))}, at(12, 5));
    const KitchenOrder secondOrder =
        sendToKitchen(QStringLiteral("k2"), second, second.items(), at(12, 6), QStringLiteral("Mesa 2"));
    fixture.record(TicketSaved(second, second.items(), true, at(12, 6), secondOrder));
    // withTables replaces the list rather than adding to it, and the event also carries the tables
    // held before the change. The ticket goes from m2 to m3 and then to m3 with m4, so m2 must not
    // come back on loading.
    second = second.withTables({QStringLiteral("m3")});
    fixture.record(TicketTablesChanged(second, {QStringLiteral("m2")}, QStringLiteral("w2"), at(12, 10), {}));
    // Joining m4 means naming m3 again, as leaving it out would take the ticket off that table.
    second = second.withTables({QStringLiteral("m3"), QStringLiteral("m4")});
    fixture.record(TicketTablesChanged(second, {QStringLiteral("m3")}, QStringLiteral("w2"), at(12, 12), {}));

    first =
        first.voidItem(QStringLiteral("i12"), at(12, 20), QStringLiteral("w9"), QStringLiteral("Se enfrió"));
    // The void is applied to the kitchen order as well, because the event stores the order it is
    // given and the final check expects the voided form.
    firstOrder = firstOrder.voidItems({QStringLiteral("i12")});
    // Index 1 is still i12: a voided line stays in its place on the ticket instead of being
    // removed.
    fixture.record(ItemVoided(first, first.items().at(1), QStringLiteral("w2"), at(12, 20), {firstOrder}));

    // With i12 voided, the ticket comes to 1500 twice, or 3000, covered by 2000 in cash and 1000
    // by yape. Only the cash part affects the drawer.
    const auto sale = charge(first, {Payment(cash(), Money(2000), Money(5000)), Payment(yape(), Money(1000))},
                             QStringLiteral("r1"), 2, session, at(13));
    // The refund and the movements below build on this session; going on from the old one would
    // lose the sale.
    session = sale.session;
    fixture.record(SaleClosed(sale.sale, {}, false, std::nullopt));

    // The earlier session's receipt is voided; the open session pays the refund.
    const auto voiding =
        ReceiptVoiding::voidReceipt(ReceiptVoiding::Void{.at = at(14),
                                                         .authorizedBy = QStringLiteral("w9"),
                                                         .newId = [] { return QStringLiteral("rf1"); },
                                                         .workerId = QStringLiteral("w2"),
                                                         .reason = QStringLiteral("Cobro repetido"),
                                                         .sale = earlierSale.sale,
                                                         .session = session});
    // The voiding took a sale of s0 but the session s1, so the refund is charged to s1. Its id
    // source always answers rf1, which suits a voiding that asks for a single id.
    session = voiding.session;
    fixture.record(
        ReceiptVoided(voiding.sale, session, voiding.refunds, QStringLiteral("w2"), earlier.openedAt()));

    const CashMovement cashIn(QStringLiteral("mv1"), CashMovementKind::cashIn, Money(1000),
                              QStringLiteral("Sencillo"), QStringLiteral("w2"), at(15));
    session = session.addMovement(cashIn);
    fixture.record(CashMovementAdded(session, cashIn));
    const CashMovement cashOut(QStringLiteral("mv2"), CashMovementKind::cashOut, Money(500),
                               QStringLiteral("Compra de hielo"), QStringLiteral("w2"), at(16));
    session = session.addMovement(cashOut);
    fixture.record(CashMovementAdded(session, cashOut));
    // Both sessions are now closed, so load() finds no open one and must fall back to the newest,
    // which is s1.
    session = session.close(Money(7000), QStringLiteral("w2"), at(18), std::nullopt);
    fixture.record(CashClosed(session));

    // Stands for the restart. What is read afterwards is compared with the objects still held by
    // the test.
    fixture.reopen();
    const OperationsSnapshot snapshot = awaitTask(fixture.store->load());

    ASSERT_TRUE(snapshot.session);
    EXPECT_EQ(*snapshot.session, session);
    // Opening 5000, plus 2000 of cash sales, plus 1000 paid in, less 500 paid out, less 2000
    // refunded, leaves 5500. The 1000 paid by yape is not cash, and the 7000 counted at closing
    // plays no part.
    EXPECT_EQ(snapshot.session->expectedCash(), Money(5000 + 2000 + 1000 - 500 - 2000));
    // t1 left the open tickets when it was charged, so t2 with its final tables is all that
    // remains.
    EXPECT_EQ(snapshot.openTickets, QList<Ticket>{second});
    // The take-away sale is absent because it belongs to s0, even though its refund was paid out
    // of s1.
    EXPECT_EQ(snapshot.sales, QList<ClosedSale>{onThisDevice(sale.sale)});
    // k1 belongs to a ticket already charged, so only the read of recent orders can bring it back.
    // The order of the list follows the sending times, 12:01 and 12:06.
    EXPECT_EQ(snapshot.kitchenOrders, (QList<KitchenOrder>{firstOrder, secondOrder}));
    EXPECT_EQ(snapshot.lastReceipt, ReceiptNumber(QStringLiteral("B01"), 2));

    // Excluding s1 leaves s0 alone, and the lower time limit lies before both sessions.
    const auto previous = awaitTask(fixture.store->previousSales(QStringLiteral("s1"), at(0)));
    ASSERT_EQ(previous.size(), 1);
    EXPECT_EQ(previous[0].sessionId, QStringLiteral("s0"));
    // The opening time comes from the session record. Had the fallback been used, it would be
    // 7:15, the time of the only sale.
    EXPECT_EQ(previous[0].openedAt, at(7));
    EXPECT_EQ(previous[0].closedAt, at(7, 30));
    // The expected sale is the voided one, with its refund. That refund was recorded under s1 and
    // is found here because refunds are looked up by ticket.
    EXPECT_EQ(previous[0].sales, QList<ClosedSale>{onThisDevice(voiding.sale)});

    // Every record went out to the outbox too, and the audit log holds the shift's actions.
    EXPECT_EQ(
        fixture.count(QStringLiteral("SELECT COUNT(*) AS n FROM local_records WHERE entity = 'audit_log'")),
        10);
    // Nothing has been uploaded in this test, so the pending count must equal the number of rows
    // in the outbox.
    EXPECT_EQ(awaitTask(fixture.store->pendingUploads()),
              fixture.count(QStringLiteral("SELECT COUNT(*) AS n FROM outbox_ops")));
}

// An event that fails half-way must leave nothing of itself: a sale with its ticket stored but not its
// receipt would be money nobody can account for.
TEST(OperationsStoreRecord, AnEventThatFailsHalfWayLeavesNothing) {
    OperationsFixture fixture;
    const CashSession session =
        CashSession::open(QStringLiteral("s1"), Money(0), QStringLiteral("w2"), at(8));
    fixture.record(CashOpened(session));
    // Both baselines are taken after the session was opened, so that the event's own rows are not
    // blamed on the failed sale.
    const qint64 recordsBefore = fixture.count(QStringLiteral("SELECT COUNT(*) AS n FROM local_records"));
    const qint64 outboxBefore = fixture.count(QStringLiteral("SELECT COUNT(*) AS n FROM outbox_ops"));

    // A temporary trigger lives on the store's own connection only, and refuses the receipt record.
    fixture.execute(
        QStringLiteral("CREATE TEMP TRIGGER refuse_receipts BEFORE INSERT ON main.local_records "
                       "WHEN NEW.entity = 'receipts' BEGIN SELECT RAISE(ABORT, 'sin recibos'); END"));
    // The ticket, its line and the kitchen order are all new, so the sale event has several
    // records to store besides the receipt that is refused.
    Ticket ticket = dineIn(QStringLiteral("t1"), QStringLiteral("A-1"), {QStringLiteral("m1")},
                           {sentLine(QStringLiteral("i1"), 1500, 1, at(12))}, at(12));
    const KitchenOrder order =
        sendToKitchen(QStringLiteral("k1"), ticket, ticket.items(), at(12), QStringLiteral("Mesa 1"));
    const auto sale =
        charge(ticket, {Payment(cash(), Money(1500))}, QStringLiteral("r1"), 7, session, at(13));
    // In SQLite, ABORT undoes only the statement that failed and keeps earlier ones of the same
    // transaction. The unchanged counts below therefore show that the store rolled back the whole
    // transaction.
    EXPECT_THROW(fixture.record(SaleClosed(sale.sale, sale.sale.ticket().items(), true, order)),
                 std::exception);

    EXPECT_EQ(fixture.count(QStringLiteral("SELECT COUNT(*) AS n FROM local_records")), recordsBefore);
    EXPECT_EQ(fixture.count(QStringLiteral("SELECT COUNT(*) AS n FROM outbox_ops")), outboxBefore);
    // The last receipt number must be rolled back too; if it stayed, the device would count number
    // 7 as used by a sale that does not exist.
    EXPECT_EQ(fixture.count(
                  QStringLiteral("SELECT COUNT(*) AS n FROM device_settings WHERE name = 'last_receipt'")),
              0);

    // Recording the very same event again must work, which shows that the failed attempt left
    // neither conflicting ids nor an open transaction behind.
    fixture.execute(QStringLiteral("DROP TRIGGER refuse_receipts"));
    fixture.record(SaleClosed(sale.sale, sale.sale.ticket().items(), true, order));
    EXPECT_EQ(awaitTask(fixture.store->load()).sales.size(), 1);
}

// A payment method missing from the mirror is refused before anything is stored.
TEST(OperationsStoreRecord, AnUnconfiguredMethodStoresNothing) {
    OperationsFixture fixture;
    const CashSession session =
        CashSession::open(QStringLiteral("s1"), Money(0), QStringLiteral("w2"), at(8));
    fixture.record(CashOpened(session));
    // Taken after the opening of the session, which has outbox rows of its own.
    const qint64 outboxBefore = fixture.count(QStringLiteral("SELECT COUNT(*) AS n FROM outbox_ops"));
    const Ticket ticket = dineIn(QStringLiteral("t1"), QStringLiteral("A-1"), {QStringLiteral("m1")},
                                 {sentLine(QStringLiteral("i1"), 1500, 1, at(12))}, at(12));
    // Built by hand for this test, unlike the methods from cash() and yape(), which the store
    // accepts in the shift scenario.
    const PaymentMethod plin(QStringLiteral("plin"), QStringLiteral("Plin"), PaymentKind::plin);
    const auto sale = charge(ticket, {Payment(plin, Money(1500))}, QStringLiteral("r1"), 1, session, at(13));
    // A try block is used instead of EXPECT_THROW because the message is checked as well: it has
    // to name the method.
    try {
        fixture.record(SaleClosed(sale.sale, {}, true, std::nullopt));
        // Reached only when record() does not throw, which would otherwise let the test pass
        // without checking anything.
        ADD_FAILURE() << "recorded";
    } catch (const StateError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("El método de pago «Plin» no está configurado en este negocio"));
    }
    EXPECT_EQ(fixture.count(QStringLiteral("SELECT COUNT(*) AS n FROM outbox_ops")), outboxBefore);
    // The ticket is looked up as well as the outbox, since a record could be stored without being
    // queued.
    EXPECT_TRUE(fixture.payload(QStringLiteral("tickets"), QStringLiteral("t1")).is_null());
}

// The last receipt number follows this device's newest receipt of the same series when the setting lags.
TEST(OperationsStoreLoad, TheLastReceiptIsRaisedByANewerReceiptOfThisDevice) {
    OperationsFixture fixture;
    CashSession session = CashSession::open(QStringLiteral("s1"), Money(0), QStringLiteral("w2"), at(8));
    fixture.record(CashOpened(session));
    const Ticket ticket = dineIn(QStringLiteral("t1"), QStringLiteral("A-1"), {QStringLiteral("m1")},
                                 {sentLine(QStringLiteral("i1"), 1500, 1, at(12))}, at(12));
    // Sequence 125 lies above the 120 of the settings tried below, so a raised number can be told
    // from one left alone.
    const auto sale =
        charge(ticket, {Payment(cash(), Money(1500))}, QStringLiteral("r1"), 125, session, at(13));
    fixture.record(SaleClosed(sale.sale, {}, true, std::nullopt));

    // Same series and a lower number is raised to 125. Another series stays at C02-000120 although
    // 125 is larger. Text that is not a receipt number counts as no setting, so the receipt alone
    // decides.
    const struct {
        QString setting;
        ReceiptNumber expected;
    } cases[] = {
        {QStringLiteral("B01-000120"), ReceiptNumber(QStringLiteral("B01"), 125)},
        {QStringLiteral("C02-000120"), ReceiptNumber(QStringLiteral("C02"), 120)},
        {QStringLiteral("no es un número"), ReceiptNumber(QStringLiteral("B01"), 125)},
    };
    // The update relies on the last_receipt row written when the sale was recorded; with no such
    // row it would change nothing. The same database serves all cases, as load() does not rewrite
    // the setting.
    for (const auto& example : cases) {
        fixture.execute(QStringLiteral("UPDATE device_settings SET value = '%1' WHERE name = 'last_receipt'")
                            .arg(example.setting));
        // The setting is added to the failure message to show which case went wrong.
        EXPECT_EQ(awaitTask(fixture.store->load()).lastReceipt, example.expected)
            << example.setting.toStdString();
    }
}

// The working set follows the open session even when a newer closed one exists; an audited entry recorded
// twice stays one record but goes out twice.
TEST(OperationsStoreLoad, TheOpenSessionIsTheWorkingSession) {
    OperationsFixture fixture;
    const CashSession open = CashSession::open(QStringLiteral("s1"), Money(0), QStringLiteral("w2"), at(8));
    fixture.record(CashOpened(open));
    // s2 opens and closes after s1 was opened, so choosing by time alone would pick it. It is
    // recorded through its closing only, with no opening event.
    const CashSession newer = CashSession::open(QStringLiteral("s2"), Money(0), QStringLiteral("w3"), at(9))
                                  .close(Money(0), QStringLiteral("w3"), at(10), std::nullopt);
    fixture.record(CashClosed(newer));
    // The whole session is compared, so a result with the right id but other contents fails too.
    EXPECT_EQ(awaitTask(fixture.store->load()).session, open);

    const AuditEntry entry = AuditEntry::pinFailed(QStringLiteral("a1"), at(11), PinPrompt::signIn, 1);
    // Taken after both session events, so the difference below belongs to the two audit events
    // only.
    const qint64 outboxBefore = fixture.count(QStringLiteral("SELECT COUNT(*) AS n FROM outbox_ops"));
    fixture.record(Audited(entry));
    // The same entry with the same id: the second record must land on the first instead of adding
    // a row.
    fixture.record(Audited(entry));
    // Three entries in all: the opening of s1, the closing of s2 and a1 once.
    EXPECT_EQ(
        fixture.count(QStringLiteral("SELECT COUNT(*) AS n FROM local_records WHERE entity = 'audit_log'")),
        3);
    // The outbox does not merge the repeats, so each of the two recordings adds one upload.
    EXPECT_EQ(fixture.count(QStringLiteral("SELECT COUNT(*) AS n FROM outbox_ops")), outboxBefore + 2);
}

// Another device's refund of a receipt sold here in an earlier session carries no device-only keys; the
// working set must still tell that it pays back an earlier session's sale, or the cash report mixes them.
TEST(OperationsStoreLoad, RefundsAndKitchenOrdersFromOtherDevicesReadBackComplete) {
    OperationsFixture fixture;
    const CashSession earlier =
        CashSession::open(QStringLiteral("s0"), Money(0), QStringLiteral("w2"), at(7));
    fixture.record(CashOpened(earlier));
    const Ticket ticket = dineIn(QStringLiteral("t1"), QStringLiteral("A-1"), {QStringLiteral("m1")},
                                 {sentLine(QStringLiteral("i1"), 1500, 1, at(7, 10))}, at(7, 5));
    // Sequence 42 is what the padded label checked at the end is made from.
    const auto sale =
        charge(ticket, {Payment(cash(), Money(1500))}, QStringLiteral("r1"), 42, earlier, at(7, 20));
    fixture.record(SaleClosed(sale.sale, {}, true, std::nullopt));
    // s0 is closed before s1 opens, so s1 becomes the session that load() works with.
    fixture.record(
        CashClosed(sale.session.close(Money(1500), QStringLiteral("w2"), at(7, 30), std::nullopt)));
    fixture.record(
        CashOpened(CashSession::open(QStringLiteral("s1"), Money(0), QStringLiteral("w3"), at(8))));

    // The row looks as another device sends it: it names s1 as the paying session and r1 as the
    // receipt, but says nothing of s0 or the receipt number. Its payment method id matches none
    // configured here.
    const Json refund{{"id", "rf1"},
                      {"business_id", business},
                      {"device_id", "device-2"},
                      {"receipt_id", "r1"},
                      {"ticket_id", "t1"},
                      {"cash_session_id", "s1"},
                      {"payment_method_id", "gone"},
                      {"amount_cents", 1500},
                      {"reason", "Reclamo"},
                      {"worker_id", "w3"},
                      {"authorized_by", "w9"},
                      {"created_at", "2026-12-14T14:00:00.000Z"}};
    // Three days old, so only the ticket t5 still being open can bring it into the snapshot.
    const KitchenOrder oldButOpen =
        testKitchenOrder(QStringLiteral("k-open"), at(12).addDays(-3), QStringLiteral("t5"));
    // This one belongs to t1, which is already charged. The read by open ticket cannot find it,
    // and the read of recent orders must not return it either.
    KitchenOrder::Fields ready =
        testKitchenOrder(QStringLiteral("k-ready"), at(5, 30), QStringLiteral("t1")).fields();
    ready.status = KitchenStatus::ready;
    ready.readyAt = at(6);
    const Ticket open =
        dineIn(QStringLiteral("t5"), QStringLiteral("A-5"), {QStringLiteral("m5")},
               {sentLine(QStringLiteral("i5"), 900, 1, at(12).addDays(-3))}, at(12).addDays(-3));
    fixture.record(TicketSaved(open, open.items(), true, at(12).addDays(-3), oldButOpen));
    // Both pulled rows must have been applied, otherwise the checks on the refund and on the
    // absent order would prove nothing.
    EXPECT_EQ(
        awaitTask(fixture.store->applyPulled(
                      {{QStringLiteral("refunds"), refund},
                       {KitchenOrderStore::entity, KitchenOrderStore::rowOf(KitchenOrder(ready), business)}}))
            .applied,
        2);

    const OperationsSnapshot snapshot = awaitTask(fixture.store->load());
    ASSERT_EQ(snapshot.session->refunds().size(), 1);
    const Refund& read = snapshot.session->refunds().first();
    // Worked out on loading: the receipt r1 is stored under s0, which differs from the s1 that
    // paid the refund.
    EXPECT_EQ(read.previousSessionId(), QStringLiteral("s0"));
    EXPECT_EQ(read.receiptNumber(), QStringLiteral("B01-000042"));
    // A method that cannot be resolved reads as the unknown one, so a refund from another device
    // does not stop the load.
    EXPECT_EQ(read.method(), PaymentMethod::unknown());
    // Only the old order of the open table is left, which covers both rules at once: open tickets
    // bring orders of any age, and k-ready stays out.
    ASSERT_EQ(snapshot.kitchenOrders.size(), 1);
    EXPECT_EQ(snapshot.kitchenOrders[0].id(), QStringLiteral("k-open"));
}

// A sync that knows which kitchen orders it pulled loads those alone, under the same rules as the whole
// working set, which it leaves as it is otherwise. An order both recent and of an open ticket is one order.
TEST(OperationsStoreLoad, KitchenOrdersNarrowToThePulledOnes) {
    OperationsFixture fixture;
    const Ticket open = dineIn(QStringLiteral("t5"), QStringLiteral("A-5"), {QStringLiteral("m5")},
                               {sentLine(QStringLiteral("i5"), 900, 1, at(12))}, at(12));
    // k1 is stored through an event of this device, while k2 arrives by a pull. Both must be found
    // in the same way.
    fixture.record(TicketSaved(open, open.items(), true, at(12),
                               testKitchenOrder(QStringLiteral("k1"), at(12), open.id())));
    const KitchenOrder second = testKitchenOrder(QStringLiteral("k2"), at(12, 5), open.id());
    // Its ticket t9 is not open here and the order is three days old, so neither read should
    // return it.
    const KitchenOrder closedLongAgo =
        testKitchenOrder(QStringLiteral("k-old"), at(12).addDays(-3), QStringLiteral("t9"));
    awaitTask(fixture.store->applyPulled(
        {{KitchenOrderStore::entity, KitchenOrderStore::rowOf(second, business)},
         {KitchenOrderStore::entity, KitchenOrderStore::rowOf(closedLongAgo, business)}}));

    const OperationsSnapshot whole = awaitTask(fixture.store->load());
    const auto idsOf = [](const QList<KitchenOrder>& orders) {
        QStringList ids;
        for (const KitchenOrder& order : orders) {
            ids.append(order.id());
        }
        return ids;
    };
    // Each id appears once although both orders belong to the open ticket and were sent that day.
    // They are listed by sending time, 12:00 and 12:05.
    EXPECT_EQ(idsOf(whole.kitchenOrders), (QStringList{QStringLiteral("k1"), QStringLiteral("k2")}));

    // Naming an order narrows the result and never widens it: k-old is asked for but still fails
    // the rules, and an id that does not exist is ignored.
    const OperationsSnapshot pulled = awaitTask(fixture.store->load(
        QSet<QString>{QStringLiteral("k2"), QStringLiteral("k-old"), QStringLiteral("nadie")}));
    EXPECT_EQ(pulled.kitchenOrders, QList<KitchenOrder>{whole.kitchenOrders.at(1)});
    // Narrowing the kitchen orders must not touch the rest of the snapshot.
    EXPECT_EQ(pulled.openTickets, whole.openTickets);
    // An empty set means that no order was pulled and returns none, unlike a call without a set,
    // which returns them all.
    EXPECT_TRUE(awaitTask(fixture.store->load(QSet<QString>())).kitchenOrders.isEmpty());
}

// The model hands the kitchen display's progress to the orders the events stored and counts the orders
// still to deliver: through another store it would miss the business or the records' own kitchen orders.
TEST(OperationsStoreKitchenOrders, AreTheOrdersTheEventsStored) {
    OperationsFixture fixture;
    EXPECT_EQ(fixture.store->businessId(), business);
    const Ticket ticket = dineIn(QStringLiteral("t1"), QStringLiteral("A-1"), {QStringLiteral("m1")},
                                 {sentLine(QStringLiteral("i1"), 1500, 1, at(12, 1))}, at(12));
    const KitchenOrder order =
        sendToKitchen(QStringLiteral("k1"), ticket, ticket.items(), at(12, 1), QStringLiteral("Mesa 1"));
    fixture.record(TicketSaved(ticket, ticket.items(), true, at(12, 1), order));

    // The kitchen store is the operations store's own, so a change made through it must show up in
    // the next load().
    const KitchenOrderStore& kitchen = fixture.store->kitchenOrders();
    EXPECT_EQ(awaitTask(kitchen.pendingDelivery(at(12))), QList<KitchenOrder>{order});
    // Copies the stored order and changes nothing but its status, as progress reported by the
    // kitchen display would.
    KitchenOrder::Fields preparing = order.fields();
    preparing.status = KitchenStatus::preparing;
    EXPECT_TRUE(awaitTask(kitchen.applyFromKitchen(KitchenOrder(preparing))).second);
    // Read back through load() and not through the kitchen store, to show that both work on the
    // same records.
    EXPECT_EQ(awaitTask(fixture.store->load()).kitchenOrders.at(0).status(), KitchenStatus::preparing);
}

// Earlier sales are offered even when their session record is missing, and a sale whose records do not
// read is left out rather than hiding every other one.
TEST(OperationsStorePreviousSales, GroupsBySessionAndSkipsUnreadableSales) {
    OperationsFixture fixture;
    // No opening event is recorded for this session, so its id appears on the receipts but no
    // session record exists.
    const CashSession session =
        CashSession::open(QStringLiteral("s0"), Money(0), QStringLiteral("w2"), at(7));
    QList<QString> tickets{QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3")};
    // Index 0 gives t1 with receipt r0 at 9:30, index 1 gives t2 with r1 at 10:30, and index 2
    // gives t3 with r2 at 11:30. Receipt numbers therefore run one behind the ticket names.
    for (int index = 0; index < tickets.size(); ++index) {
        const Ticket ticket =
            dineIn(tickets[index], QStringLiteral("A-%1").arg(index), {QStringLiteral("m1")},
                   {sentLine(tickets[index] + u'i', 1000, 1, at(9 + index))}, at(9 + index));
        const auto sale = charge(ticket, {Payment(cash(), Money(1000))}, QStringLiteral("r%1").arg(index),
                                 index + 1, session, at(9 + index, 30));
        fixture.record(SaleClosed(sale.sale, sale.sale.ticket().items(), true, std::nullopt));
    }
    // Takes the product name out of the line of t2, whose id is the ticket id followed by an i.
    // The sale of r1 can then no longer be read, while the other two are untouched.
    fixture.execute(
        QStringLiteral("UPDATE local_records SET payload = json_remove(payload, '$.product_name') "
                       "WHERE entity = 'ticket_items' AND id = 't2i'"));
    // Has to exist before the sales are read, as it collects the warnings logged from then on.
    const CapturedWarnings warnings;

    // With no session excluded, s0 itself is eligible.
    const auto groups = awaitTask(fixture.store->previousSales(std::nullopt, at(0)));
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].sessionId, QStringLiteral("s0"));
    // With no session record, the oldest readable sale gives the opening time, here r0 at 9:30.
    EXPECT_EQ(groups[0].openedAt, at(9, 30));
    // A closing time is not derived from the sales, so it stays empty.
    EXPECT_FALSE(groups[0].closedAt);
    ASSERT_EQ(groups[0].sales.size(), 2);
    // Newest first: r2 from 11:30 comes ahead of r0 from 9:30, with r1 missing between them.
    EXPECT_EQ(groups[0].sales[0].receipt().id(), QStringLiteral("r2"));
    EXPECT_EQ(groups[0].sales[1].receipt().id(), QStringLiteral("r0"));
    // Exactly one warning is expected, naming the receipt and the missing field, so the omission
    // can be traced in the log.
    EXPECT_EQ(warnings.in(QStringLiteral("tepali.database")),
              QStringList{"Left out the earlier sale of receipt r1 - Falta «product_name» en un registro "
                          "guardado en el equipo"});
    // All the sales belong to s0, so excluding it leaves nothing and the result is an empty list
    // rather than an empty group.
    EXPECT_TRUE(awaitTask(fixture.store->previousSales(QStringLiteral("s0"), at(0))).isEmpty());
}

} // namespace
} // namespace tepali
