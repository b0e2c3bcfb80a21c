/*
 * Keeps one row per table, sorted by area, and rebuilds them whenever the business, the tickets or
 * the kitchen report a change. `refresh` compares the new rows with the old ones: the same plan
 * updates single rows, another plan resets the model. The filter does not remove rows; it sets
 * their `shown` flag, so the counts stay independent of it.
 */
#include "apps/tepali_pos/sale/tables/floor_tables_model.h"

#include <algorithm>
#include <utility>

#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/sale/tables/table_areas.h"

namespace tepali {

FloorTablesModel::FloorTablesModel(PosData& data, QStringList here, QObject* parent)
    : QAbstractListModel(parent)
    , m_data(data)
    , m_here(std::move(here)) {
    refresh();
    connect(&m_data.business(), &PosBusiness::changed, this, &FloorTablesModel::refresh);
    connect(&m_data.tickets(), &PosTickets::changed, this, &FloorTablesModel::refresh);
    connect(&m_data.kitchen(), &PosKitchen::changed, this, &FloorTablesModel::refresh);
}

int FloorTablesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant FloorTablesModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const FloorTableRow& row = rowAt(index.row());
    switch (role) {
    case keyRole:
        return row.key();
    case Qt::DisplayRole:
        return row.table.name;
    default:
        return {};
    }
}

bool FloorTablesModel::passes(bool busy) const {
    // Apart from `all`, a table passes when "the filter is busy" equals "the table is busy": under
    // `free`, a free table gives false == false and passes, a busy one false == true and does not.
    return m_filter == Filter::all || (m_filter == Filter::busy) == busy;
}

void FloorTablesModel::setFilter(Filter filter) {
    m_filter = filter;
    for (int row = 0; row < m_rows.size(); ++row) {
        const bool shown = passes(m_rows.at(row).busy());
        // Rows whose visibility stays the same are skipped, so views are told just of those that
        // appear or hide.
        if (m_rows.at(row).shown != shown) {
            m_rows[row].shown = shown;
            Q_EMIT dataChanged(index(row), index(row));
        }
    }
}

void FloorTablesModel::refresh() {
    const PosTickets& tickets = m_data.tickets();
    QList<FloorTableRow> rows;
    for (const TableArea& area : tablesByArea(m_data.tables())) {
        for (const PosTable& table : area.tables) {
            std::optional<BusyTableFacts> facts = busyTableFacts(m_data, tickets.openTicketsAt(table.id));
            // Uses the current filter, so a table that becomes busy under `free` hides with this
            // same refresh.
            const bool shown = passes(facts.has_value());
            rows.append({.table = table,
                         .area = area.name,
                         .facts = std::move(facts),
                         .here = m_here.contains(table.id),
                         .shown = shown});
        }
    }
    // The plan is the sequence of table ids and areas. A renamed table keeps its row and is
    // reported as changed data; an added, removed or moved one forces a reset.
    const bool samePlan = std::equal(rows.begin(), rows.end(), m_rows.begin(), m_rows.end(),
                                     [](const FloorTableRow& a, const FloorTableRow& b) {
                                         return a.table.id == b.table.id && a.area == b.area;
                                     });
    if (samePlan) {
        for (int row = 0; row < rows.size(); ++row) {
            if (!(m_rows.at(row) == rows.at(row))) {
                m_rows[row] = rows.at(row);
                Q_EMIT dataChanged(index(row), index(row));
            }
        }
    } else {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }

    const qsizetype busy =
        std::count_if(m_rows.begin(), m_rows.end(), [](const FloorTableRow& row) { return row.busy(); });
    Money amount;
    // Summed over the open tickets, not over the rows: a ticket without a table counts, and one
    // that spans two tables is not counted twice.
    for (const Ticket& ticket : tickets.openTickets()) {
        amount = amount + ticket.total();
    }
    // A new plan is reported even with equal figures, because the free count follows from the
    // number of rows: going from 4 to 6 tables with 1 busy raises it from 3 to 5.
    if (busy != m_busy || amount != m_amount || !samePlan) {
        m_busy = busy;
        m_amount = amount;
        Q_EMIT totalsChanged();
    }
}

QList<FloorArea> FloorTablesModel::areas() const {
    QList<FloorArea> areas;
    for (const FloorTableRow& row : m_rows) {
        // A new area starts where the name changes. This works because `refresh` adds the tables
        // of an area one after another.
        if (areas.isEmpty() || areas.last().name != row.area) {
            areas.append({.name = row.area});
        }
        FloorArea& area = areas.last();
        area.total += 1;
        area.busy += row.busy() ? 1 : 0;
        area.shown += row.shown ? 1 : 0;
    }
    return areas;
}

std::optional<QString> FloorTablesModel::emptyText() const {
    if (m_rows.isEmpty()) {
        return QStringLiteral("Este negocio aún no tiene mesas configuradas.");
    }
    if (std::any_of(m_rows.begin(), m_rows.end(), [](const FloorTableRow& row) { return row.shown; })) {
        return std::nullopt;
    }
    // With tables present and none shown, the filter cannot be `all`, so the two texts cover what
    // remains.
    return m_filter == Filter::free ? QStringLiteral("No hay mesas libres")
                                    : QStringLiteral("No hay mesas ocupadas");
}

} // namespace tepali
