/*
 * Drives the till's cash sessions through the model against a scripted back end: open, charge,
 * close, then read back what is kept. The tests set the clock by hand, so session order, the
 * history's time limit and the age of earlier sales are exact. Cases that need ended sessions
 * build them with one helper, while the history cases lean on two closes already in the
 * demonstration data.
 */
#include <memory>

#include <QStringList>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/testing/scripted_backend.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using namespace test;

class CashTest : public ::testing::Test {
protected:
    /// Opens a session, charges one take-away in cash and closes it; answers the session's id.
    QString oneSession(int number) {
        const QString id = awaitTask(model.cash().openCash(Money(0), marta())).id();
        const Ticket ticket =
            takeAway(QStringLiteral("llevar-%1").arg(number), {lineOf(QStringLiteral("p-leche"), "l1")});
        awaitTask(model.charge({.ticket = ticket,
                                .payments = {cashOf(1800)},
                                .kind = SaleDocumentKind::saleNote,
                                .worker = marta()}));
        // The counted 1800 equals the single cash payment on an opening amount of zero, so the
        // session balances.
        awaitTask(model.cash().closeCash(Money(1800), std::nullopt, marta()));
        // One hour (3,600,000 ms) passes after each close, so no two sessions of a run open at the
        // same instant.
        clock->advance(3'600'000);
        return id;
    }

    // Must stay declared before `day`, whose initialiser takes it; `model` in turn refers into
    // `day`. Members are built in this order.
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(limaAt(6));
    BackedModel<ScriptedBackend> day{clock};
    PosData& model = day.model;
};

// A till left running for weeks must not hold every session of the run in memory.
TEST_F(CashTest, TheRunKeepsTwentyEndedSessionsAndFiftyReports) {
    QStringList ids;
    // 51 sessions are one more than the reports kept: ids[0] falls out and ids[50] down to ids[1]
    // remain. Of the sessions' sales only ids[50] down to ids[31] stay, 50 - 31 + 1 = 20.
    for (int i = 0; i < 51; ++i) {
        ids.append(oneSession(i));
    }
    awaitTask(model.cash().openCash(Money(0), marta()));

    ASSERT_EQ(model.cash().leftSales().size(), 20);
    EXPECT_EQ(model.cash().leftSales().first().sessionId, ids[50]);
    EXPECT_EQ(model.cash().leftSales().last().sessionId, ids[31]);
    ASSERT_EQ(model.cash().closedReports().size(), 50);
    EXPECT_EQ(model.cash().closedReports().first().id(), ids[50]);
    EXPECT_EQ(model.cash().closedReports().last().id(), ids[1]);
}

TEST_F(CashTest, TheHistoryKeepsSessionsOpenedStrictlyBefore) {
    clock->set(limaAt(10));
    const CashSession open = awaitTask(model.cash().openCash(Money(0), marta()));
    // A session opened exactly at the limit is left out: the one opened at 10:00 is missing for
    // 10:00 and appears with a limit one millisecond later. The last two rows move the limit back
    // past one demonstration close, then past both.
    const struct {
        QDateTime before;
        QStringList ids;
    } cases[] = {
        {limaAt(10), {"demo-cierre-1", "demo-cierre-2"}},
        {limaAt(10).addMSecs(1), {open.id(), "demo-cierre-1", "demo-cierre-2"}},
        {limaAt(8, 0, -1), {"demo-cierre-2"}},
        {limaAt(8, 15, -2), {}},
    };
    for (const auto& each : cases) {
        const CashHistoryPage page = awaitTask(model.cash().cashHistory(each.before, nora()));
        EXPECT_EQ(idsOf(page.sessions), each.ids) << qPrintable(each.before.toString(Qt::ISODate));
        EXPECT_FALSE(page.hasMore);
    }
}

TEST_F(CashTest, ADemonstrationCloseReadsLikeARealOne) {
    const CashHistoryPage page = awaitTask(model.cash().cashHistory(std::nullopt, marta()));
    ASSERT_EQ(page.sessions.size(), 2);
    // Sessions come newest first, so index 0 is the latest close and index 1 the one before it.
    const CashReport& yesterday = page.sessions[0];
    EXPECT_EQ(yesterday.openedByName(), QStringLiteral("Marta"));
    EXPECT_EQ(yesterday.closedByName(), QStringLiteral("Nora"));
    EXPECT_EQ(yesterday.closedAt(), limaAt(23, 10, -1));
    EXPECT_EQ(yesterday.expectedCash(), Money(91750));
    EXPECT_EQ(yesterday.difference(), Money(0));
    EXPECT_EQ(yesterday.receiptsLabel(), QStringLiteral("42 · 1 anulado"));
    EXPECT_EQ(page.sessions[1].difference(), Money(-500));
}

TEST_F(CashTest, PaymentMethodNames) {
    EXPECT_EQ(model.cash().paymentMethodName(QStringLiteral("tarjeta")), QStringLiteral("Tarjeta"));
    EXPECT_EQ(model.cash().paymentMethodName(QStringLiteral("efectivo")), QStringLiteral("Efectivo"));
    // A code without a known name comes back as it was given.
    EXPECT_EQ(model.cash().paymentMethodName(QStringLiteral("x")), QStringLiteral("x"));
}

// The receipts destination lists earlier sessions' sales for reprints and voids: never the latest
// session, and again after each opening once it was loaded.
TEST_F(CashTest, EarlierSalesAreLoadedOnceForEveryCallerAndReloadedOnOpening) {
    const QString first = oneSession(1);
    EXPECT_FALSE(model.cash().previousSalesLoaded());
    // Both loads start before either is awaited, and the second is awaited first; a fetch count of
    // 1 shows that they share one request.
    auto one = model.cash().loadPreviousSales();
    auto two = model.cash().loadPreviousSales();
    awaitTask(std::move(two));
    awaitTask(std::move(one));
    EXPECT_EQ(day.backend.previousFetches, 1);
    EXPECT_TRUE(model.cash().previousSalesLoaded());
    EXPECT_TRUE(model.cash().previousCashSales().isEmpty()) << "the last session is never an earlier one";

    const QString second = awaitTask(model.cash().openCash(Money(0), marta())).id();
    // Awaiting an empty step here lets the reload that the opening set off run before the fetches
    // are counted.
    awaitTask(model._serialized([]() -> QCoro::Task<> { co_return; }));
    EXPECT_EQ(day.backend.previousFetches, 2);
    ASSERT_EQ(model.cash().previousCashSales().size(), 1);
    const PreviousCashSales& earlier = model.cash().previousCashSales().first();
    EXPECT_EQ(earlier.sessionId, first);
    ASSERT_EQ(earlier.sales.size(), 1);
    const ClosedSale& sale = earlier.sales.first();
    EXPECT_EQ(model.cash().saleOf(sale.receipt().id()), sale);
    EXPECT_EQ(model.cash().previousCashOf(sale)->sessionId, first);
    EXPECT_NE(second, first);

    // 31 days are 2,678,400,000 ms, more than a 32-bit int holds; `LL` on the first factor makes
    // the whole product 64 bits wide.
    clock->advance(31LL * 24 * 3'600'000);
    awaitTask(model.cash().loadPreviousSales());
    EXPECT_TRUE(model.cash().previousCashSales().isEmpty()) << "sales older than 30 days are left out";
    EXPECT_FALSE(model.cash().saleOf(sale.receipt().id()));
}

} // namespace
} // namespace tepali
