/*
 * Condenses the open tickets of one table into what its tile shows. The amount and the need for
 * review take all the tickets into account, while the kitchen status, the name and the age come
 * from the first one.
 */
#include "apps/tepali_pos/sale/tables/busy_table_facts.h"

#include "apps/tepali_pos/common/format/table_age.h"
#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {

std::optional<BusyTableFacts> busyTableFacts(const PosData& data, const QList<Ticket>& tickets) {
    if (tickets.isEmpty()) {
        return std::nullopt;
    }
    BusyTableFacts facts;
    facts.ticketCount = tickets.size();
    bool review = tickets.size() >= 2;
    for (const Ticket& ticket : tickets) {
        facts.amount = facts.amount + ticket.total();
        review = review || ticket.needsReview();
    }
    const Ticket& first = tickets.first();
    // Review outranks the kitchen status. Two tickets on one table are enough for it, even when
    // neither is marked for review.
    if (review) {
        facts.status = QStringLiteral("Revisar");
    } else if (const std::optional<KitchenStatus> kitchen = data.kitchen().kitchenStatusOf(first.id())) {
        facts.status =
            *kitchen == KitchenStatus::ready ? QStringLiteral("Listo") : QStringLiteral("En cocina");
    }
    const std::optional<QString>& device = first.deviceId();
    // A ticket from another device shows that device's name, even when its opener is known; the
    // opener is the fallback.
    if (device && *device != data.business().deviceId()) {
        facts.who = data.deviceNameOf(device);
        facts.whoIsDevice = true;
    } else if (first.openedBy()) {
        facts.who = data.workerName(*first.openedBy());
    }
    if (const auto age = tableOpenAge(first.openedAt(), *data.clock())) {
        facts.openTime = tableOpenTimeLabel(*age);
        facts.openTooLong = tableOpenTooLong(*age);
    }
    return facts;
}

} // namespace tepali
