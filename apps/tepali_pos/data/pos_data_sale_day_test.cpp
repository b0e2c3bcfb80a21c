/*
 * Walks the model through a business day and checks that each step leaves cash, tickets and
 * kitchen in agreement. The first test is one long chain on a scripted back end with a clock moved
 * by hand: open the cash, save and extend a table's account, move it, charge it, sell a take-away,
 * close, and open again. Steps can't be reordered or removed alone, because order numbers, receipt
 * numbers and the expected cash add up from the earlier ones. The second test looks only at how
 * many notifications a single charge sends.
 */
#include <memory>

#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/testing/scripted_backend.h"
#include "apps/tepali_pos/data/testing/working_set_listeners.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using namespace test;

// One business day on the demonstration, from the first refused charge to the next opening: every
// step relies on what the one before left in the model.
TEST(SaleDayTest, TheDaysRoad) {
    const auto clock = std::make_shared<FixedClock>(limaAt(10));
    BackedModel<ScriptedBackend> day{clock};
    PosData& model = day.model;

    const Ticket early = takeAway(QStringLiteral("temprano"), {lineOf(QStringLiteral("p-leche"), "l0")});
    // Refused because no cash session is open. The refusal must leave no trace: the first saved
    // account is still A-1 and the first receipt still P01-000001.
    const auto noCash = awaitError<PaymentException>(model.charge({.ticket = early,
                                                                   .payments = {cashOf(1800)},
                                                                   .kind = SaleDocumentKind::saleNote,
                                                                   .worker = marta()}));
    ASSERT_TRUE(noCash);
    EXPECT_EQ(noCash->message(), QStringLiteral("Abre la caja en «Turno» antes de cobrar"));

    const CashSession opened = awaitTask(model.cash().openCash(Money(10000), marta()));
    EXPECT_TRUE(opened.isOpen());
    EXPECT_EQ(opened.openingCash(), Money(10000));
    EXPECT_EQ(model.cash().cashSession(), opened);

    // The clock is moved by hand before the later steps, since it never advances alone.
    clock->set(limaAt(12));
    const Ticket table =
        dineIn(QStringLiteral("cuenta-1"), {QStringLiteral("t-3")},
               {lineOf(QStringLiteral("p-aji"), "l1"), lineOf(QStringLiteral("p-chicha"), "l2")});
    const Ticket saved = awaitTask(model.tickets().saveToTable(table, delia()));
    EXPECT_EQ(saved.orderNumber(), QStringLiteral("A-1"));
    QList<KitchenOrder> orders = model.kitchen().kitchenOrdersOf(QStringLiteral("cuenta-1"));
    ASSERT_EQ(orders.size(), 1);
    EXPECT_EQ(orders[0].label(), QStringLiteral("Mesa 3"));
    EXPECT_EQ(idsOf(orders[0].items()), (QStringList{"l1", "l2"}));
    EXPECT_FALSE(orders[0].isAddition());

    clock->set(limaAt(12, 20));
    // Saving the account again keeps its number and sends only what is new: the second kitchen
    // order holds l3 and not l1 or l2, which the kitchen already has.
    const Ticket more = awaitTask(
        model.tickets().saveToTable(saved.addItem(lineOf(QStringLiteral("p-suspiro"), "l3")), delia()));
    EXPECT_EQ(more.orderNumber(), QStringLiteral("A-1"));
    orders = model.kitchen().kitchenOrdersOf(QStringLiteral("cuenta-1"));
    ASSERT_EQ(orders.size(), 2);
    EXPECT_TRUE(orders[1].isAddition());
    EXPECT_EQ(idsOf(orders[1].items()), QStringList{"l3"});

    // Another account, with its own id, for a table that is still taken. Its refusal uses up no
    // order number, as the next one given is A-2.
    const Ticket rival = dineIn(QStringLiteral("cuenta-2"), {QStringLiteral("t-3")},
                                {lineOf(QStringLiteral("p-leche"), "l9")});
    const auto taken = awaitError<PosActionException>(model.tickets().saveToTable(rival, delia()));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->message(), QStringLiteral("Mesa 3 ya tiene una cuenta abierta"));

    // The first order is marked ready before the move, so the two orders of the account differ
    // when the tables change: one finished, one still to be prepared.
    KitchenOrder::Fields ready = orders[0].fields();
    ready.status = KitchenStatus::ready;
    model.kitchen().rememberKitchen({KitchenOrder(ready)});
    clock->set(limaAt(12, 30));
    const Ticket moved = awaitTask(
        model.tickets().changeTables(more, {QStringLiteral("t-4"), QStringLiteral("t-5")}, delia()));
    EXPECT_EQ(moved.tableIds(), (QStringList{"t-4", "t-5"}));
    orders = model.kitchen().kitchenOrdersOf(QStringLiteral("cuenta-1"));
    ASSERT_EQ(orders.size(), 2);
    // The finished order keeps the table it was made for, and only the order still in progress
    // takes the new label.
    EXPECT_EQ(orders[0].label(), QStringLiteral("Mesa 3"));
    EXPECT_EQ(orders[1].label(), QStringLiteral("Mesa 4 + Mesa 5"));
    // Moving must also free the old table, or the next guests at Mesa 3 would be refused as the
    // rival account was.
    EXPECT_FALSE(model.tickets().openTicketAt(QStringLiteral("t-3")));

    clock->set(limaAt(13));
    // Charges the moved copy, the one with the current tables. Closing the account must free both
    // joined tables, not just the first, which is why t-4 and t-5 are checked one by one.
    const ClosedSale first = awaitTask(model.charge({.ticket = moved,
                                                     .payments = {cashOf(5200)},
                                                     .kind = SaleDocumentKind::saleNote,
                                                     .worker = marta()}));
    EXPECT_EQ(first.receipt().number().format(), QStringLiteral("P01-000001"));
    EXPECT_TRUE(model.tickets().openTickets().isEmpty());
    EXPECT_FALSE(model.tickets().openTicketAt(QStringLiteral("t-4")));
    EXPECT_FALSE(model.tickets().openTicketAt(QStringLiteral("t-5")));
    EXPECT_EQ(model.kitchen().kitchenOrdersOf(QStringLiteral("cuenta-1")).size(), 2)
        << "nothing new went to the kitchen";

    const Ticket away = takeAway(QStringLiteral("llevar-1"), {lineOf(QStringLiteral("p-leche"), "l4"),
                                                              lineOf(QStringLiteral("p-limonada"), "l5")});
    // A ticket charged without being saved first. The charge itself has to give it an order number
    // and send its lines to the kitchen, steps that saving did for the table's account.
    const ClosedSale second = awaitTask(model.charge(
        {.ticket = away, .payments = {cardOf(3000)}, .kind = SaleDocumentKind::saleNote, .worker = marta()}));
    EXPECT_EQ(second.receipt().number().format(), QStringLiteral("P01-000002"));
    EXPECT_EQ(second.ticket().orderNumber(), QStringLiteral("A-2"));
    const QList<KitchenOrder> awayOrders = model.kitchen().kitchenOrdersOf(QStringLiteral("llevar-1"));
    ASSERT_EQ(awayOrders.size(), 1);
    EXPECT_EQ(idsOf(awayOrders[0].items()), (QStringList{"l4", "l5"}));
    EXPECT_EQ(awayOrders[0].label(), QStringLiteral("Para llevar"));
    // Asserted before the get below, which would throw if the last saved operation were of another
    // kind.
    ASSERT_TRUE(std::holds_alternative<SaleClosed>(day.backend.persisted.last()));
    EXPECT_TRUE(std::get<SaleClosed>(day.backend.persisted.last()).neverSaved());

    // The same ticket is charged a second time, as a repeated tap would do. It is refused because
    // its sale already exists, and the message carries the number given by that sale.
    const auto again = awaitError<PosActionException>(model.charge(
        {.ticket = away, .payments = {cardOf(3000)}, .kind = SaleDocumentKind::saleNote, .worker = marta()}));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->message(), QStringLiteral("La cuenta A-2 ya se cobró"));

    clock->set(limaAt(22));
    // The opening 10000 plus the 5200 paid in cash make the expected 15200. The 3000 paid by card
    // is no part of it, though its receipt is one of the two in the report.
    const CashSession closed = awaitTask(model.cash().closeCash(Money(15200), std::nullopt, marta()));
    EXPECT_FALSE(closed.isOpen());
    EXPECT_EQ(closed.expectedCash(), Money(15200));
    EXPECT_EQ(model.cash().reportOf(closed).receipts(), 2);
    EXPECT_EQ(model.cash().sales().size(), 2) << "the receipts stay listed until the next opening";

    clock->set(limaAt(8, 0, 1));
    // Opening, not closing, is what empties the list of sales. They move to the left sales under
    // the id of the closed session, the latest first.
    const CashSession next = awaitTask(model.cash().openCash(Money(5000), nora()));
    ASSERT_EQ(model.cash().leftSales().size(), 1);
    EXPECT_EQ(model.cash().leftSales()[0].sessionId, closed.id());
    EXPECT_EQ(model.cash().leftSales()[0].sales, (QList<ClosedSale>{second, first}));
    EXPECT_TRUE(model.cash().sales().isEmpty());

    const CashHistoryPage page = awaitTask(model.cash().cashHistory(std::nullopt, nora()));
    // The session just opened is part of the history and comes first, then the one closed before
    // it, then the two the demonstration starts with.
    EXPECT_EQ(idsOf(page.sessions), (QStringList{next.id(), closed.id(), "demo-cierre-1", "demo-cierre-2"}));
    EXPECT_FALSE(page.hasMore);
}

