#pragma once

#include <QDateTime>
#include <QString>

namespace tepali {

// The screens' time texts, all in local time whatever the zone of the given point in time.

/// "09:07".
QString formatTime(const QDateTime& time);

/// "05/03 09:07".
QString formatShortDateTime(const QDateTime& time);

/// "05/03/2026 09:07".
QString formatDateTime(const QDateTime& time);

/// "Jueves 5 de marzo".
QString formatLongDay(const QDateTime& time);

} // namespace tepali
