#pragma once

#include <QDateTime>
#include <QString>

namespace tepali {

/// "1 producto", else the number followed by " productos".
QString productCount(int count);

/// How long ago a QR order was placed, in whole minutes however many: "hace 75 min"; under a minute
/// (or in the future) "recién".
QString qrOrderAgo(const QDateTime& time, const QDateTime& now);

/// How long ago a link order was placed: "recién" under a minute (or in the future), "hace 59 min"
/// under an hour, then whole hours: "hace 1 h", "hace 2 h".
QString deliveryOrderAgo(const QDateTime& time, const QDateTime& now);

} // namespace tepali
