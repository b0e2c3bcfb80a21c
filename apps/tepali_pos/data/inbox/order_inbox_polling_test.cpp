#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/testing/inbox_back_end.h"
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
    InboxBackEnd model(clock);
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
        model.activeWaiter = each.activeWaiter;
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
    InboxBackEnd model(clock);
    model.activeWaiter = true;
    EXPECT_FALSE(model.inbox().wantsAlarmFor(delia()));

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
    void SetUp() override {
        model.qrOn = true;
        model.deliveryOn = true;
        model.inbox().setInboxTimings(InboxTimings{.tick = 8s});
        model.inbox().updateQrPolling();
        model.inbox().updateDeliveryPolling();
        model.qrPolls = 0;
        model.deliveryPolls = 0;
    }

    /// Runs the ticks of `seconds` seconds, one every 8 s, and answers how many started a poll.
    int polledOver(int seconds) {
        int polls = 0;
        for (int at = 8; at <= seconds; at += 8) {
            clock->advance(8000);
            const int before = model.combinedPolls + model.qrPolls + model.deliveryPolls;
            model.inbox().tick();
            polls += model.combinedPolls + model.qrPolls + model.deliveryPolls > before ? 1 : 0;
        }
        return polls;
    }

    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(limaAt(12));
    InboxBackEnd model{clock};
};

TEST(InboxSwitchTest, SwitchingAnInboxOnPollsItAtOnceAndStartsTheTick) {
    const auto clock = std::make_shared<FixedClock>(limaAt(12));
    InboxBackEnd model(clock);
    model.qrOn = true;
    model.deliveryOn = true;
    model.demoQrOrders() = {qrOrderAt("q1", limaAt(11, 58))};
    model.inbox().setInboxTimings(InboxTimings{.tick = 20ms});
    model.inbox().updateQrPolling();
    EXPECT_EQ(model.qrPolls, 1);
    EXPECT_EQ(model.inbox().qrOrders().size(), 1);
    EXPECT_TRUE(model.inbox().inboxTimerRunning());

    model.inbox().updateDeliveryPolling();
    EXPECT_EQ(model.deliveryPolls, 1);
    // The first tick polls both inboxes in one call.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.combinedPolls == 1; }, 2000));

    model.dispose();
    EXPECT_FALSE(model.inbox().inboxTimerRunning());
    // Whatever still reaches the inbox, nobody hears of it once the model is disposed.
    QSignalSpy inboxChanges(&model.inbox(), &OrderInbox::changed);
    model.inbox().updateQrInbox({});
    EXPECT_EQ(inboxChanges.count(), 0);
}

TEST_F(InboxPollingTest, WithTheCashOpenTheInboxesArePolledEveryTickElseEveryFourth) {
    EXPECT_EQ(polledOver(64), 2);
    awaitTask(model.cash().openCash(Money(10000), marta()));
    EXPECT_EQ(polledOver(64), 8);
    EXPECT_EQ(model.qrPolls + model.deliveryPolls, 0);
}

TEST_F(InboxPollingTest, ABackEndWithoutTheCombinedInboxIsPolledTwiceForTheRestOfTheRun) {
    // What the inbox service raises for "PGRST202".
    model.inboxFailure = std::make_exception_ptr(UnsupportedError(QStringLiteral("pos_inbox")));
    model.demoDeliveryOrders() = {alertLinkOrder("d1", limaAt(11, 50))};
    polledOver(8);
    EXPECT_TRUE(model.inbox().combinedInboxUnsupported());
    EXPECT_EQ(model.qrPolls, 1);
    EXPECT_EQ(model.deliveryPolls, 1);
    EXPECT_EQ(model.inbox().deliveryOrders().size(), 1);
    EXPECT_FALSE(model.inbox().qrError());

    model.inboxFailure = nullptr;
    polledOver(40);
    EXPECT_EQ(model.combinedPolls, 1);
    EXPECT_EQ(model.qrPolls, 2);
    EXPECT_EQ(model.deliveryPolls, 2);
}

