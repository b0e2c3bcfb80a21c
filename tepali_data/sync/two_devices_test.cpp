// Two point-of-sale devices of one business against one test backend, each with its own session
// and encrypted database, exchanging their operations through push and pull.

#include <algorithm>

#include <gtest/gtest.h>

#include "tepali_core/sale/sale_closing.h"
#include "tepali_data/operations/testing/operations_fixture.h"
#include "tepali_data/sync/testing/fake_sync_server.h"
#include "tepali_data/sync/testing/sync_device.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/fake_backend.h"

namespace tepali {
namespace {

using test::at;
using test::awaitTask;
using test::business;
using test::dineIn;
using test::sentLine;

// Members are built in declaration order, which the fixture needs: the sync functions are
// installed on the backend first, and both devices then sign in and register there. The two share
// a business but no local state, so whatever one learns of the other has come through the server.
class TwoDevicesTest : public ::testing::Test {
protected:
    test::FakeBackend server;
    test::FakeSyncServer sync{server};
    test::SyncDevice caja{server, sync, business, QStringLiteral("caja")};
    test::SyncDevice barra{server, sync, business, QStringLiteral("barra")};

    // Payment methods are written straight into both local databases, since the fake server's log
    // holds none and no sync would deliver them.
    void SetUp() override {
        for (const test::SyncDevice* device : {&caja, &barra}) {
            // The device pointer is captured by value and the transaction is awaited within the
            // same turn of the loop, so each body fills its own device's database.
            auto body = [device](Transaction& transaction) {
                for (const Json& row : test::methodRows()) {
                    device->database->mirrorRows().upsert(
                        transaction, MirrorRowsCompanion::insert(
                                         QStringLiteral("payment_methods"), row.at("id").get<QString>(),
                                         business, row.at("sync_seq").get<qint64>(), dumpJson(row)));
                }
            };
            awaitTask(device->database->transaction(std::move(body)));
        }
    }

    // Changes the device's local state only. The other device sees nothing until this one pushes
    // and the other pulls.
    static void record(const test::SyncDevice& device, const PosEvent& event) {
        awaitTask(device.store->record(event));
    }
    // Reads the state afresh from the device's store, so a snapshot taken before a sync does not
    // show what that sync brought.
    static OperationsSnapshot workingSet(const test::SyncDevice& device) {
        return awaitTask(device.store->load());
    }

    // Settles the ticket with a single cash payment of exactly its total, so nothing is left owing
    // and no change is due. The session comes from the device's own store, which lets the bar
    // charge in a session it knows only through a pull.
    static ClosedSale charge(const test::SyncDevice& device, const Ticket& ticket, const QString& receiptId,
                             int number, const QDateTime& time) {
        const std::optional<CashSession> session = workingSet(device).session;
        const Money total = ticket.total();
        const auto closed = SaleClosing::close(
            SaleClosing::Charge{.at = time,
                                .ticket = ticket,
                                .payments = {Payment(test::cash(), total)},
                                .receiptId = receiptId,
                                .receiptNumber = ReceiptNumber(QStringLiteral("B01"), number),
                                .session = session,
                                .workerId = QStringLiteral("w2")});
        record(device, SaleClosed(closed.sale, ticket.items(), true, std::nullopt));
        return closed.sale;
    }

    // A line not yet sent to the kitchen.
    static TicketItem pendingLine(const QString& id, qint64 priceCents) {
        // The product id and name are derived from the line's id: "i31" gives "p-i31" and "Plato
        // i31". Lines with different ids thus never share a product.
        return TicketItem(TicketItem::Fields{.id = id,
                                             .productId = QStringLiteral("p-") + id,
                                             .name = QStringLiteral("Plato ") + id,
                                             .unitPrice = Money(priceCents),
                                             .addedBy = QStringLiteral("w2")});
    }

