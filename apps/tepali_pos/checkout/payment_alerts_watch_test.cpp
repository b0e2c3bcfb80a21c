/*
 * Checks the alert watch against a scripted feed and a fixed clock, over a ticket of 3900 cents.
 * The script and the clock are shared with the sheet given to the watch, so a test can change the
 * feed, make polls fail or move time after the watch exists. Polls are awaited directly, except in
 * the last test, which lets the event loop and the real timer run them. A notice appears only
 * after `update`, which may also start that timer, hence the `stop` at the end of each check.
 */
#include "apps/tepali_pos/checkout/payment_alerts_watch.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "apps/tepali_pos/checkout/payment_draft.h"
#include "apps/tepali_pos/checkout/testing/checkout_fixture.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali::test {
namespace {

class PaymentAlertsWatchTest : public ::testing::Test {
protected:
    QDateTime opened() const { return QDateTime(QDate(2026, 12, 14), QTime(13, 0)); }

    // A larger third argument means an older alert: 200 gives 12:56:40 for an opening at 13:00:00.
    PaymentAlert alertAt(const char* id, qint64 cents, qint64 secondsBeforeOpening) const {
        return yapeAlert(QString::fromLatin1(id), Money(cents), opened().addSecs(-secondsBeforeOpening));
    }

    /// A ticket of S/ 39.00 over the built-in methods, with the scripted alerts.
    CheckoutSheet sheet() const {
        CheckoutSheet sheet;
        sheet.total = Money(3900);
        sheet.methods = PaymentMethod::builtIn();
        sheet.alertsEnabled = true;
        sheet.alertsAllowed = true;
        sheet.now = clock;
        bindScriptedAlerts(sheet, script);
        return sheet;
    }

    /// A watch over `sheet()` opened now, that has read the feed `alerts` once.
    std::unique_ptr<PaymentAlertsWatch> watchOver(QList<PaymentAlert> alerts) {
        // Contact at the opening moment keeps the phone from counting as silent until a test moves
        // the clock.
        script->feed = PaymentAlertFeed(true, true, std::move(alerts), opened());
        auto watch = std::make_unique<PaymentAlertsWatch>(sheet(), [] { return true; });
        watch->open();
        // This poll fixes the ids of the first feed, so the alerts passed in are judged by their
        // date and not as later arrivals.
        awaitTask(watch->poll());
        return watch;
    }

    // `resetEntry` fills the amount with the whole due, 3900; without an amount equal to the due
    // no notice would be proposed.
    PaymentDraft draft() const { return PaymentDraft(sheet()).resetEntry(); }

    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(13, 0)));
    std::shared_ptr<ScriptedAlerts> script = std::make_shared<ScriptedAlerts>();
};

const PaymentMethod& watchedMethod(qsizetype index) {
    return PaymentMethod::builtIn()[index];
}

