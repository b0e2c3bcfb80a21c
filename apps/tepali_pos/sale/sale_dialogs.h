#pragma once

#include <optional>

#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/money.h"
#include "tepali_core/catalog/catalog.h"
#include "tepali_core/kitchen/kitchen.h"

class QWidget;

namespace tepali {

class PosData;

/// Opens the amount keypad for the price of one unit of the open-price `product` and answers the
/// price, which `OpenPrice::validate` accepted, or nothing when cancelled.
QCoro::Task<std::optional<Money>> askOpenPrice(QWidget* context, Product product);

/// Opens the chooser of a kitchen order to print again, newest first, and answers the chosen
/// order, or nothing when cancelled. An order whose lines are all voided cannot be chosen.
QCoro::Task<std::optional<KitchenOrder>> showKitchenReprintDialog(QWidget* context,
                                                                  QList<KitchenOrder> orders);

} // namespace tepali
