#pragma once

#include <optional>

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>

#include "apps/tepali_pos/data/business/pos_table.h"
#include "apps/tepali_pos/sale/tables/busy_table_facts.h"
#include "tepali_core/base/money.h"
#include "tepali_ui/lists/item_key_role.h"

namespace tepali {

class PosData;

/// A table of the floor plan as its tile shows it.
struct FloorTableRow {
    PosTable table;
    /// The dining area it is shown under: its own, or "Mesas".
    QString area;
    /// What its open tickets tell, read at the time of the last change; none for a free table.
    std::optional<BusyTableFacts> facts;
    /// A table of the ticket under edit ("Aquí").
    bool here = false;
    /// Whether the filter lets it show.
    bool shown = true;

    /// "mesa-" and the table's id.
    QString key() const { return QStringLiteral("mesa-") + table.id; }
    bool busy() const { return facts.has_value(); }
    bool operator==(const FloorTableRow&) const = default;
};

/// A dining area of the floor plan: its tables counted whatever the filter, and those it shows.
struct FloorArea {
    QString name;
    qsizetype busy = 0;
    qsizetype total = 0;
    qsizetype shown = 0;

    bool operator==(const FloorArea&) const = default;
};

/// The floor plan's tables, grouped by dining area in floor-plan order, with what each tile shows.
/// It follows what the back end answers (the tables, the names), the tickets and the kitchen, and
/// tells only the rows whose facts changed, ages read at the moment of the change; a floor plan with
/// other tables resets it.
class FloorTablesModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Filter { all, busy, free };

    enum Role {
        /// "mesa-" and the table's id.
        keyRole = kItemKeyRole,
    };

    /// `data` outlives the model; `here`: the tables of the ticket under edit.
    FloorTablesModel(PosData& data, QStringList here, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    /// The table's name for `Qt::DisplayRole`, and its key.
    QVariant data(const QModelIndex& index, int role) const override;

    const FloorTableRow& rowAt(int row) const { return m_rows.at(row); }

    Filter filter() const { return m_filter; }
    /// Shows the busy or the free tables only, or all; tells the rows that appear or hide.
    void setFilter(Filter filter);

    qsizetype busyCount() const { return m_busy; }
    qsizetype freeCount() const { return m_rows.size() - m_busy; }
    /// What the open tickets add up to, tables or not.
    Money openAmount() const { return m_amount; }

    /// The areas in floor-plan order.
    QList<FloorArea> areas() const;
    /// What the sheet says when it shows no table: no tables at all, or none the filter lets
    /// through; none while a table shows.
    std::optional<QString> emptyText() const;

    /// Reads the tables, tickets, kitchen and time again.
    void refresh();

Q_SIGNALS:
    /// The busy or free counts or the open amount changed.
    void totalsChanged();

private:
    bool passes(bool busy) const;

    PosData& m_data;
    QStringList m_here;
    Filter m_filter = Filter::all;
    QList<FloorTableRow> m_rows;
    qsizetype m_busy = 0;
    Money m_amount;
};

} // namespace tepali