// A charge changes the cash, the open tickets and the kitchen at once: the views of each topic hear
// it, the model's listeners once, and nobody hears that the back end's answers changed.
TEST(SaleDayTest, AChargeTellsEachTopicAndTheWholeModelOnce) {
    BackedModel<ScriptedBackend> day{std::make_shared<FixedClock>(limaAt(12))};
    PosData& model = day.model;
    // Opened before the listeners are attached, so that its own notifications don't add to the
    // counts below.
    awaitTask(model.cash().openCash(Money(0), marta()));
    const Ticket ticket =
        takeAway(QStringLiteral("para-llevar"), {lineOf(QStringLiteral("p-aji"), QStringLiteral("l1"))});
    const WorkingSetListeners listeners(model);

    // An unsaved take-away reaches all three topics in one step: the cash gains a sale, the
    // tickets gain a closed account and the kitchen gains an order.
    awaitTask(model.charge({.ticket = ticket,
                            .payments = {cashOf(ticket.total().cents())},
                            .kind = SaleDocumentKind::saleNote,
                            .worker = marta()}));
    const QMap<QString, int> once{{QStringLiteral("caja"), 1},
                                  {QStringLiteral("cuentas"), 1},
                                  {QStringLiteral("cocina"), 1},
                                  {QStringLiteral("modelo"), 1}};
    EXPECT_EQ(listeners.heard, once);
    // Shows that the kitchen's notification stood for a real order and was not sent for nothing.
    EXPECT_EQ(model.kitchen().kitchenOrdersOf(ticket.id()).size(), 1);
}

} // namespace
} // namespace tepali
