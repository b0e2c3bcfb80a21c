/*
 * Checks the rows of the link-order model: their order, their texts and which changes a view is
 * told about. Each test fills the inbox through `offer`, builds the model, then changes the inbox
 * or the clock and compares the recorded row changes or the role values. Orders are placed at
 * 11:50 and loads are counted back from 12:00, so every text follows from those times.
 */
#include "apps/tepali_pos/orders/link/link_orders_model.h"

#include <memory>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/orders/testing/inbox_day.h"
#include "apps/tepali_pos/orders/testing/row_changes.h"

namespace tepali::test {
namespace {

// The tables fill this by position, as in {"d1", true, "Marta", 29}, so the order of the fields
// matters. `seen` and `seenBy` are separate so that an order can be seen with no worker's name.
struct Listed {
    const char* id;
    bool seen = false;
    std::optional<QString> seenBy = std::nullopt;
    std::optional<int> loadedMinutesAgo = std::nullopt;
};

/// Link order `id`, placed at 11:50 by Ana: two ajíes de gallina.
DeliveryOrder listedOrder(const Listed& listed) {
    // The number is the id without its first letter: "d1" becomes "1".
    const QString id = QString::fromUtf8(listed.id);
    // 29 minutes ago gives 11:31. The worker and the device of the load are filled in only along
    // with this time.
    const std::optional<QDateTime> loadedAt =
        listed.loadedMinutesAgo ? std::optional<QDateTime>(limaAt(12).addSecs(-60 * *listed.loadedMinutesAgo))
                                : std::nullopt;
    return DeliveryOrder(DeliveryOrder::Fields{
        .id = id,
        .number = id.mid(1),
        .status = DeliveryStatus::pending,
        .total = Money(5600),
        .lines = {QrOrderLine(QrOrderLine::Fields{.productId = QStringLiteral("p-aji"),
                                                  .name = QStringLiteral("Ají de gallina"),
                                                  .quantity = 2,
                                                  .unitPrice = Money(2800)})},
        .customer = QStringLiteral("Ana"),
        .phone = QStringLiteral("987654321"),
        .date = limaAt(11, 50),
        .seenAt = listed.seen ? std::optional<QDateTime>(limaAt(11, 52)) : std::nullopt,
        .seenBy = listed.seenBy,
        .loadedAt = loadedAt,
        .loadedBy = loadedAt ? std::optional<QString>(QStringLiteral("Rosa")) : std::nullopt,
        .loadedDevice = loadedAt ? std::optional<QString>(QStringLiteral("Caja 2")) : std::nullopt,
    });
}

class LinkOrdersModelTest : public ::testing::Test, protected InboxDay {
protected:
    // Replaces the whole inbox, so an order left out of `listed` counts as discarded or charged.
    void offer(const QList<Listed>& listed) {
        QList<DeliveryOrder> inbox;
        for (const Listed& each : listed) {
            inbox.append(listedOrder(each));
        }
        offerLinks(inbox);
    }

    std::unique_ptr<LinkOrdersModel> orders;
};

// A view that is told more than what changed loses the card the worker is using.
TEST_F(LinkOrdersModelTest, NewOrdersComeFirstAndAChangedInboxChangesOnlyItsRows) {
    struct Case {
        const char* name;
        QList<Listed> before;
        QList<Listed> after;
        QStringList keys;
        QStringList told;
    };
    // Rows are numbered as they stand at each step. When d1 is seen, d2 moves from row 1 to row 0,
    // and then d1, now at row 1, is reported as changed. The same inbox offered twice must report
    // nothing.
    const QList<Case> cases = {
        {"a new order goes before the seen ones",
         {{"d1", true}},
         {{"d1", true}, {"d2"}},
         {"delivery-d2", "delivery-d1"},
         {"inserted 0"}},
        {"a discarded order", {{"d1"}, {"d2"}}, {{"d2"}}, {"delivery-d2"}, {"removed 0"}},
        {"an order seen moves after the new ones",
         {{"d1"}, {"d2"}},
         {{"d1", true}, {"d2"}},
         {"delivery-d2", "delivery-d1"},
         {"moved 1 to 0", "changed 1"}},
        {"the same inbox again",
         {{"d1"}, {"d2", true}},
         {{"d1"}, {"d2", true}},
         {"delivery-d1", "delivery-d2"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        offer(c.before);
        orders = std::make_unique<LinkOrdersModel>(model.inbox(), clock);
        // Attached once the model holds its first rows, so only what the second `offer` causes is
        // recorded.
        RowChanges changes(*orders);
        offer(c.after);
        EXPECT_EQ(changes.take(), c.told);
        EXPECT_EQ(rowKeys(*orders), c.keys);
    }
}

TEST_F(LinkOrdersModelTest, TheStatusSaysWhoHasTheOrder) {
    struct Case {
        Listed order;
        QString status;
        bool unseen;
    };
    // The last case has a load that ran out on an order nobody saw: after 31 minutes it reads as
    // new again. In the 29-minute case the charging text hides that Marta saw the order.
    const QList<Case> cases = {
        {{"d1"}, QStringLiteral("Nuevo: revisa el WhatsApp"), true},
        {{"d1", true, QStringLiteral("Marta")}, QStringLiteral("Visto por Marta"), false},
        {{"d1", true}, QStringLiteral("Visto"), false},
        {{"d1", true, QStringLiteral("Marta"), 29}, QStringLiteral("Lo está cobrando Rosa (Caja 2)"), false},
        {{"d1", false, std::nullopt, 31}, QStringLiteral("Nuevo: revisa el WhatsApp"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        offer({c.order});
        orders = std::make_unique<LinkOrdersModel>(model.inbox(), clock);
        ASSERT_EQ(orders->rowCount(), 1);
        EXPECT_EQ(orders->index(0).data(LinkOrdersModel::statusRole).toString(), c.status);
        EXPECT_EQ(orders->index(0).data(LinkOrdersModel::unseenRole).toBool(), c.unseen);
        EXPECT_EQ(orders->index(0).data(LinkOrdersModel::agoRole).toString(), QStringLiteral("hace 10 min"));
        EXPECT_EQ(orders->index(0).data(Qt::DisplayRole).toString(), orders->rowAt(0).order.label());
    }
}

// The minutes on a card move only when the model is read again, and then only on the rows whose
// text changed.
TEST_F(LinkOrdersModelTest, TimeChangesTheRowsWhoseTextChanged) {
    offer({{"d1"}, {"d2", true, QStringLiteral("Marta"), 29}});
    orders = std::make_unique<LinkOrdersModel>(model.inbox(), clock);
    RowChanges changes(*orders);
    // Ages become 10 minutes 30 seconds and the load 29 minutes 30 seconds old. Both texts stay as
    // they were, so no row may be reported.
    clock->set(limaAt(12, 0).addSecs(30));
    orders->refresh();
    EXPECT_EQ(changes.take(), QStringList());
    // Both ages now read 12 minutes, and the load on d2 is 31 minutes old, so its status changes
    // as well. Row 1 is still reported only once for its two new texts.
    clock->set(limaAt(12, 2));
    orders->refresh();
    EXPECT_EQ(changes.take(), (QStringList{"changed 0", "changed 1"}));
    EXPECT_EQ(orders->index(1).data(LinkOrdersModel::statusRole).toString(),
              QStringLiteral("Visto por Marta"));
}

} // namespace
} // namespace tepali::test
