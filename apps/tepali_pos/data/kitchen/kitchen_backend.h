#pragma once

#include <optional>

#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/kitchen/kitchen_connection.h"
#include "tepali_core/kitchen/kitchen.h"

namespace tepali {

/// Where kitchen orders go, the kitchen side of a send or a void, and the kitchen-display link.
class KitchenBackend {
public:
    virtual ~KitchenBackend() = default;

    /// The business's kitchen output: "printer" sends every kitchen order to paper, "screen" to the
    /// kitchen display, anything else splits them by the display's categories. "screen" in the demonstration.
    virtual QString kitchenOutput() const = 0;
    /// The categories the kitchen display shows; none (everything) in the demonstration.
    virtual std::optional<QSet<QString>> kitchenScreenCategories() const = 0;
    /// The link as the settings show it; not used in the demonstration.
    virtual KitchenConnection kitchenConnection() const = 0;
    /// Asks the kitchen-display client to look for the display now. Nothing in the demonstration.
    virtual void searchKitchen() = 0;
    /// Keeps the display address typed on this device, a blank text clearing it. A text that is no
    /// address is refused and changes nothing; the demonstration keeps nothing.
    virtual QCoro::Task<> setKitchenAddress(QString text) = 0;
    /// The kitchen orders changed: a linked device recounts what waits for the kitchen display and
    /// delivers it, without waiting. Nothing in the demonstration.
    virtual void kitchenOrdersChanged() = 0;
    /// Queues the kitchen papers of an order (the voided lines `itemIds` for a void paper), without
    /// waiting. Nothing in the demonstration.
    virtual void kitchenPrint(KitchenPrintKind kind, const KitchenOrder& order,
                              const QStringList& itemIds) = 0;
};

} // namespace tepali