TEST_F(InboxPollingTest, ALostConnectionShowsWhyAndKeepsTheLastLists) {
    model.demoQrOrders() = {qrOrderAt("q1", limaAt(11, 58))};
    model.demoDeliveryOrders() = {alertLinkOrder("d1", limaAt(11, 50))};
    polledOver(8);
    ASSERT_EQ(model.inbox().qrOrders().size(), 1);

    model.inboxFailure = std::make_exception_ptr(StateError(SupabasePosInboxService::offlineMessage));
    QSignalSpy changes(&model, &PosData::changed);
    polledOver(32);
    const QString offline =
        QStringLiteral("Sin internet: los pedidos por QR y por enlace necesitan conexión");
    EXPECT_EQ(model.inbox().qrError(), offline);
    EXPECT_EQ(model.inbox().deliveryError(), offline);
    EXPECT_EQ(model.inbox().qrOrders().size(), 1);
    EXPECT_EQ(model.inbox().deliveryOrders().size(), 1);
    EXPECT_EQ(changes.size(), 1);

    model.inboxFailure = nullptr;
    polledOver(32);
    EXPECT_FALSE(model.inbox().qrError());
    EXPECT_FALSE(model.inbox().deliveryError());
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(InboxPollingTest, AListMissingFromTheCombinedAnswerFailsThatInboxAlone) {
    model.inboxAnswer = PosInbox(std::nullopt, std::nullopt,
                                 QList<DeliveryOrder>{alertLinkOrder("d1", limaAt(11, 50))}, std::nullopt);
    polledOver(8);
    EXPECT_EQ(model.inbox().qrError(), QStringLiteral("No se pudieron consultar los pedidos por QR"));
    EXPECT_FALSE(model.inbox().deliveryError());
    EXPECT_EQ(model.inbox().deliveryOrders().size(), 1);

    model.inboxAnswer = PosInbox(QList<QrOrder>{}, std::nullopt, std::nullopt, QStringLiteral("Sin permiso"));
    polledOver(32);
    EXPECT_FALSE(model.inbox().qrError());
    EXPECT_EQ(model.inbox().deliveryError(), QStringLiteral("Sin permiso"));
}

TEST_F(InboxPollingTest, ASingleInboxFailureIsKeptUntilItsNextGoodPoll) {
    model.qrFailure = std::make_exception_ptr(
        StateError(QStringLiteral("Sin internet: los pedidos por QR necesitan conexión")));
    awaitTask(model.inbox().pollQrOrders());
    EXPECT_EQ(model.inbox().qrError(), QStringLiteral("Sin internet: los pedidos por QR necesitan conexión"));
    model.qrFailure = std::make_exception_ptr(FormatError(QStringLiteral("Falta «id» en el pedido")));
    awaitTask(model.inbox().pollQrOrders());
    EXPECT_EQ(model.inbox().qrError(), QStringLiteral("No se pudo sincronizar: Falta «id» en el pedido"));
    model.qrFailure = nullptr;
    awaitTask(model.inbox().pollQrOrders());
    EXPECT_FALSE(model.inbox().qrError());
}

TEST_F(InboxPollingTest, EachFailedPollLeavesOneWarningLine) {
    const struct {
        const char* name;
        std::function<void()> poll;
        const char* line;
    } cases[] = {
        {"sin conexión",
         [this] {
             model.inboxFailure =
                 std::make_exception_ptr(StateError(SupabasePosInboxService::offlineMessage));
             polledOver(32);
         },
         "No se pudieron consultar los pedidos: Sin internet: los pedidos por QR y por enlace necesitan "
         "conexión"},
        {"sin la lista de QR",
         [this] {
             model.inboxAnswer =
                 PosInbox(std::nullopt, QStringLiteral("Sin permiso"), QList<DeliveryOrder>{}, std::nullopt);
             polledOver(32);
         },
         "No se pudieron consultar los pedidos por QR: Sin permiso"},
        {"sin la lista de enlace ni su motivo",
         [this] {
             model.inboxAnswer = PosInbox(QList<QrOrder>{}, std::nullopt, std::nullopt, std::nullopt);
             polledOver(32);
         },
         "No se pudieron consultar los pedidos por enlace"},
        {"falla la consulta de QR",
         [this] {
             model.qrFailure =
                 std::make_exception_ptr(FormatError(QStringLiteral("Falta «id» en el pedido")));
             awaitTask(model.inbox().pollQrOrders());
         },
         "No se pudieron consultar los pedidos por QR: Falta «id» en el pedido"},
        {"falla la consulta de enlace",
         [this] {
             model.deliveryFailure = std::make_exception_ptr(
                 StateError(QStringLiteral("Sin internet: los pedidos por enlace necesitan conexión")));
             awaitTask(model.inbox().pollDeliveryOrders());
         },
         "No se pudieron consultar los pedidos por enlace: Sin internet: los pedidos por enlace necesitan "
         "conexión"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(posLinesOf(each.poll), QStringList{QString::fromUtf8(each.line)}) << each.name;
        model.inboxFailure = nullptr;
        model.inboxAnswer.reset();
        model.qrFailure = nullptr;
        model.deliveryFailure = nullptr;
    }
    EXPECT_TRUE(posLinesOf([this] { polledOver(32); }).isEmpty()) << "a good poll";
}

TEST_F(InboxPollingTest, SwitchingAnInboxOffEmptiesItAndClearsItsError) {
    model.demoQrOrders() = {qrOrderAt("q1", limaAt(11, 58))};
    awaitTask(model.inbox().pollQrOrders());
    ASSERT_EQ(model.inbox().qrOrders().size(), 1);
    model.qrFailure = std::make_exception_ptr(StateError(QStringLiteral("Sin internet")));
    awaitTask(model.inbox().pollQrOrders());
    ASSERT_TRUE(model.inbox().qrError());

    model.qrOn = false;
    model.inbox().updateQrPolling();
    EXPECT_FALSE(model.inbox().qrPolling());
    EXPECT_FALSE(model.inbox().qrError());
    EXPECT_TRUE(model.inbox().qrOrders().isEmpty());
    EXPECT_TRUE(model.inbox().inboxTimerRunning());
    model.deliveryOn = false;
    model.inbox().updateDeliveryPolling();
    EXPECT_FALSE(model.inbox().inboxTimerRunning());
}

TEST_F(InboxPollingTest, CallersDuringAPollShareIt) {
    model.demoDeliveryOrders() = {alertLinkOrder("d1", limaAt(11, 50))};
    model.holdPolls = true;
    auto first = model.inbox().pollDeliveryOrders();
    auto second = model.inbox().pollDeliveryOrders();
    Q_EMIT model.pollGate.settled();
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    EXPECT_EQ(model.deliveryPolls, 1);
    EXPECT_EQ(model.inbox().deliveryOrders().size(), 1);
}

} // namespace
} // namespace tepali
