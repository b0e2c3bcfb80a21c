#pragma once

#include <QDate>
#include <QList>

#include "tepali_core/cash/cash_report.h"

namespace tepali {

/// The two closes the demonstration shows in its cash history below the sessions of the run: the
/// day before `today` and the day before that, newest first, at local wall-clock times of those days.
QList<CashReport> demoClosedReports(const QDate& today);

} // namespace tepali
