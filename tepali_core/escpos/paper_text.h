#pragma once

#include <QDateTime>
#include <QString>

#include "tepali_core/base/money.h"

namespace tepali {

/// Outside text (guest and customer names, notes, addresses, labels) made safe for one paper line:
/// every control character, line breaks included, becomes a space, so that nothing typed outside
/// can break the layout or reach the printer as a command.
QString paperText(const QString& text);

/// The same for a text configured by the business that may hold several lines (a receipt footer):
/// line breaks are kept, every other control character becomes a space.
QString paperParagraph(const QString& text);

/// An amount without currency symbol, as the papers' columns show it: "1,234.50".
QString paperAmount(Money amount);

/// Local time as HH:MM.
QString paperClock(const QDateTime& time);

/// Local time as DD/MM/YYYY HH:MM.
QString paperDateTime(const QDateTime& time);

} // namespace tepali
