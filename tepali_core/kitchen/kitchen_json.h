#pragma once

#include "tepali_core/base/json.h"
#include "tepali_core/kitchen/kitchen.h"

namespace tepali {

// The JSON form of kitchen orders: the one form the store, the backend, the kitchen link and print
// jobs share, so key order and reading rules must not drift. `KitchenItem` and `KitchenOrder` offer
// these as their toJson() and fromJson().

/// {"id", "name", "quantity", "options", "note", "voided"}, and "category_id" only when set.
Json kitchenItemToJson(const KitchenItem& item);

/// Raises a JSON type error for a value that is not an object, and for a missing or mistyped "id",
/// "name", "quantity" (a number whose whole part fits an int; its fraction is dropped), "options"
/// or "note".
KitchenItem kitchenItemFromJson(const Json& json);

/// {"id", "ticket_id", "device_id", "order_number", "mode", "label", "label_at", "is_addition",
/// "status", "items", "sent_by", "sent_by_name", "sent_at", "status_by", "preparing_at", "ready_at"}.
Json kitchenOrderToJson(const KitchenOrder& order);

/// Raises a format error for a missing "id", "ticket_id", "sent_by" or "sent_at" ("Falta «id» en una
/// comanda"), a JSON type error for a value of the wrong kind, and the enumerations' errors for
/// unknown codes.
KitchenOrder kitchenOrderFromJson(const Json& json);

} // namespace tepali
