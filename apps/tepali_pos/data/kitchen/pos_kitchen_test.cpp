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

} // namespace
} // namespace tepali
