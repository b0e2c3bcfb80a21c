#pragma once

#include <QDateTime>

#include "tepali_core/inbox/delivery_order.h"
#include "tepali_core/inbox/qr_order.h"

namespace tepali::test {

/// An answer refused with `state`, naming Rosa on Caja 2.
InboxAnswer refusedBy(const char* state);

/// Link order DL-7 of Lucía, made at `date`: one ají de gallina of S/ 28.00, waiting.
DeliveryOrder ajiLinkOrder(const QDateTime& date);

/// QR order q1 of Mesa 2, made at `date`: two ají de gallina of S/ 28.00.
QrOrder ajiQrOrder(const QDateTime& date);

} // namespace tepali::test
