#pragma once

#include <QDateTime>
#include <QString>

#include "tepali_core/kitchen/kitchen.h"

namespace tepali {

/// A LAN key text for tests (32 bytes in Base64).
QString testLanKey(char fill = '\x11');

/// A pending dine-in kitchen order of two lines, sent at `sentAt`.
KitchenOrder testKitchenOrder(const QString& id,
                              const QDateTime& sentAt = QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC),
                              const QString& ticketId = QStringLiteral("ticket-1"));

} // namespace tepali
