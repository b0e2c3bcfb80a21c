/*
 * Checks whose device rings for which orders and how the two inboxes are polled, against a
 * scripted back end that counts its polls and can be told to fail. The polling cases share a
 * fixture that switches both inboxes on, moves a standing clock forward and calls tick by hand, so
 * they need not wait for real time. Polls finish at once unless a test holds them, which lets
 * results be read right after a tick. The switching test alone relies on the real timer.
 */
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/scripted_backend.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/testing/inbox_samples.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/services/pos_inbox_service.h"
#include "tepali_data/testing/await_task.h"
#include "testing/captured_warnings.h"

namespace tepali {
namespace {

using namespace test;
using namespace std::chrono_literals;

QrOrder qrOrderAt(const char* id, const QDateTime& date) {
    return QrOrder(QrOrder::Fields{.id = QString::fromUtf8(id),
                                   .tableId = QStringLiteral("t-2"),
                                   .table = QStringLiteral("Mesa 2"),
                                   .total = Money(2800),
                                   .date = date});
}

// Pending and without a seen time, so it counts for the delivery alarm.
DeliveryOrder alertLinkOrder(const char* id, const QDateTime& date) {
    return DeliveryOrder(DeliveryOrder::Fields{.id = QString::fromUtf8(id),
                                               .number = QStringLiteral("DL-7"),
                                               .status = DeliveryStatus::pending,
                                               .total = Money(4200),
                                               .customer = QStringLiteral("Lucía"),
                                               .date = date});
}

/// The warnings of the model's log category written while `step` ran.
QStringList posLinesOf(const std::function<void()>& step) {
    const CapturedWarnings warnings;
    step();
    return warnings.in(QStringLiteral("tepali.pos"));
}

PosWorker customWorker(PermissionSet permissions) {
    return PosWorker(QStringLiteral("w-x"), QStringLiteral("Lucho"), QStringLiteral("Apoyo"),
                     std::move(permissions), std::nullopt);
}

TEST(OrderAlertsTest, EachChoiceHasItsLabel) {
    EXPECT_EQ((OrderAlerts{true, true}).label(),
              QStringLiteral("Los dos: pedidos de las mesas y de delivery"));
    EXPECT_EQ((OrderAlerts{true, false}).label(), QStringLiteral("Pedidos de las mesas (mozo)"));
    EXPECT_EQ((OrderAlerts{false, true}).label(), QStringLiteral("Pedidos de delivery (caja)"));
    EXPECT_EQ((OrderAlerts{false, false}).label(), QStringLiteral("Ninguno"));
}

TEST(OrderAlertsTest, WhoseDeviceRingsForWhichOrders) {
    const auto clock = std::make_shared<FixedClock>(limaAt(12));
    BackedModel<ScriptedBackend> day{clock, ScriptedBackend::Acting::linkedInbox};
    PosData& model = day.model;
    // Each expected pair gives tables first, then delivery. The two cashier rows differ only in
    // activeWaiter: with a waiter active the cashier rings for delivery alone, {false, true}, and
    // without one also for the tables, {true, true}.
    const struct {
        const char* name;
        std::optional<PosWorker> worker;
        bool activeWaiter;
        OrderAlerts expected;
    } cases[] = {
        {"nadie firmó en este equipo", std::nullopt, true, {true, true}},
        {"un mozo suena siempre por las mesas", delia(), true, {true, false}},
        {"una cajera con mozos en el negocio", marta(), true, {false, true}},
        {"una cajera sin mozos en el negocio", marta(), false, {true, true}},
        {"una administradora con mozos", nora(), true, {false, true}},
        {"cocina no toma pedidos ni cobra", cook(), false, {false, false}},
        {"sin rol base, cobra", customWorker({Permission::paymentsRegister}), true, {false, true}},
        {"sin rol base, toma pedidos y no cobra",
         customWorker({Permission::ordersCreate}),
         true,
         {true, false}},
        {"sin rol base, toma pedidos y cobra, sin mozos",
         customWorker({Permission::ordersCreate, Permission::paymentsRegister}),
         false,
         {true, true}},
    };
    for (const auto& each : cases) {
        day.backend.activeWaiter = each.activeWaiter;
        EXPECT_EQ(model.inbox().alertsFor(each.worker), each.expected) << each.name;
        if (each.worker) {
            // The device remembers the last worker who signed in and rings for him when none is given.
            model.rememberWorker(*each.worker);
            EXPECT_EQ(model.inbox().alertsFor(), each.expected) << each.name;
        }
    }
}

TEST(OrderAlertsTest, TheAlarmSoundsForTheOrdersTheWorkerTakes) {
    const auto clock = std::make_shared<FixedClock>(limaAt(12));
    BackedModel<ScriptedBackend> day{clock, ScriptedBackend::Acting::linkedInbox};
    PosData& model = day.model;
    day.backend.activeWaiter = true;
    EXPECT_FALSE(model.inbox().wantsAlarmFor(delia()));

    // A waiter is active, so the waiting QR order rings for the waiter and not for the cashier.
    model.inbox().updateQrInbox({qrOrderAt("q1", limaAt(11, 55))});
    EXPECT_TRUE(model.inbox().wantsAlarmFor(delia()));
    EXPECT_FALSE(model.inbox().wantsAlarmFor(marta()));

    model.inbox().updateDeliveryInbox({alertLinkOrder("d1", limaAt(11, 50))});
    EXPECT_TRUE(model.inbox().wantsAlarmFor(marta()));
    // A link order marked seen on the server rings no more.
    model.inbox().updateDeliveryInbox({DeliveryOrder([] {
        DeliveryOrder::Fields fields = alertLinkOrder("d1", limaAt(11, 50)).fields();
        fields.seenAt = limaAt(11, 51);
        return fields;
    }())});
    EXPECT_FALSE(model.inbox().wantsAlarmFor(marta()));
}

/// The inboxes of a linked device switched on, driven tick by tick on a standing clock.
class InboxPollingTest : public ::testing::Test {
protected:
    // Each inbox polls once when switched on, so the two counters go back to zero and the tests
    // count only what their ticks start. combinedPolls needs no reset, as switching on makes
    // single calls.
    void SetUp() override {
        day.backend.qrOn = true;
        day.backend.deliveryOn = true;
        // Eight seconds match the steps of polledOver; the real timer is started too, but the
        // tests call tick themselves.
        model.inbox().setInboxTimings(InboxTimings{.tick = 8s});
        model.inbox().updateQrPolling();
        model.inbox().updateDeliveryPolling();
        day.backend.qrPolls = 0;
        day.backend.deliveryPolls = 0;
    }

