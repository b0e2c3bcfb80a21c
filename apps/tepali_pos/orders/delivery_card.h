#pragma once

#include <functional>

#include <QString>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/inbox/delivery_order.h"

class QWidget;

namespace tepali {

class PosData;

/// What a link-order card's controls do.
struct DeliveryCardActions {
    std::function<void()> onSeen;
    std::function<void()> onLoad;
    std::function<void()> onReject;
    std::function<void()> onCopy;
    std::function<void()> onChat;
    /// Only for an order with a location.
    std::function<void()> onMap;
};

/// The order's status line: loaded here, being charged elsewhere (for 30 minutes after it was
/// loaded), new, or seen.
QString deliveryStatus(const PosData& data, const DeliveryOrder& order);

/// One link order as a card keyed "delivery-<id>": its customer, phone, address, lines and total,
/// and "Descartar" ("descartar-<id>"), "Visto" ("visto-<id>", while new) and "Cargar para cobrar"
/// ("cargar-<id>"), each acting as the worker's permissions and the model's busy mark allow.
QWidget* deliveryCard(const PosData& data, const PosWorker& worker, const DeliveryOrder& order,
                      const DeliveryCardActions& actions);

} // namespace tepali
