/*
 * Trims a reason and throws when the result is blank or too long, so a returned text has 1 to 120
 * units.
 */
#include "apps/tepali_pos/data/inbox/order_reason.h"

#include "tepali_core/base/errors.h"

namespace tepali {

namespace {

constexpr int kReasonLength = 120;

} // namespace

QString checkedOrderReason(const QString& reason, const QString& emptyRefusal) {
    const QString trimmed = reason.trimmed();
    if (trimmed.isEmpty()) {
        throw PosActionException(emptyRefusal);
    }
    // Measured after trimming, so outer spaces don't count: 120 passes, 121 throws.
    if (trimmed.size() > kReasonLength) {
        throw PosActionException(QStringLiteral("El motivo puede tener hasta 120 letras"));
    }
    return trimmed;
}

} // namespace tepali
