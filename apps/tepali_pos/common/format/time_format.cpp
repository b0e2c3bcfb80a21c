/*
 * Formats points in time as Spanish texts in local time, handing the clock and the full date to
 * the paper text helpers and building the long day from its own name tables.
 */
#include "apps/tepali_pos/common/format/time_format.h"

#include <array>

#include "tepali_core/escpos/paper_text.h"

namespace tepali {

namespace {

// Weekday and month names are written out: the system locale may not be Spanish.
const std::array<const char*, 7> kWeekdays = {"Lunes",   "Martes", "Miércoles", "Jueves",
                                              "Viernes", "Sábado", "Domingo"};
const std::array<const char*, 12> kMonths = {"enero",      "febrero", "marzo",     "abril",
                                             "mayo",       "junio",   "julio",     "agosto",
                                             "septiembre", "octubre", "noviembre", "diciembre"};

} // namespace

QString formatTime(const QDateTime& time) {
    return paperClock(time);
}

// The date is converted to local time here; paperClock gets the time as given.
QString formatShortDateTime(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("dd/MM")) + u' ' + paperClock(time);
}

QString formatDateTime(const QDateTime& time) {
    return paperDateTime(time);
}

// Qt numbers weekdays from 1 (Monday) to 7 (Sunday) and months from 1, hence the minus one on both
// indexes. Expects a valid time.
QString formatLongDay(const QDateTime& time) {
    const QDate day = time.toLocalTime().date();
    return QString::fromUtf8(kWeekdays[day.dayOfWeek() - 1]) + u' ' + QString::number(day.day()) +
           QStringLiteral(" de ") + QString::fromUtf8(kMonths[day.month() - 1]);
}

} // namespace tepali
