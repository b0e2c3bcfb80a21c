/*
 * Groups tables in one pass, looking each area up by name among those already found, so both areas
 * and their tables keep the order of the input.
 */
#include "apps/tepali_pos/sale/tables/table_areas.h"

#include <algorithm>

namespace tepali {

QList<TableArea> tablesByArea(const QList<PosTable>& tables) {
    QList<TableArea> areas;
    for (const PosTable& table : tables) {
        // A table whose area is itself called "Mesas" shares the group of those without one.
        const QString name = table.areaName.value_or(QStringLiteral("Mesas"));
        auto area =
            std::find_if(areas.begin(), areas.end(), [&name](const TableArea& a) { return a.name == name; });
        if (area == areas.end()) {
            areas.append(TableArea{name, {table}});
        } else {
            area->tables.append(table);
        }
    }
    return areas;
}

} // namespace tepali
