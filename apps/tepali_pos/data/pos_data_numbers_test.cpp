/*
 * Runs a whole PosData model on a scripted backend and a clock the test controls, to pin down the
 * two numbers a sale carries: the order number, which restarts with the business day, and the
 * receipt number, which runs on within its series. A charge takes both, a table save takes an
 * order number alone, and the two operations share one order sequence. The cases cover the turn of
 * the day, charges queued together, a backend that refuses to store, and receipts merged from
 * elsewhere.
 */
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/testing/scripted_backend.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using namespace test;

// The one payment equals the ticket's total, so neither change nor a shortfall can affect the
// result.
QCoro::Task<ClosedSale> chargeInCash(PosData& model, const Ticket& ticket) {
    return model.charge({.ticket = ticket,
                         .payments = {cashOf(ticket.total().cents())},
                         .kind = SaleDocumentKind::saleNote,
                         .worker = marta()});
}

// The kitchen and the customers read these numbers aloud: a night shift after midnight must go on
// counting, and the morning must start again at 1.
TEST(OrderNumbersTest, TheBusinessDayTurnsAtFive) {
    // The test keeps its own pointer to the clock so it can move the time under a model that keeps
    // running.
    const auto clock = std::make_shared<FixedClock>(limaAt(21));
    BackedModel<ScriptedBackend> day{clock};
    PosData& model = day.model;
    const struct {
        QDateTime at;
        const char* table;
        const char* expected;
    } saves[] = {
        {limaAt(21), "t-1", "A-1"},
        {limaAt(4, 59, 1), "t-2", "A-2"},
        {limaAt(5, 0, 1), "t-3", "A-1"},
        {limaAt(5, 1, 1), "t-4", "A-2"},
    };
    // The saves share one model and run in time order, so each number builds on the last: 21:00
    // takes A-1, 4:59 next morning still counts on to A-2, 5:00 restarts at A-1 and 5:01 takes
    // A-2.
    for (const auto& save : saves) {
        clock->set(save.at);
        const QString table = QString::fromLatin1(save.table);
        // Ticket id, table and line id differ in each round, so every save is a new account that
        // needs a number of its own.
        const Ticket ticket =
            dineIn(QStringLiteral("cuenta-") + table, {table}, {lineOf(QStringLiteral("p-aji"), table)});
        EXPECT_EQ(awaitTask(model.tickets().saveToTable(ticket, delia())).orderNumber(),
                  QString::fromLatin1(save.expected))
            << qPrintable(save.at.toString(Qt::ISODate));
    }
}

// Two cashiers pressing "Cobrar" at once must never print the same receipt number twice.
TEST(ReceiptNumbersTest, TwoChargesQueuedBackToBackTakeConsecutiveReceipts) {
    BackedModel<ScriptedBackend> day{std::make_shared<FixedClock>(limaAt(12))};
    PosData& model = day.model;
    awaitTask(model.cash().openCash(Money(0), marta()));
    // Neither task is awaited before the other is created, so both charges are pending at once.
    auto first =
        chargeInCash(model, takeAway(QStringLiteral("uno"), {lineOf(QStringLiteral("p-aji"), "l1")}));
    auto second =
        chargeInCash(model, takeAway(QStringLiteral("dos"), {lineOf(QStringLiteral("p-leche"), "l2")}));
    // The second charge is awaited first on purpose: numbers follow the order of queueing, not the
    // order in which callers collect their results.
    EXPECT_EQ(awaitTask(std::move(second)).receipt().number().format(), QStringLiteral("P01-000002"));
    EXPECT_EQ(awaitTask(std::move(first)).receipt().number().format(), QStringLiteral("P01-000001"));
    EXPECT_EQ(model.cash().lastReceipt(), ReceiptNumber(QStringLiteral("P01"), 2));
}

// A charge or a save that could not be stored must leave the till as it was, except for the order
// number, which the kitchen may already have heard: it is never handed out twice.
TEST(ReceiptNumbersTest, AFailedStoreChangesNothingButUsesTheOrderNumber) {
    BackedModel<ScriptedBackend> day{std::make_shared<FixedClock>(limaAt(12))};
    PosData& model = day.model;
    const CashSession open = awaitTask(model.cash().openCash(Money(0), marta()));
    const Ticket away = takeAway(QStringLiteral("llevar"), {lineOf(QStringLiteral("p-aji"), "l1")});
    const Ticket table =
        dineIn(QStringLiteral("mesa"), {QStringLiteral("t-2")}, {lineOf(QStringLiteral("p-leche"), "l2")});

    // Set only after the cash was opened, so the failures meet a session that must survive them.
    day.backend.failPersist = true;
    const auto charged = awaitError<StateError>(chargeInCash(model, away));
    ASSERT_TRUE(charged);
    EXPECT_EQ(charged->message(), QStringLiteral("La base local no responde"));
    const auto saved = awaitError<StateError>(model.tickets().saveToTable(table, delia()));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(model.cash().sales().isEmpty());
    // No receipt number was used up either, which is why the retry below can still take 000001.
    EXPECT_FALSE(model.cash().lastReceipt());
    EXPECT_EQ(model.cash().cashSession(), open);
    EXPECT_TRUE(model.tickets().openTickets().isEmpty());
    EXPECT_TRUE(model.kitchen().kitchenOrders().isEmpty());

    day.backend.failPersist = false;
    // The same ticket goes through on the retry with A-3, because the failed charge used A-1 and
    // the failed save A-2.
    const ClosedSale sale = awaitTask(chargeInCash(model, away));
    EXPECT_EQ(sale.receipt().number().format(), QStringLiteral("P01-000001"));
    EXPECT_EQ(sale.ticket().orderNumber(), QStringLiteral("A-3"));
    EXPECT_EQ(awaitTask(model.tickets().saveToTable(table, delia())).orderNumber(), QStringLiteral("A-4"));
}

// Receipts pulled from other devices must never move this device's numbering backwards nor onto
// another series.
TEST(ReceiptNumbersTest, TheNewerReceiptKeepsTheSeriesAndNeverGoesBack) {
    const ReceiptNumber p5(QStringLiteral("P01"), 5);
    const ReceiptNumber p7(QStringLiteral("P01"), 7);
    // A higher number in another series: comparing numbers alone would wrongly prefer it to p5.
    const ReceiptNumber q9(QStringLiteral("P02"), 9);
    const struct {
        std::optional<ReceiptNumber> here;
        std::optional<ReceiptNumber> pulled;
        std::optional<ReceiptNumber> kept;
    } cases[] = {
        {std::nullopt, p5, p5}, {p5, std::nullopt, p5}, {p5, p7, p7},
        {p7, p5, p7},           {p5, q9, p5},           {std::nullopt, std::nullopt, std::nullopt},
    };
    // Each case gets a fresh model, so no receipt kept by one case can decide the next.
    for (const auto& each : cases) {
        BackedModel<ScriptedBackend> day{std::make_shared<FixedClock>(limaAt(13))};
        PosData& model = day.model;
        // The restore puts this device's receipt in place first; the remote call then has
        // something to merge the pulled one with.
        model.restoreOperations(std::nullopt, each.here, {}, {});
        model.applyRemoteOperations(std::nullopt, {}, each.pulled, {}, {});
        EXPECT_EQ(model.cash().lastReceipt(), each.kept);
    }
}

} // namespace
} // namespace tepali
