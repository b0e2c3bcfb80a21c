#pragma once

#include <QList>
#include <QString>

#include "apps/tepali_pos/data/business/pos_table.h"

namespace tepali {

/// The tables of one dining area, in floor-plan order.
struct TableArea {
    QString name;
    QList<PosTable> tables;
};

/// The tables grouped by area, areas in the order of their first table; a table without an area
/// goes under "Mesas".
QList<TableArea> tablesByArea(const QList<PosTable>& tables);

} // namespace tepali
