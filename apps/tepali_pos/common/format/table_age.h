#pragma once

#include <chrono>
#include <optional>

#include <QDateTime>
#include <QString>

#include "tepali_core/base/clock.h"

namespace tepali {

/// How long a table's ticket has been open by `clock`'s time, to the second; none when the ticket
/// has no opening time. An opening time ahead of this device's clock gives a negative age.
std::optional<std::chrono::seconds> tableOpenAge(const std::optional<QDateTime>& openedAt,
                                                 const Clock& clock);

/// "recién", "25 min", "3 h 05", "Abierta hace 14 h", "Abierta hace 1 día" or "Abierta hace 3 días".
/// A negative age reads "recién".
QString tableOpenTimeLabel(std::chrono::seconds age);

/// True from 12 hours on: a table open that long was probably never charged.
bool tableOpenTooLong(std::chrono::seconds age);

} // namespace tepali