    static std::optional<Ticket> openTicket(const test::SyncDevice& device, const QString& id) {
        // The list is kept in a local variable so that the iterator stays valid until the ticket
        // is copied out. No value means that the device has no open ticket with this id, whether
        // it never arrived or is no longer open.
        const QList<Ticket> open = workingSet(device).openTickets;
        const auto found =
            std::find_if(open.begin(), open.end(), [&id](const Ticket& t) { return t.id() == id; });
        return found == open.end() ? std::nullopt : std::optional<Ticket>(*found);
    }
};

TEST_F(TwoDevicesTest, EachDevicesSalesReachTheOther) {
    // The session has to be recorded before the first charge, which looks it up in the till's
    // store.
    record(caja,
           CashOpened(CashSession::open(QStringLiteral("s1"), Money(5000), QStringLiteral("w1"), at(8))));
    const Ticket first = dineIn(QStringLiteral("t1"), QStringLiteral("A-1"), {QStringLiteral("m1")},
                                {sentLine(QStringLiteral("i1"), 1500, 2, at(12, 1))}, at(12));
    charge(caja, first, QStringLiteral("r1"), 1, at(12, 30));
    caja.sync();

    // The bar has recorded nothing yet, so whatever it applies here came from the till.
    EXPECT_GT(barra.sync().applied, 0);
    OperationsSnapshot seen = workingSet(barra);
    ASSERT_TRUE(seen.session);
    EXPECT_EQ(seen.session->id(), QStringLiteral("s1"));
    ASSERT_EQ(seen.sales.size(), 1);
    EXPECT_EQ(seen.sales.at(0).receipt().id(), QStringLiteral("r1"));

    const Ticket second = dineIn(QStringLiteral("t2"), QStringLiteral("B-1"), {QStringLiteral("m2")},
                                 {sentLine(QStringLiteral("i2"), 2000, 1, at(13, 1))}, at(13));
    // Both sales carry number 1 of series B01, so it is the receipt ids "r1" and "r2" that keep
    // them apart.
    charge(barra, second, QStringLiteral("r2"), 1, at(13, 30));
    // The bar must sync first: its push puts the sale in the log, and the till's pull then finds
    // it.
    barra.sync();
    caja.sync();

    seen = workingSet(caja);
    ASSERT_EQ(seen.sales.size(), 2);
    // The latest sale is expected first: r2 was closed at 13:30 and r1 at 12:30. Its total is one
    // line of 2000 times 1.
    EXPECT_EQ(seen.sales.at(0).receipt().id(), QStringLiteral("r2"));
    EXPECT_EQ(seen.sales.at(0).receipt().total(), Money(2000));
    // Shows that the bar's sale was logged under the bar's own device id.
    EXPECT_EQ(sync.operationsOf(business, QStringLiteral("barra")).isEmpty(), false);
    EXPECT_EQ(awaitTask(caja.outbox->pendingCount()), 0);
    EXPECT_EQ(awaitTask(barra.outbox->pendingCount()), 0);
}

// A change made on this device that has not reached the server yet must survive a pull that brings
// another device's earlier version of the same ticket; otherwise the waiter's change is lost.
TEST_F(TwoDevicesTest, AnUnsentLocalChangeIsNotOverwrittenByAnotherDevicesRow) {
    const Ticket shared = dineIn(QStringLiteral("t3"), QStringLiteral("A-2"), {QStringLiteral("m3")},
                                 {pendingLine(QStringLiteral("i31"), 1000)}, at(14));
    record(caja, TicketSaved(shared, shared.items(), true, at(14, 1), std::nullopt));
    caja.sync();
    barra.sync();
    ASSERT_TRUE(openTicket(barra, QStringLiteral("t3")));

    // The bar makes it take-away and has not pushed yet; the till then adds a line to its own copy.
    const Ticket takeAway = shared.withMode(ServiceMode::takeAway);
    // The bar's edit is recorded with the later time, 14:10 against the till's 14:05, but stays in
    // its outbox while the till's reaches the server.
    record(barra, TicketSaved(takeAway, {}, false, at(14, 10), std::nullopt));
    const Ticket more = shared.addItem(pendingLine(QStringLiteral("i32"), 500));
    record(caja, TicketSaved(more, {}, false, at(14, 5), std::nullopt));
    // Calls the engine directly because sync would also pull, and the till should only send here.
    awaitTask(caja.engine->pushAll());
    const auto tillCopies =
        std::count_if(sync.log().begin(), sync.log().end(), [](const test::LoggedOperation& op) {
            return op.entity == u"tickets" && op.row.value("id", "") == "t3";
        });
    // The two copies are the shared ticket and the version with the added line. Without the second
    // one in the log, the pull below would bring the bar nothing that could overwrite its change,
    // and the test would prove nothing.
    ASSERT_EQ(tillCopies, 2);

    // A full sync would push the bar's change first and so remove the very conflict under test.
    // Pulling alone brings in the till's row while the bar's own is still unsent.
    awaitTask(barra.puller->pullAll());
    const std::optional<Ticket> onBar = openTicket(barra, QStringLiteral("t3"));
    ASSERT_TRUE(onBar);
    EXPECT_EQ(onBar->mode(), ServiceMode::takeAway);

    // Now the bar's version is pushed and logged after the till's, so the till's next pull must
    // replace its dine-in copy with the take-away one.
    barra.sync();
    caja.sync();
    const std::optional<Ticket> onTill = openTicket(caja, QStringLiteral("t3"));
    ASSERT_TRUE(onTill);
    EXPECT_EQ(onTill->mode(), ServiceMode::takeAway);
}

// Two devices that changed one ticket apart must both end with the version the backend took last,
// whoever syncs first: each keeping the other's older copy shows stale data, and the next edit would
// push that stale copy as the newest.
TEST_F(TwoDevicesTest, DevicesThatChangedOneTicketApartEndWithTheBackendsLastVersion) {
    for (const bool tillFirst : {true, false}) {
        SCOPED_TRACE(tillFirst ? "the till syncs first" : "the bar syncs first");
        // Both turns use the same devices and server, so each needs its own ticket id to start
        // without the other's history.
        const QString id = tillFirst ? QStringLiteral("t5") : QStringLiteral("t6");
        const Ticket shared = dineIn(id, QStringLiteral("A-5"), {QStringLiteral("m5")},
                                     {pendingLine(id + QStringLiteral("-1"), 1000)}, at(15));
        record(caja, TicketSaved(shared, shared.items(), true, at(15, 1), std::nullopt));
        caja.sync();
        barra.sync();
        ASSERT_TRUE(openTicket(barra, id));

        const Ticket more = shared.addItem(pendingLine(id + QStringLiteral("-2"), 500));
        record(caja, TicketSaved(more, {}, false, at(15, 5), std::nullopt));
        // The bar's edit has the later recorded time in both turns. When the bar syncs first the
        // till's version must still win, which shows that arrival at the backend decides and not
        // the clock.
        record(barra,
               TicketSaved(shared.withMode(ServiceMode::takeAway), {}, false, at(15, 10), std::nullopt));
        test::SyncDevice& first = tillFirst ? caja : barra;
        test::SyncDevice& second = tillFirst ? barra : caja;
        // In the first round the first device pulls before the second has pushed, so it can see
        // the second's version in round two at the earliest. The third round checks that the
        // outcome holds and the devices do not swap versions back and forth.
        for (int round = 0; round < 3; ++round) {
            first.sync();
            second.sync();
        }

        // The second device to sync is logged last. With the till first that is the bar's
        // take-away version, otherwise the till's dine-in one.
        const ServiceMode last = tillFirst ? ServiceMode::takeAway : ServiceMode::dineIn;
        for (const test::SyncDevice* device : {&caja, &barra}) {
            const std::optional<Ticket> seen = openTicket(*device, id);
            ASSERT_TRUE(seen);
            EXPECT_EQ(seen->mode(), last) << device->deviceId.toStdString();
            // An empty outbox means that no waiting change is left that could still alter the
            // result.
            EXPECT_EQ(awaitTask(device->outbox->pendingCount()), 0);
        }
    }
}

} // namespace
} // namespace tepali
