/*
 * Checks the reading of payment alerts, of the feed that holds them and of claim answers, along
 * with the Spanish texts built from them. `now` is both the time of the fixed clock behind the
 * readings and the moment passed to the age and silence texts, so results do not depend on when
 * the tests run. The expected dates hold for a local time five hours behind UTC.
 */
#include "tepali_core/inbox/payment_alert.h"

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"

namespace tepali {
namespace {

// Must stay above alertClock, which is built from it: these globals are initialised in the order
// they are written.
const QDateTime now(QDate(2026, 3, 7), QTime(12, 0));
const FixedClock alertClock(now);

// An alert for tests where just the date matters; sender and code keep their empty defaults.
PaymentAlert alertAt(const QDateTime& date) {
    return PaymentAlert({.id = "a1", .app = "yape", .amount = Money(1000), .date = date});
}

TEST(PaymentAlertTest, ReadsAnAlertWithFallbacks) {
    // 2550.9 loses its fraction, the texts lose their outer blanks and 16:58 UTC becomes 11:58
    // local.
    const PaymentAlert full = PaymentAlert::fromJson(
        {
            {"id", "a1"},
            {"app", " plin "},
            {"monto_cents", 2550.9},
            {"fecha", "2026-03-07T16:58:00Z"},
            {"remitente", "  Rosa Q. "},
            {"codigo", " 123 "},
        },
        alertClock);
    EXPECT_EQ(full.app(), "plin");
    EXPECT_EQ(full.amount(), Money(2550));
    EXPECT_EQ(full.date(), QDateTime(QDate(2026, 3, 7), QTime(11, 58)));
    EXPECT_EQ(full.sender(), "Rosa Q.");
    EXPECT_EQ(full.code(), "123");
    EXPECT_FALSE(full.isTest());

    // "ayer" is not a readable time, so the date comes from the clock; a sender of blanks counts
    // as absent.
    const PaymentAlert bare = PaymentAlert::fromJson(
        {{"id", "a2"}, {"monto_cents", 100}, {"fecha", "ayer"}, {"remitente", " "}}, alertClock);
    EXPECT_EQ(bare.app(), "yape");
    EXPECT_EQ(bare.date(), now);
    EXPECT_EQ(bare.sender(), std::nullopt);
    EXPECT_TRUE(
        PaymentAlert::fromJson({{"id", "a3"}, {"monto_cents", 1}, {"app", "prueba"}}, alertClock).isTest());
    // The amount may also come as text: the blanks are ignored and 1250.7 is cut to 1250.
    EXPECT_EQ(PaymentAlert::fromJson({{"id", "a4"}, {"monto_cents", " 1250.7 "}}, alertClock).amount(),
              Money(1250));
}

TEST(PaymentAlertTest, AnAlertWithoutIdOrAmountBreaksTheFeed) {
    // Null, a word and a boolean are all refused as amounts, and a numeric id is refused rather
    // than turned into text.
    const std::vector<Json> broken = {
        {{"monto_cents", 100}},
        {{"id", 7}, {"monto_cents", 100}},
        {{"id", "a1"}},
        {{"id", "a1"}, {"monto_cents", nullptr}},
        {{"id", "a1"}, {"monto_cents", "cien"}},
        {{"id", "a1"}, {"monto_cents", true}},
    };
    for (const Json& alert : broken) {
        EXPECT_THROW(PaymentAlert::fromJson(alert, alertClock), FormatError) << alert.dump();
        // The same object inside a feed must fail the whole reading, unlike elements that are not
        // objects, which are skipped.
        EXPECT_THROW(PaymentAlertFeed::fromJson({{"alertas", Json::array({alert})}}, alertClock),
                     FormatError);
    }
}

TEST(PaymentAlertTest, AgesReadInShortAndPreciseForms) {
    struct Case {
        qint64 secondsAgo;
        const char* shortForm;
        const char* precise;
    };
    // The rows sit on the borders between forms: 59 and 60 s, 59 and 60 minutes. -120 is an alert
    // dated two minutes ahead, and 150 minutes show that hours are cut, not rounded.
    const Case cases[] = {
        {-120, "recién", "recién"},        {0, "recién", "recién"},
        {30, "recién", "hace 30 s"},       {59, "recién", "hace 59 s"},
        {60, "hace 1 min", "hace 1 min"},  {59 * 60, "hace 59 min", "hace 59 min"},
        {60 * 60, "hace 1 h", "hace 1 h"}, {150 * 60, "hace 2 h", "hace 2 h"},
    };
    for (const Case& c : cases) {
        const PaymentAlert alert = alertAt(now.addSecs(-c.secondsAgo));
        EXPECT_EQ(alert.ago(now), QString::fromUtf8(c.shortForm)) << c.secondsAgo;
        EXPECT_EQ(alert.agoPrecise(now), QString::fromUtf8(c.precise)) << c.secondsAgo;
    }
}

TEST(PaymentAlertTest, ReadsTheFeedAndSkipsElementsThatAreNotAlerts) {
    // The 5 and the "x" are dropped, leaving two alerts. "permiso" is absent, which must count as
    // allowed.
    const PaymentAlertFeed feed = PaymentAlertFeed::fromJson(
        {
            {"activo", true},
            {"alertas",
             Json::array(
                 {{{"id", "a1"}, {"monto_cents", 100}}, 5, "x", {{"id", "a2"}, {"monto_cents", 200}}})},
            {"ultimo_contacto", "2026-03-07T16:50:00Z"},
        },
        alertClock);
    EXPECT_TRUE(feed.active());
    EXPECT_TRUE(feed.allowed());
    // Stops the test on a wrong size, since the index [1] below needs two alerts.
    ASSERT_EQ(feed.alerts().size(), 2);
    EXPECT_EQ(feed.alerts()[1].id(), "a2");
    EXPECT_EQ(feed.lastContact(), QDateTime(QDate(2026, 3, 7), QTime(11, 50)));

    // The text "true" does not activate the feed, and an absent "alertas" gives an empty list.
    const PaymentAlertFeed empty =
        PaymentAlertFeed::fromJson({{"activo", "true"}, {"permiso", false}}, alertClock);
    EXPECT_FALSE(empty.active());
    EXPECT_FALSE(empty.allowed());
    EXPECT_TRUE(empty.alerts().isEmpty());
    EXPECT_EQ(empty.lastContact(), std::nullopt);
}

TEST(PaymentAlertTest, WarnsOnlyAboutAPhoneSilentForMoreThanFifteenMinutes) {
    const QString tail =
        QStringLiteral(": revisa que esté prendido, con internet y con Tepali Alertas abierto. "
                       "Mientras tanto, confirma el Yape en el celular.");
    const QString head = QStringLiteral("El celular de alertas no da señales desde hace ");
    // `allowed` comes before `active` here, the reverse of the constructor: feed(60, false) is not
    // allowed, feed(60, true, false) is inactive.
    const auto feed = [](qint64 minutesAgo, bool allowed = true, bool active = true) {
        return PaymentAlertFeed(active, allowed, {}, now.addSecs(-minutesAgo * 60));
    };
    EXPECT_EQ(feed(16).silentWarning(now), head + "16 min" + tail);
    EXPECT_EQ(feed(95).silentWarning(now), head + "1 h" + tail);
    EXPECT_EQ(feed(125).silentWarning(now), head + "2 h" + tail);
    EXPECT_EQ(feed(15).silentWarning(now), std::nullopt);
    EXPECT_EQ(feed(60, false).silentWarning(now), std::nullopt);
    EXPECT_EQ(feed(60, true, false).silentWarning(now), std::nullopt);
    EXPECT_EQ(PaymentAlertFeed(true, true, {}, std::nullopt).silentWarning(now), std::nullopt);
}

TEST(PaymentAlertTest, TellsWhoAlreadyUsedAClaimedAlert) {
    EXPECT_TRUE(AlertClaimResult::fromJson({{"ok", true}}).ok());
    EXPECT_FALSE(AlertClaimResult::fromJson({{"ok", "true"}}).ok());
    EXPECT_EQ(AlertClaimResult::fromJson({{"ok", false}, {"trabajador", "Rosa"}, {"equipo", "Caja 2"}})
                  .takenMessage(),
              "Ese Yape ya lo usó Rosa en Caja 2");
    // A blank worker counts as absent, so the sentence goes straight to the device.
    EXPECT_EQ(AlertClaimResult::fromJson({{"equipo", "Caja 2"}, {"trabajador", " "}}).takenMessage(),
              "Ese Yape ya lo usó en Caja 2");
    EXPECT_EQ(AlertClaimResult::fromJson({{"trabajador", "Rosa"}}).takenMessage(), "Ese Yape ya lo usó Rosa");
    EXPECT_EQ(AlertClaimResult::fromJson(Json::object()).takenMessage(), "Ese Yape ya se usó en otro cobro");
}

TEST(PaymentAlertTest, NotifiesOnlyWorkersWhoRegisterPaymentsAndViewAlerts) {
    EXPECT_TRUE(PaymentAlertFeed::notifies({Permission::paymentsRegister, Permission::paymentAlertsView}));
    EXPECT_FALSE(PaymentAlertFeed::notifies({Permission::paymentsRegister}));
    EXPECT_FALSE(PaymentAlertFeed::notifies({Permission::paymentAlertsView}));
}

} // namespace
} // namespace tepali
