#pragma once

#include <QDateTime>

#include "tepali_core/inbox/delivery_order.h"
#include "tepali_core/inbox/qr_order.h"

namespace tepali::test {

/// An answer refused with `state`, naming Rosa on Caja 2.
InboxAnswer refusedBy(const char* state);

/// Link order DL-7 of Lucía, made at `date`: one ají de gallina of S/ 28.00, waiting.
DeliveryOrder ajiLinkOrder(const QDateTime& date);

} // namespace tepali::test
