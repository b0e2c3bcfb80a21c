#pragma once

#include <QList>
#include <QString>

#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

/// The five places of the home shell, in the order of the tabs and of the pages.
enum class TepaliDestination { home, receipts, items, shift, settings };

const QList<TepaliDestination>& allDestinations();

/// "Ventas", "Recibos", "Artículos", "Turno", "Config.".
QString label(TepaliDestination destination);

/// The key of every control that leads there: "nav-home" … "nav-settings".
QString navKey(TepaliDestination destination);

TepaliIcon destinationIcon(TepaliDestination destination);

} // namespace tepali