// Each row changes one condition of `noticeCandidate`. The 180 s and 200 s rows sit on and beyond
// the age limit, and the later-feed row shows that the limit does not apply to an alert missing
// from the first feed.
TEST_F(PaymentAlertsWatchTest, ANoticeProposesOneNewYapeOfTheAmountDueWhileTheEntryIsWhole) {
    const PaymentDraft whole = draft();
    const struct {
        const char* name;
        QList<PaymentAlert> first;
        QList<PaymentAlert> later;
        PaymentDraft draft;
        std::optional<QString> notice;
    } cases[] = {
        {"one of the amount due", {alertAt("a1", 3900, 10)}, {}, whole, QStringLiteral("a1")},
        {"two of the amount due",
         {alertAt("a1", 3900, 10), alertAt("a2", 3900, 20)},
         {},
         whole,
         std::nullopt},
        {"arrived 200 s before opening", {alertAt("a1", 3900, 200)}, {}, whole, std::nullopt},
        {"arrived 180 s before opening", {alertAt("a1", 3900, 180)}, {}, whole, QStringLiteral("a1")},
        {"first seen in a later feed", {}, {alertAt("a1", 3900, 200)}, whole, QStringLiteral("a1")},
        {"another amount", {alertAt("a1", 3800, 10)}, {}, whole, std::nullopt},
        {"part of the due typed",
         {alertAt("a1", 3900, 10)},
         {},
         whole.withAmountTyped(Money(2000)),
         std::nullopt},
        {"cash counted by hand",
         {alertAt("a1", 3900, 10)},
         {},
         whole.withReceivedTyped(Money(5000)),
         std::nullopt},
        {"the Yape chosen by hand",
         {alertAt("a1", 3900, 10)},
         {},
         whole.usingAlert(alertAt("a1", 3900, 10)),
         std::nullopt},
        {"a split bill", {alertAt("a1", 3900, 10)}, {}, whole.withSplit(BillSplit::equal), std::nullopt},
        {"on another method",
         {alertAt("a1", 3900, 10)},
         {},
         whole.withMethod(watchedMethod(3)),
         QStringLiteral("a1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The script outlives each row's watch, so its count has to start again from zero.
        script->rings = 0;
        std::unique_ptr<PaymentAlertsWatch> watch = watchOver(c.first);
        if (!c.later.isEmpty()) {
            script->feed = PaymentAlertFeed(true, true, c.later, opened());
            awaitTask(watch->poll());
        }
        const bool changed = watch->update(c.draft, false);
        // A new watch has no notice and no warning, so the first `update` reports a change exactly
        // when a notice is expected.
        EXPECT_EQ(changed, c.notice.has_value());
        EXPECT_EQ(watch->notice() ? std::optional<QString>(watch->notice()->id()) : std::nullopt, c.notice);
        // The second call with the same draft must find the id already rung and leave the count at
        // one.
        watch->update(c.draft, false);
        EXPECT_EQ(script->rings, c.notice ? 1 : 0) << "one sound an alert";
        watch->stop();
    }
}

TEST_F(PaymentAlertsWatchTest, ANoticeSetAsideNeverComesBackAndClaimsWaitingKeepItStill) {
    std::unique_ptr<PaymentAlertsWatch> watch = watchOver({alertAt("a1", 3900, 10)});
    // The alert qualifies, so only the `claiming` flag holds it back; the next `update` without
    // the flag proposes it.
    EXPECT_FALSE(watch->update(draft(), true)) << "no notice is proposed while claims wait";
    EXPECT_EQ(watch->notice(), std::nullopt);
    ASSERT_TRUE(watch->update(draft(), false));
    watch->setAside(QStringLiteral("a1"));
    // True because the notice goes from a1 to none, which the sheet also has to redraw.
    EXPECT_TRUE(watch->update(draft(), false));
    EXPECT_EQ(watch->notice(), std::nullopt);
    EXPECT_EQ(watch->freeAlerts(draft()).size(), 1) << "it stays listed";
    watch->stop();
}

TEST_F(PaymentAlertsWatchTest, APollTellsOnlyOfWhatTheSheetShows) {
    std::unique_ptr<PaymentAlertsWatch> watch = watchOver({});
    QSignalSpy changed(watch.get(), &PaymentAlertsWatch::alertsChanged);
    awaitTask(watch->poll());
    EXPECT_EQ(changed.count(), 0) << "the same feed, no notice, the phone not silent";
    script->failPolls = true;
    // Two failures in a row, of which only the first changes the state.
    awaitTask(watch->poll());
    awaitTask(watch->poll());
    EXPECT_EQ(changed.count(), 1) << "one failure told once";
    EXPECT_TRUE(watch->feedFailed());
    script->failPolls = false;
    // The feed is identical to the one stored before the failures, so this signal comes from the
    // recovery alone.
    awaitTask(watch->poll());
    EXPECT_EQ(changed.count(), 2) << "back online";
    EXPECT_FALSE(watch->feedFailed());
    // Only the clock moves here. The poll finds the same feed but a warning that differs from the
    // stored one, and `update` is what then stores it.
    clock->advance(901 * 1000);
    awaitTask(watch->poll());
    EXPECT_EQ(changed.count(), 3) << "the phone fell silent";
    EXPECT_TRUE(watch->update(draft(), false));
    EXPECT_TRUE(watch->silentPhone().has_value());
    watch->stop();
}

// The list claimed has an empty place in the middle, so a refusal of a3 is reported at index 2
// although it is the second claim made. When a1 is refused, a3 must not be claimed at all.
TEST_F(PaymentAlertsWatchTest, ClaimsStopAtTheFirstRefusedAndSetItAside) {
    const struct {
        const char* name;
        QStringList taken;
        QStringList failing;
        QStringList claims;
        std::optional<qsizetype> refusedAt;
        bool refusedAsTaken;
        QString reason;
    } cases[] = {
        {"all claimed", {}, {}, {"a1", "a3"}, std::nullopt, false, ""},
        {"taken by another sale", {"a1"}, {}, {"a1"}, 0, true, "Ese Yape ya lo usó Rosa en Caja 2"},
        {"failed otherwise", {}, {"a3"}, {"a1", "a3"}, 2, false, "Sin conexión"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Claims recorded by an earlier row would otherwise be compared with this row's list.
        script->claims.clear();
        script->taken = c.taken;
        script->failing = c.failing;
        std::unique_ptr<PaymentAlertsWatch> watch =
            watchOver({alertAt("a1", 1300, 10), alertAt("a3", 3900, 10)});
        const std::optional<RefusedClaim> refused =
            awaitTask(watch->claimEach({alertAt("a1", 1300, 10), std::nullopt, alertAt("a3", 3900, 10)}));
        EXPECT_EQ(script->claims, c.claims);
        ASSERT_EQ(refused.has_value(), c.refusedAt.has_value());
        if (refused) {
            EXPECT_EQ(refused->index, *c.refusedAt);
            EXPECT_EQ(refused->refusal.taken, c.refusedAsTaken);
            EXPECT_TRUE(refused->refusal.reason.contains(c.reason)) << refused->refusal.reason.toStdString();
        }
        // The due is 3900, so only a3 can be proposed and a1 of 1300 cannot. The notice is
        // therefore missing only in the row where a3 itself was refused and set aside.
        watch->update(draft(), false);
        EXPECT_EQ(watch->notice().has_value(), !c.failing.contains(QStringLiteral("a3")))
            << "a refused alert is no longer proposed";
        watch->stop();
    }
}

TEST_F(PaymentAlertsWatchTest, PollingRunsWhileTheSheetCanUseAlerts) {
    // The feed is set by hand because `watchOver` polls once, and the count has to start at zero.
    script->feed = PaymentAlertFeed(true, true, {}, opened());
    PaymentAlertsWatch watch(sheet(), [] { return true; });
    watch.open();
    watch.update(draft().withSplit(BillSplit::equal), false);
    // Lets a zero-delay first poll run, had `update` scheduled one.
    QCoreApplication::processEvents();
    EXPECT_EQ(script->polls, 0) << "a split on cash polls nothing";
    watch.update(draft().withSplit(BillSplit::equal).withMethod(watchedMethod(1)), false);
    // The first poll comes from the zero-delay shot, so reaching two proves that the repeating
    // timer works as well.
    EXPECT_TRUE(WidgetDriver::waitUntil([this] { return script->polls >= 2; })) << "a Yape entry polls";
    watch.stop();
}

} // namespace
} // namespace tepali::test
