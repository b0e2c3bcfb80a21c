#pragma once

#include <optional>

#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/pos_worker.h"
#include "tepali_core/base/money.h"
#include "tepali_core/catalog/catalog.h"
#include "tepali_core/kitchen/kitchen.h"
#include "tepali_core/staff/permissions.h"

class QWidget;

namespace tepali {

class PosData;

/// Answers `worker` at once when they hold `permission`; otherwise opens the supervisor PIN dialog
/// for `actionText` (the words after "no tiene permiso para") and answers the worker who authorised
/// the action, or nothing when cancelled.
QCoro::Task<std::optional<PosWorker>> requestAuthorization(QWidget* context, QString actionText,
                                                           PosData& data, Permission permission,
                                                           PosWorker worker);

/// Opens the take-away name dialog over `context`'s window, prefilled with `currentName`, and
/// answers the text as typed, the empty text (remove the name) or nothing (cancelled).
QCoro::Task<std::optional<QString>> askTakeAwayName(QWidget* context, std::optional<QString> currentName);

/// Opens the amount keypad for the price of one unit of the open-price `product` and answers the
/// price, which `OpenPrice::validate` accepted, or nothing when cancelled.
QCoro::Task<std::optional<Money>> askOpenPrice(QWidget* context, Product product);

/// Opens the chooser of a kitchen order to print again, newest first, and answers the chosen
/// order, or nothing when cancelled. An order whose lines are all voided cannot be chosen.
QCoro::Task<std::optional<KitchenOrder>> showKitchenReprintDialog(QWidget* context,
                                                                  QList<KitchenOrder> orders);

} // namespace tepali
