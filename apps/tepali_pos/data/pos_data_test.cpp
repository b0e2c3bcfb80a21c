/*
 * Checks the model's own duties: silence after it is disposed of, the form of new ids, and
 * permission refusals. The two disposal tests first prove that an event is heard while the model
 * lives, then repeat it after disposal; without the first half, a silent model would pass. The
 * second of them covers five kinds of one-time event with one shared routine.
 */
#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/pos_data.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/inbox/delivery_charges.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/context/pos_refusals.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/inbox_samples.h"
#include "apps/tepali_pos/data/testing/one_time_events.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using test::BackedModel;
using test::OneTimeEvents;

// A screen that outlives the model must not be called back after start-up disposed of it.
TEST(PosDataTest, NoChangeIsHeardAfterDispose) {
    test::BackedModel<DemoBackend> day{Clock::system()};
    PosData& model = day.model;
    int heard = 0;
    QObject::connect(&model, &PosData::changed, [&heard] { ++heard; });
    model.notifyChanged();
    EXPECT_EQ(heard, 1);

    model.dispose();
    EXPECT_TRUE(model.disposed());
    // Connected after disposal, while the counter above was connected before it. Neither the old
    // listener nor the late one may hear the two calls that follow.
    QSignalSpy spy(&model, &PosData::changed);
    model.notifyChanged();
    model.rememberWorker(
        PosWorker(QStringLiteral("w1"), QStringLiteral("Ana"), QStringLiteral("Mozo"), {}, std::nullopt));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(spy.count(), 0);
}

/// How many events the recorder heard of each kind: kitchen, print, link order, go home, replaced ticket.
QList<qsizetype> countsOf(const OneTimeEvents& heard) {
    return {heard.kitchenNotices.size(), heard.printProblems.size(), heard.deliveryNotices.size(),
            heard.goHomeAsks, heard.ticketReplacements.size()};
}

// A screen that outlives the model must not be told a one-time event after start-up disposed of it.
TEST(PosDataTest, NoOneTimeEventIsHeardAfterDispose) {
    test::BackedModel<DemoBackend> day{std::make_shared<FixedClock>(test::limaAt(12))};
    PosData& model = day.model;
    const DeliveryOrder order = test::ajiLinkOrder(test::limaAt(11));
    day.backend.demoDeliveryOrders() = {order};
    // Loaded before the recorder exists, so this first load isn't counted.
    const Ticket loaded =
        test::awaitTask(model.inbox().deliveryCharges().loadDeliveryOrder(order, test::marta()));
    const auto raiseEach = [&](const QString& round) {
        // Each round needs a kitchen order of its own. Progress never moves back, so an order
        // already ready from round 1 would raise no notice in round 2, and the silence after
        // disposal would prove nothing.
        const QString kitchenId = QStringLiteral("k-") + round;
        // Only orders sent from this device are announced when they become ready, so the order
        // must carry the model's own id.
        const QString here = model.business().deviceId();
        model.kitchen().rememberKitchen({test::ajiKitchenOrder(kitchenId, here, KitchenStatus::preparing)});
        model.kitchen().applyKitchenOrders({test::ajiKitchenOrder(kitchenId, here, KitchenStatus::ready)});
        model.printers().notifyPrintProblem(QStringLiteral("Cocina: la impresora no responde"));
        model.inbox().raiseDeliveryNotice(
            QStringLiteral("No se pudo registrar el pedido DL-7 en el servidor"));
        // The order is loaded again while its ticket is already under edit. This is the round's
        // ask to go home.
        model.tickets().editor().setTicket(loaded);
        test::awaitTask(model.inbox().deliveryCharges().loadDeliveryOrder(order, test::marta()));
        const Ticket saved = test::dineIn(QStringLiteral("cuenta-") + round, {QStringLiteral("t-1")},
                                          {test::lineOf(QStringLiteral("p-aji"), "l1")});
        // The account is made a saved one and put under edit, then a pull without it closes it.
        // That replaces the editor's ticket and raises the fifth event.
        model.restoreOperations(std::nullopt, std::nullopt, {saved}, {});
        model.tickets().editor().setTicket(saved);
        model.applyRemoteOperations(std::nullopt, {}, std::nullopt, {}, {});
    };
    const OneTimeEvents before(model);
    raiseEach(QStringLiteral("1"));
    const QList<qsizetype> once{1, 1, 1, 1, 1};
    ASSERT_EQ(countsOf(before), once) << "each event is heard while the model lives";

    model.dispose();
    // A second recorder, attached to the disposed model. The first must stay at one of each, and
    // this one must hear none.
    const OneTimeEvents after(model);
    raiseEach(QStringLiteral("2"));
    EXPECT_EQ(countsOf(before), once);
    EXPECT_EQ(countsOf(after), QList<qsizetype>(5, 0));
}

TEST(PosDataTest, NewIdsAreTimeOrderedUuids) {
    test::BackedModel<DemoBackend> day{Clock::system()};
    PosData& model = day.model;
    const QString first = model.newId();
    const QString second = model.newId();
    // The third group must start with 7, the version digit, and the fourth with 8, 9, a or b, the
    // variant.
    static const QRegularExpression uuidV7(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    EXPECT_TRUE(uuidV7.match(first).hasMatch()) << qPrintable(first);
    // Compared as text, which works because the time comes first in fixed-width lowercase hex. Two
    // ids made in the same millisecond must still be in order.
    EXPECT_LT(first, second);
}

// A refusal carries the table's sentence as it stands, named after the worker where it names one.
TEST(PosDataTest, RequireRaisesTheRefusalUnchanged) {
    // A waiter's default permissions allow taking orders but not voiding, so one worker serves for
    // both outcomes.
    const PosWorker waiter(QStringLiteral("w-delia"), QStringLiteral("Delia"), QStringLiteral("Mozo"),
                           defaultPermissions(BaseRole::waiter), BaseRole::waiter);
    EXPECT_NO_THROW(PosData::_require(waiter, Permission::ordersCreate, refusals::takeOrders()));
    try {
        PosData::_require(waiter, Permission::ordersVoid, refusals::voidNotAllowed(waiter.name()));
        FAIL() << "a waiter may not void";
    } catch (const PosActionException& refusal) {
        EXPECT_EQ(refusal.message(), QStringLiteral("Delia no tiene permiso para anular"));
    }
}

} // namespace
} // namespace tepali
