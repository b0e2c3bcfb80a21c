/*
 * Follows work from one device to another through the business they share. Nothing passes directly
 * between them: device A uploads its pending operations, then device B syncs and takes them over,
 * and the tests keep to that order. One test charges a ticket on A while B is still editing it;
 * the other sends and voids a kitchen order on A and compares the two kitchens. Both end by
 * checking B, and the first restarts A as well to see that its file holds the same result.
 */
#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/linked/linked_backend.h"

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/testing/linked_pos.h"
#include "apps/tepali_pos/data/testing/one_time_events.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using test::awaitError;
using test::awaitTask;
using test::LinkedBusiness;
using test::LinkedPos;
using test::OneTimeEvents;

/// Two devices of one business, both started and refreshed.
class LinkedBackendTwoDevicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        awaitTask(a.refresh());
        awaitTask(b.refresh());
    }

    LinkedBusiness business;
    // The two devices differ in receipt series and order letter, so each can number on its own
    // without meeting the other's numbers: A's first order is A-1.
    LinkedPos deviceA{business, QStringLiteral("caja-a"), QStringLiteral("B01"), QStringLiteral("A")};
    LinkedPos deviceB{business, QStringLiteral("caja-b"), QStringLiteral("B02"), QStringLiteral("B")};
    PosData& a = deviceA.start();
    PosData& b = deviceB.start();
    const PosWorker rosa = LinkedPos::admin();
};

TEST_F(LinkedBackendTwoDevicesTest, ASaleChargedOnOneDeviceReachesTheOtherWhileItEditsTheTicket) {
    awaitTask(a.cash().openCash(Money(10000), rosa));
    const Ticket saved = awaitTask(
        a.tickets().saveToTable(deviceA.ticketOn(QStringLiteral("t-1"), LinkedBusiness::tableOne, 2), rosa));
    ASSERT_EQ(saved.orderNumber(), "A-1");
    // B can pull only what A has uploaded; without this step the sync below would find no ticket.
    awaitTask(deviceA.backend().uploads().uploadPending());

    awaitTask(b.syncOperationsNow());
    ASSERT_EQ(b.tickets().openTicketsAt(LinkedBusiness::tableOne).size(), 1);
    const Ticket seen = b.tickets().openTicketsAt(LinkedBusiness::tableOne).constFirst();
    EXPECT_EQ(seen.id(), "t-1");
    // The cash was opened on A alone, yet B must see a session open: it belongs to the business
    // and not to one device.
    ASSERT_TRUE(b.cash().openCashSession().has_value());
    const TicketItem more = TicketItem::fromProduct(b.products().constFirst(), QStringLiteral("t-1-l2"),
                                                    QStringLiteral("rosa"), std::nullopt, 1);
    // The extra dish exists only in B's editor. It is not saved, so A knows nothing of it when it
    // charges the ticket as first saved.
    b.tickets().editor().setTicket(seen.addItem(more));

    const ClosedSale sale =
        awaitTask(a.charge({.ticket = saved,
                            .payments = {Payment(a.business().paymentMethods().constFirst(), Money(6400))},
                            .kind = SaleDocumentKind::saleNote,
                            .worker = rosa}));
    awaitTask(deviceA.backend().uploads().uploadPending());
    // Listening starts before the sync that brings the sale, because the replacement is announced
    // once, during that sync.
    const OneTimeEvents heardOnB(b);

    awaitTask(b.syncOperationsNow());

    EXPECT_EQ(deviceB.backend().operationsSync().opsError(), std::nullopt);
    // What B added stays, unsent, on a ticket of its own at the table; the paid account is sold no more.
    const std::optional<Ticket>& left = b.tickets().editor().ticket();
    ASSERT_TRUE(left);
    EXPECT_NE(left->id(), seen.id());
    // Only the added line moves to the new ticket. The two dishes A has charged stay out of it,
    // otherwise they would be paid twice.
    EXPECT_EQ(left->items(), QList<TicketItem>{more});
    EXPECT_EQ(left->tableIds(), seen.tableIds());
    ASSERT_FALSE(heardOnB.ticketReplacements.isEmpty());
    EXPECT_EQ(heardOnB.ticketReplacements.last(), "La cuenta A-1 se cobró o se anuló en otro equipo");
    // The paid ticket has left the table, and the one that replaces it is still only in the
    // editor, so no open ticket is listed.
    EXPECT_TRUE(b.tickets().openTicketsAt(LinkedBusiness::tableOne).isEmpty());
    ASSERT_EQ(b.cash().sales().size(), 1);
    EXPECT_EQ(b.cash().sales().constFirst().receipt().id(), sale.receipt().id());
    // Saving the old ticket under its own id must be refused, even with a new line on it: its sale
    // is already known on B.
    const auto refused = awaitError<PosActionException>(b.tickets().saveToTable(seen.addItem(more), rosa));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(), QStringLiteral("La cuenta A-1 ya se cobró"));

    // Taken before the restart, since from then on the device is read through the model that start
    // returns.
    const QString sessionId = a.cash().openCashSession()->id();
    PosData& restarted = deviceA.start();

    ASSERT_TRUE(restarted.cash().openCashSession().has_value());
    EXPECT_EQ(restarted.cash().openCashSession()->id(), sessionId);
    ASSERT_EQ(restarted.cash().sales().size(), 1);
    EXPECT_EQ(restarted.cash().sales().constFirst().receipt().id(), sale.receipt().id());
    EXPECT_TRUE(restarted.tickets().openTickets().isEmpty());
    // Charging closes the ticket but does not remove its kitchen order, which must still be there
    // after the restart.
    EXPECT_EQ(restarted.kitchen().kitchenOrdersOf(QStringLiteral("t-1")).size(), 1);
    EXPECT_EQ(deviceA.backend().uploads().pendingUploads(), 0);
}

