#pragma once

#include <optional>

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/sale/tables/floor_tables_model.h"

class QLabel;
class QModelIndex;
class QScrollArea;
class QVBoxLayout;

namespace tepali {

class AdaptiveSheet;
class FloorAreaSection;
class PosData;
class PosSegmented;
class TableTile;
class TablesStatsRow;

/// The floor plan as the worker serves it ("Mesas"): how many tables are busy and free, what the open
/// tickets add up to, a filter of busy or free tables ("filtro-mesas") and one tile per table
/// ("mesa-<id>") grouped by dining area. It shows `FloorTablesModel`: a change updates the tiles it
/// touched and the filter hides tiles, so scroll and focus stay. A tap on a tile closes the sheet
/// with the table's id.
class TablesSheet : public QWidget {
    Q_OBJECT
public:
    using Filter = FloorTablesModel::Filter;

    /// `tables` outlives the sheet.
    TablesSheet(FloorTablesModel& tables, AdaptiveSheet* sheet);

    Filter filter() const { return m_tables.filter(); }
    void setFilter(Filter filter);

    /// "2 de 4 ocupadas": the busy tables of an area over all its tables.
    static QString areaSummary(qsizetype busy, qsizetype total);

    /// As tall as its tiles: the sheet then takes the room it may.
    QSize sizeHint() const override;

private:
    /// One tile per table, in the model's areas and order: kept where the table stays.
    void placeTiles();
    void showRows(const QModelIndex& first, const QModelIndex& last);
    /// The areas' headings, which areas show, and what the sheet says when no tile shows.
    void showAreas();
    void showTotals();

    FloorTablesModel& m_tables;
    AdaptiveSheet* m_sheet;
    QVBoxLayout* m_header;
    TablesStatsRow* m_stats;
    PosSegmented* m_filterBar;
    QScrollArea* m_scroll;
    QWidget* m_body;
    QVBoxLayout* m_areasColumn;
    QLabel* m_none;
    /// By table id.
    QHash<QString, TableTile*> m_tiles;
    /// By area name.
    QHash<QString, FloorAreaSection*> m_areas;
};

/// Opens the tables sheet on a white surface and answers the tapped table's id, or none when it was
/// closed without a tap. `tableIds`: the tables of the ticket under edit.
QCoro::Task<std::optional<QString>> openTablesSheet(QWidget* context, PosData& data,
                                                    QStringList tableIds); // views: the floor model reads it

} // namespace tepali