    /// Runs the ticks of `seconds` seconds, one every 8 s, and answers how many started a poll.
    int polledOver(int seconds) {
        int polls = 0;
        // Ticks run at 8, 16, 24 s and so on, so polledOver(64) makes 8 ticks. A tick that polls
        // both inboxes singly still counts once, because the three counters are compared as one
        // sum.
        for (int at = 8; at <= seconds; at += 8) {
            clock->advance(8000);
            const int before = day.backend.combinedPolls + day.backend.qrPolls + day.backend.deliveryPolls;
            model.inbox().tick();
            polls +=
                day.backend.combinedPolls + day.backend.qrPolls + day.backend.deliveryPolls > before ? 1 : 0;
        }
        return polls;
    }

    // Declared before day and model because members are initialised in this order: day takes the
    // clock and model refers into day.
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(limaAt(12));
    BackedModel<ScriptedBackend> day{clock, ScriptedBackend::Acting::linkedInbox};
    PosData& model = day.model;
};

TEST(InboxSwitchTest, SwitchingAnInboxOnPollsItAtOnceAndStartsTheTick) {
    const auto clock = std::make_shared<FixedClock>(limaAt(12));
    BackedModel<ScriptedBackend> day{clock, ScriptedBackend::Acting::linkedInbox};
    PosData& model = day.model;
    day.backend.qrOn = true;
    day.backend.deliveryOn = true;
    day.backend.demoQrOrders() = {qrOrderAt("q1", limaAt(11, 58))};
    // The clock stands still, so after the first tick every later one finds 0 ms gone since the
    // last poll and skips; that keeps combinedPolls at exactly 1 however long the wait lasts.
    model.inbox().setInboxTimings(InboxTimings{.tick = 20ms});
    model.inbox().updateQrPolling();
    EXPECT_EQ(day.backend.qrPolls, 1);
    EXPECT_EQ(model.inbox().qrOrders().size(), 1);
    EXPECT_TRUE(model.inbox().inboxTimerRunning());

    model.inbox().updateDeliveryPolling();
    EXPECT_EQ(day.backend.deliveryPolls, 1);
    // The first tick polls both inboxes in one call.
    EXPECT_TRUE(QTest::qWaitFor([&] { return day.backend.combinedPolls == 1; }, 2000));

    model.dispose();
    EXPECT_FALSE(model.inbox().inboxTimerRunning());
    // Whatever still reaches the inbox, nobody hears of it once the model is disposed.
    QSignalSpy inboxChanges(&model.inbox(), &OrderInbox::changed);
    model.inbox().updateQrInbox({});
    EXPECT_EQ(inboxChanges.count(), 0);
}

TEST_F(InboxPollingTest, WithTheCashOpenTheInboxesArePolledEveryTickElseEveryFourth) {
    // With the cash closed the first tick polls, as there is no earlier poll to measure from, and
    // the next poll comes 32 s later: ticks 8 and 40, while 72 is out of range.
    EXPECT_EQ(polledOver(64), 2);
    awaitTask(model.cash().openCash(Money(10000), marta()));
    // With it open the limit drops to 4 s, so each of the 8 ticks polls.
    EXPECT_EQ(polledOver(64), 8);
    EXPECT_EQ(day.backend.qrPolls + day.backend.deliveryPolls, 0);
}

TEST_F(InboxPollingTest, ABackEndWithoutTheCombinedInboxIsPolledTwiceForTheRestOfTheRun) {
    // What the inbox service raises for "PGRST202".
    day.backend.inboxFailure = std::make_exception_ptr(UnsupportedError(QStringLiteral("pos_inbox")));
    day.backend.demoDeliveryOrders() = {alertLinkOrder("d1", limaAt(11, 50))};
    // One tick is enough: the combined call fails as unsupported and both single polls follow
    // within the same tick.
    polledOver(8);
    EXPECT_TRUE(model.inbox().combinedInboxUnsupported());
    EXPECT_EQ(day.backend.qrPolls, 1);
    EXPECT_EQ(day.backend.deliveryPolls, 1);
    EXPECT_EQ(model.inbox().deliveryOrders().size(), 1);
    EXPECT_FALSE(model.inbox().qrError());

    day.backend.inboxFailure = nullptr;
    // The fault is gone, yet the combined call is not tried again: combinedPolls stays at 1. Of
    // the five ticks at 16 to 48 s only the one at 40 s is due, which raises each single counter
    // to 2.
    polledOver(40);
    EXPECT_EQ(day.backend.combinedPolls, 1);
    EXPECT_EQ(day.backend.qrPolls, 2);
    EXPECT_EQ(day.backend.deliveryPolls, 2);
}

TEST_F(InboxPollingTest, ALostConnectionShowsWhyAndKeepsTheLastLists) {
    day.backend.demoQrOrders() = {qrOrderAt("q1", limaAt(11, 58))};
    day.backend.demoDeliveryOrders() = {alertLinkOrder("d1", limaAt(11, 50))};
    polledOver(8);
    ASSERT_EQ(model.inbox().qrOrders().size(), 1);

    day.backend.inboxFailure = std::make_exception_ptr(StateError(SupabasePosInboxService::offlineMessage));
    QSignalSpy changes(&model, &PosData::changed);
    // Four ticks with the cash closed hold exactly one due poll, 32 s after the last. Its failure
    // sets both error texts but notifies once, so changes is 1.
    polledOver(32);
    const QString offline =
        QStringLiteral("Sin internet: los pedidos por QR y por enlace necesitan conexión");
    EXPECT_EQ(model.inbox().qrError(), offline);
    EXPECT_EQ(model.inbox().deliveryError(), offline);
    EXPECT_EQ(model.inbox().qrOrders().size(), 1);
    EXPECT_EQ(model.inbox().deliveryOrders().size(), 1);
    EXPECT_EQ(changes.size(), 1);

    day.backend.inboxFailure = nullptr;
    // The next good poll, again one in 32 s, clears both errors and gives one more change for the
    // two inboxes together.
    polledOver(32);
    EXPECT_FALSE(model.inbox().qrError());
    EXPECT_FALSE(model.inbox().deliveryError());
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(InboxPollingTest, AListMissingFromTheCombinedAnswerFailsThatInboxAlone) {
    // The arguments are the QR list and its error, then the delivery list and its error. Here the
    // QR list is missing without a reason, so the inbox's general text is used.
    day.backend.inboxAnswer = PosInbox(
        std::nullopt, std::nullopt, QList<DeliveryOrder>{alertLinkOrder("d1", limaAt(11, 50))}, std::nullopt);
    polledOver(8);
    EXPECT_EQ(model.inbox().qrError(), QStringLiteral("No se pudieron consultar los pedidos por QR"));
    EXPECT_FALSE(model.inbox().deliveryError());
    EXPECT_EQ(model.inbox().deliveryOrders().size(), 1);

    // Now the reverse: an empty QR list is a good answer and clears the error, while the missing
    // delivery list brings its own reason.
    day.backend.inboxAnswer =
        PosInbox(QList<QrOrder>{}, std::nullopt, std::nullopt, QStringLiteral("Sin permiso"));
    polledOver(32);
    EXPECT_FALSE(model.inbox().qrError());
    EXPECT_EQ(model.inbox().deliveryError(), QStringLiteral("Sin permiso"));
}

TEST_F(InboxPollingTest, ASingleInboxFailureIsKeptUntilItsNextGoodPoll) {
    day.backend.qrFailure = std::make_exception_ptr(
        StateError(QStringLiteral("Sin internet: los pedidos por QR necesitan conexión")));
    awaitTask(model.inbox().pollQrOrders());
    EXPECT_EQ(model.inbox().qrError(), QStringLiteral("Sin internet: los pedidos por QR necesitan conexión"));
    // A second failure replaces the first text. A FormatError is shown behind a prefix, whereas
    // the StateError above is shown word for word.
    day.backend.qrFailure = std::make_exception_ptr(FormatError(QStringLiteral("Falta «id» en el pedido")));
    awaitTask(model.inbox().pollQrOrders());
    EXPECT_EQ(model.inbox().qrError(), QStringLiteral("No se pudo sincronizar: Falta «id» en el pedido"));
    day.backend.qrFailure = nullptr;
    awaitTask(model.inbox().pollQrOrders());
    EXPECT_FALSE(model.inbox().qrError());
}

TEST_F(InboxPollingTest, EachFailedPollLeavesOneWarningLine) {
    // A case runs 32 s where it needs a tick, because that span holds one due poll each time: at
    // 8, 40 and 72 s for the first three. Comparing the whole list means a second line would fail
    // the case.
    const struct {
        const char* name;
        std::function<void()> poll;
        const char* line;
    } cases[] = {
        {"sin conexión",
         [this] {
             day.backend.inboxFailure =
                 std::make_exception_ptr(StateError(SupabasePosInboxService::offlineMessage));
             polledOver(32);
         },
         "No se pudieron consultar los pedidos: Sin internet: los pedidos por QR y por enlace necesitan "
         "conexión"},
        {"sin la lista de QR",
         [this] {
             day.backend.inboxAnswer =
                 PosInbox(std::nullopt, QStringLiteral("Sin permiso"), QList<DeliveryOrder>{}, std::nullopt);
             polledOver(32);
         },
         "No se pudieron consultar los pedidos por QR: Sin permiso"},
        {"sin la lista de enlace ni su motivo",
         [this] {
             day.backend.inboxAnswer = PosInbox(QList<QrOrder>{}, std::nullopt, std::nullopt, std::nullopt);
             polledOver(32);
         },
         "No se pudieron consultar los pedidos por enlace"},
        {"falla la consulta de QR",
         [this] {
             day.backend.qrFailure =
                 std::make_exception_ptr(FormatError(QStringLiteral("Falta «id» en el pedido")));
             awaitTask(model.inbox().pollQrOrders());
         },
         "No se pudieron consultar los pedidos por QR: Falta «id» en el pedido"},
        {"falla la consulta de enlace",
         [this] {
             day.backend.deliveryFailure = std::make_exception_ptr(
                 StateError(QStringLiteral("Sin internet: los pedidos por enlace necesitan conexión")));
             awaitTask(model.inbox().pollDeliveryOrders());
         },
         "No se pudieron consultar los pedidos por enlace: Sin internet: los pedidos por enlace necesitan "
         "conexión"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(posLinesOf(each.poll), QStringList{QString::fromUtf8(each.line)}) << each.name;
        // Every fault is taken back here, since the fixture lives on through the loop and a
        // leftover one would reach the next case.
        day.backend.inboxFailure = nullptr;
        day.backend.inboxAnswer.reset();
        day.backend.qrFailure = nullptr;
        day.backend.deliveryFailure = nullptr;
    }
    // The single polls in between do not move the time the ticks measure from, so the next due
    // tick is at 104 s, the first of these four.
    EXPECT_TRUE(posLinesOf([this] { polledOver(32); }).isEmpty()) << "a good poll";
}

TEST_F(InboxPollingTest, SwitchingAnInboxOffEmptiesItAndClearsItsError) {
    day.backend.demoQrOrders() = {qrOrderAt("q1", limaAt(11, 58))};
    awaitTask(model.inbox().pollQrOrders());
    ASSERT_EQ(model.inbox().qrOrders().size(), 1);
    // The failed poll leaves the list in place, so the inbox holds both an order and an error when
    // it is switched off.
    day.backend.qrFailure = std::make_exception_ptr(StateError(QStringLiteral("Sin internet")));
    awaitTask(model.inbox().pollQrOrders());
    ASSERT_TRUE(model.inbox().qrError());

    day.backend.qrOn = false;
    model.inbox().updateQrPolling();
    EXPECT_FALSE(model.inbox().qrPolling());
    EXPECT_FALSE(model.inbox().qrError());
    EXPECT_TRUE(model.inbox().qrOrders().isEmpty());
    // The delivery inbox is still on and needs the shared timer; only switching off the second one
    // stops it.
    EXPECT_TRUE(model.inbox().inboxTimerRunning());
    day.backend.deliveryOn = false;
    model.inbox().updateDeliveryPolling();
    EXPECT_FALSE(model.inbox().inboxTimerRunning());
}

TEST_F(InboxPollingTest, CallersDuringAPollShareIt) {
    day.backend.demoDeliveryOrders() = {alertLinkOrder("d1", limaAt(11, 50))};
    // With the gate held the first poll suspends in its fetch, so the second call finds it running
    // and waits for it.
    day.backend.holdPolls = true;
    auto first = model.inbox().pollDeliveryOrders();
    auto second = model.inbox().pollDeliveryOrders();
    Q_EMIT day.backend.pollGate.settled();
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    EXPECT_EQ(day.backend.deliveryPolls, 1);
    EXPECT_EQ(model.inbox().deliveryOrders().size(), 1);
}

} // namespace
} // namespace tepali