// A sync takes over only the kitchen orders it pulled: a new one and a changed one must both reach the
// other device's kitchen, however many syncs ran in between.
TEST_F(LinkedBackendTwoDevicesTest, KitchenOrdersSentOrVoidedOnOneDeviceReachTheOthersKitchen) {
    awaitTask(a.cash().openCash(Money(10000), rosa));
    // B syncs once before there is any order, so the later syncs have to bring in changes on top
    // of what it already took.
    awaitTask(deviceA.backend().uploads().uploadPending());
    awaitTask(b.syncOperationsNow());

    const Ticket saved = awaitTask(
        a.tickets().saveToTable(deviceA.ticketOn(QStringLiteral("t-1"), LinkedBusiness::tableOne, 2), rosa));
    awaitTask(deviceA.backend().uploads().uploadPending());
    awaitTask(b.syncOperationsNow());
    // Reads B's kitchen anew at each call, so the checks before and after the voiding do not share
    // an old list.
    const auto kitchenOnB = [this] { return b.kitchen().kitchenOrdersOf(QStringLiteral("t-1")); };
    ASSERT_EQ(kitchenOnB().size(), 1);
    EXPECT_FALSE(kitchenOnB().constFirst().items().constFirst().voided());

    awaitTask(a.tickets().voidItem(saved, QStringLiteral("t-1-l1"), rosa, rosa, QStringLiteral("Error")));
    awaitTask(deviceA.backend().uploads().uploadPending());
    awaitTask(b.syncOperationsNow());
    // The second sync has nothing new from A. It must leave the voided line as it is, neither
    // losing the order nor bringing back its earlier state.
    awaitTask(b.syncOperationsNow());

    EXPECT_EQ(deviceB.backend().operationsSync().opsError(), std::nullopt);
    ASSERT_EQ(kitchenOnB().size(), 1);
    EXPECT_TRUE(kitchenOnB().constFirst().items().constFirst().voided());
    // The whole orders are compared and not just the voided mark, so any other difference between
    // the two kitchens would show as well.
    EXPECT_EQ(kitchenOnB(), a.kitchen().kitchenOrdersOf(QStringLiteral("t-1")));
}

} // namespace
} // namespace tepali
