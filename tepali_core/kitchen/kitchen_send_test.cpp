/*
 * Checks how the lines of a ticket become a kitchen order. Small builders make ticket lines and a
 * complete send request, which KitchenOrder::send() turns into a pending order, or into nothing
 * when no line is left to cook. The last test goes one level down, to the conversion of a single
 * line and the wording of its options.
 */
#include <gtest/gtest.h>

#include "tepali_core/kitchen/kitchen.h"

namespace tepali {
namespace {

const QDateTime kitchenAt(QDate(2026, 12, 14), QTime(20, 30), Qt::UTC);

// Passes each text for two arguments, so choices with the same modifier text agree in both,
// whichever one the grouping compares.
SelectedOption chosen(const char* modifier, const char* option) {
    return SelectedOption(QString::fromUtf8(modifier), QString::fromUtf8(modifier), QString::fromUtf8(option),
                          QString::fromUtf8(option), Money(0));
}

TicketItem kitchenLine(const char* id, const char* productId, ItemStatus status = ItemStatus::sent,
                       QList<SelectedOption> selections = {}) {
    return TicketItem({.id = QString::fromUtf8(id),
                       .productId = QString::fromUtf8(productId),
                       .name = QStringLiteral("Plato ") + QString::fromUtf8(id),
                       .unitPrice = Money(1500),
                       .quantity = 2,
                       .selections = std::move(selections),
                       .note = QStringLiteral("bien cocido"),
                       .status = status});
}

// Only the lines vary between tests. The category lookup knows just "p1", so a line for another
// product shows what happens without a category.
KitchenOrder::Send sendOf(QList<TicketItem> items) {
    return {.at = kitchenAt,
            .categoryOf = [](const QString& productId) -> std::optional<QString> {
                if (productId == QStringLiteral("p1")) {
                    return QStringLiteral("fondos");
                }
                return std::nullopt;
            },
            .deviceId = QStringLiteral("equipo-demo"),
            .id = QStringLiteral("k1"),
            .isAddition = true,
            .items = std::move(items),
            .label = QStringLiteral("Mesa 4"),
            .sentBy = QStringLiteral("w1"),
            .sentByName = QStringLiteral("Ana"),
            .ticket = Ticket({.id = QStringLiteral("t1"),
                              .mode = ServiceMode::takeAway,
                              .orderNumber = QStringLiteral("B-12")})};
}

// Of i1, i2 and i3 the voided i2 is left out, and the others keep their sequence. i1 gets "fondos"
// from the lookup, while i3, for "p2", gets no category.
TEST(KitchenSendTest, BuildsAPendingOrderOfTheSentLinesWithoutVoidedOnes) {
    const auto order = KitchenOrder::send(sendOf(
        {kitchenLine("i1", "p1"), kitchenLine("i2", "p2", ItemStatus::voided), kitchenLine("i3", "p2")}));
    ASSERT_TRUE(order);
    EXPECT_EQ(order->id(), QStringLiteral("k1"));
    EXPECT_EQ(order->ticketId(), QStringLiteral("t1"));
    EXPECT_EQ(order->deviceId(), QStringLiteral("equipo-demo"));
    EXPECT_EQ(order->orderNumber(), QStringLiteral("B-12"));
    EXPECT_EQ(order->mode(), ServiceMode::takeAway);
    EXPECT_EQ(order->label(), QStringLiteral("Mesa 4"));
    // The single time in the request dates both the label and the sending.
    EXPECT_EQ(order->labelAt(), kitchenAt);
    EXPECT_EQ(order->sentAt(), kitchenAt);
    EXPECT_TRUE(order->isAddition());
    EXPECT_EQ(order->status(), KitchenStatus::pending);
    EXPECT_EQ(order->sentBy(), QStringLiteral("w1"));
    EXPECT_EQ(order->sentByName(), QStringLiteral("Ana"));
    EXPECT_FALSE(order->statusBy() || order->preparingAt() || order->readyAt());
    // Stops the test here on a wrong size, because the indexing below needs two lines.
    ASSERT_EQ(order->items().size(), 2);
    EXPECT_EQ(order->items()[0].id(), QStringLiteral("i1"));
    EXPECT_EQ(order->items()[0].categoryId(), QStringLiteral("fondos"));
    EXPECT_EQ(order->items()[0].quantity(), 2);
    EXPECT_EQ(order->items()[0].note(), QStringLiteral("bien cocido"));
    EXPECT_EQ(order->items()[1].id(), QStringLiteral("i3"));
    EXPECT_FALSE(order->items()[1].categoryId());
}

// A request whose lines are all voided is treated like one without lines: the result is empty, not
// an order with no items.
TEST(KitchenSendTest, NothingToSendGivesNoOrder) {
    EXPECT_FALSE(KitchenOrder::send(sendOf({})));
    EXPECT_FALSE(KitchenOrder::send(sendOf({kitchenLine("i1", "p1", ItemStatus::voided)})));
}

TEST(KitchenSendTest, ATicketWithoutOrderNumberSendsAnEmptyOne) {
    KitchenOrder::Send send = sendOf({kitchenLine("i1", "p1")});
    // This ticket sets neither a mode nor an order number, so the order shows the defaults:
    // dine-in and an empty string.
    send.ticket = Ticket({.id = QStringLiteral("t2")});
    EXPECT_EQ(KitchenOrder::send(send)->orderNumber(), QString());
    EXPECT_EQ(KitchenOrder::send(send)->mode(), ServiceMode::dineIn);
}

// A modifier keeps the place of its first choice, and later choices join it. Término, Extras,
// Término therefore gives two entries, with "A punto, Jugoso" together in the first.
TEST(KitchenSendTest, OptionsAreGroupedByModifierInOrderOfFirstChoice) {
    const TicketItem ticketLine =
        kitchenLine("i1", "p1", ItemStatus::sent,
                    {chosen("Término", "A punto"), chosen("Extras", "Queso"), chosen("Término", "Jugoso")});
    const KitchenItem item = KitchenItem::fromTicketItem(ticketLine, std::nullopt);
    EXPECT_EQ(item.options(),
              (QStringList{QStringLiteral("Término: A punto, Jugoso"), QStringLiteral("Extras: Queso")}));
    EXPECT_FALSE(item.voided());
    // Converting a line carries the voided mark over; leaving such lines out is the work of
    // send(), not of this conversion.
    EXPECT_TRUE(KitchenItem::fromTicketItem(kitchenLine("i2", "p1", ItemStatus::voided), QStringLiteral("c"))
                    .voided());
}

} // namespace
} // namespace tepali
