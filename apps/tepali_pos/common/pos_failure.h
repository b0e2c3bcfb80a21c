#pragma once

#include <optional>

#include <QString>

#include <qcoro/qcorotask.h>

namespace tepali {

/// Awaits `action` and answers the Spanish message of its failure (`describePosError`); none when
/// it succeeded. The error goes no further.
QCoro::Task<std::optional<QString>> failureOf(QCoro::Task<> action);

} // namespace tepali
