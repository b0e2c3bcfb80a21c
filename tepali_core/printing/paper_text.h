#pragma once

#include <QDateTime>
#include <QString>

namespace tepali {

/// Outside text (guest and customer names, notes, addresses, labels) made safe for one paper line:
/// every control character, line breaks included, becomes a space, so that nothing typed outside
/// can break the layout or reach the printer as a command.
QString paperText(const QString& text);

/// Local time as HH:MM.
QString paperClock(const QDateTime& time);

/// Local time as DD/MM/YYYY HH:MM.
QString paperDateTime(const QDateTime& time);

} // namespace tepali
