#include <memory>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/floor_backend.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using namespace test;

// The sale screen's table chips show the kitchen's progress as far as the kitchen display handles it;
// with every order on paper, the whole order counts.
TEST(TicketPlacesTest, KitchenStatusCountsWhatTheKitchenDisplayHandles) {
    const auto clock = std::make_shared<FixedClock>(limaAt(12));
    BackedModel<FloorBackend> day{clock};
    PosData& model = day.model;
    const Ticket saved = awaitTask(model.tickets().saveToTable(
        dineIn("cuenta", {"s-1"},
               {lineOf(QStringLiteral("p-aji"), "l1"), lineOf(QStringLiteral("p-chicha"), "l2")}),
        delia()));
    clock->advance(60'000);
    awaitTask(
        model.tickets().saveToTable(saved.addItem(lineOf(QStringLiteral("p-limonada"), "l3")), delia()));
    const QList<KitchenOrder> orders = model.kitchen().kitchenOrdersOf(QStringLiteral("cuenta"));
    ASSERT_EQ(orders.size(), 2);
    KitchenOrder::Fields ready = orders[0].fields();
    ready.status = KitchenStatus::ready;
    model.kitchen().rememberKitchen({KitchenOrder(ready)});

    EXPECT_EQ(model.kitchen().kitchenStatusOf(QStringLiteral("cuenta")), KitchenStatus::ready)
        << "the drinks-only addition never reaches the display";
    day.backend.output = QStringLiteral("printer");
    EXPECT_EQ(model.kitchen().kitchenStatusOf(QStringLiteral("cuenta")), KitchenStatus::preparing);
    EXPECT_EQ(model.kitchen().kitchenStatusOf(QStringLiteral("otra")), std::nullopt);
}

QStringList orderIdsOf(const PosData& model, const QString& ticketId) {
    QStringList ids;
    for (const KitchenOrder& order : model.kitchen().kitchenOrdersOf(ticketId)) {
        ids.append(order.id());
    }
    return ids;
}

// The orders are found by their ticket: a later copy of a known order, from the display or from this
// device, takes the place of the one known and never lists it twice.
TEST(TicketPlacesTest, EachTicketListsItsOrdersOnceThroughLaterCopies) {
    BackedModel<FloorBackend> day{std::make_shared<FixedClock>(limaAt(12))};
    PosData& model = day.model;
    KitchenOrder::Fields elsewhere =
        ajiKitchenOrder(QStringLiteral("k-b"), "otro", KitchenStatus::pending).fields();
    elsewhere.ticketId = QStringLiteral("otra");
    model.kitchen().applyKitchenOrders(
        {ajiKitchenOrder(QStringLiteral("k-c"), "otro", KitchenStatus::pending), KitchenOrder(elsewhere)});
    model.kitchen().applyKitchenOrders(
        {ajiKitchenOrder(QStringLiteral("k-c"), "otro", KitchenStatus::ready),
         ajiKitchenOrder(QStringLiteral("k-a"), "otro", KitchenStatus::pending)});
    model.kitchen().rememberKitchen(
        {ajiKitchenOrder(QStringLiteral("k-a"), "otro", KitchenStatus::pending, true),
         KitchenOrder(elsewhere)});

    EXPECT_EQ(orderIdsOf(model, QStringLiteral("cuenta")), (QStringList{"k-a", "k-c"}));
    EXPECT_EQ(orderIdsOf(model, QStringLiteral("otra")), QStringList{"k-b"});
    EXPECT_EQ(orderIdsOf(model, QStringLiteral("nadie")), QStringList{});
    EXPECT_EQ(model.kitchen().kitchenStatusOf(QStringLiteral("cuenta")), KitchenStatus::ready)
        << "the voided order counts no more";
}

} // namespace
} // namespace tepali
