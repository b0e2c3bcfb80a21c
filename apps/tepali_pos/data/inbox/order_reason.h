#pragma once

#include <QString>

namespace tepali {

/// The trimmed reason for rejecting an inbox order. Raises `PosActionException` with `emptyRefusal`
/// when nothing is left, and when more than 120 characters are.
QString checkedOrderReason(const QString& reason, const QString& emptyRefusal);

} // namespace tepali
