/*
 * Answers from one table what a destination is called, how its controls are keyed and which icon
 * they carry. Lookups index the table by the enum's value, so a new destination needs its
 * enumerator and its row at matching positions, and an entry in allDestinations() for the bars to
 * show it.
 */
#include "tepali_ui/nav/destinations.h"

#include <array>

namespace tepali {

namespace {

struct DestinationRow {
    TepaliDestination destination;
    const char* name;
    const char* label;
    TepaliIcon icon;
};

// Rows follow the enumerators' order: shift has the value 3 and so reads the fourth row. Swapped
// rows would still compile, but give destinations each other's label, key and icon.
const std::array<DestinationRow, 5> kRows = {{
    {TepaliDestination::home, "home", "Ventas", TepaliIcon::storefront},
    {TepaliDestination::receipts, "receipts", "Recibos", TepaliIcon::receipt},
    {TepaliDestination::items, "items", "Artículos", TepaliIcon::restaurantMenu},
    {TepaliDestination::shift, "shift", "Turno", TepaliIcon::pointOfSale},
    {TepaliDestination::settings, "settings", "Config.", TepaliIcon::settings},
}};

const DestinationRow& rowOf(TepaliDestination destination) {
    return kRows[static_cast<int>(destination)];
}

} // namespace

const QList<TepaliDestination>& allDestinations() {
    static const QList<TepaliDestination> all = {TepaliDestination::home, TepaliDestination::receipts,
                                                 TepaliDestination::items, TepaliDestination::shift,
                                                 TepaliDestination::settings};
    return all;
}

QString label(TepaliDestination destination) {
    // The labels hold letters outside ASCII ("Artículos"), hence UTF-8 here; the names used by
    // navKey are plain ASCII.
    return QString::fromUtf8(rowOf(destination).label);
}

QString navKey(TepaliDestination destination) {
    return QStringLiteral("nav-") + QString::fromLatin1(rowOf(destination).name);
}

TepaliIcon destinationIcon(TepaliDestination destination) {
    return rowOf(destination).icon;
}

} // namespace tepali
