/*
 * Stores the same orders in the scripted back end and the model's inbox, so both agree without a
 * poll.
 */
#include "apps/tepali_pos/orders/testing/inbox_day.h"

#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/testing/sale_day.h"

namespace tepali::test {

// Declaration order matters: `day` is built from `clock`, and `model` refers into `day`.
InboxDay::InboxDay()
    : clock(std::make_shared<FixedClock>(limaAt(12)))
    , day(clock, ScriptedBackend::Acting::linkedInbox)
    , model(day.model) {
    day.backend.deliveryOn = true;
}

void InboxDay::offerQr(const QList<QrOrder>& orders) {
    day.backend.demoQrOrders() = orders;
    model.inbox().updateQrInbox(orders);
}

void InboxDay::offerLinks(const QList<DeliveryOrder>& orders) {
    day.backend.demoDeliveryOrders() = orders;
    model.inbox().updateDeliveryInbox(orders);
}

} // namespace tepali::test
