/*
 * Shows the tables of the floor by area, with totals and a filter, and answers the id of the table
 * tapped. The model is the single source: a reset places tiles and sections anew, a change of rows
 * updates the tiles in place, and a change of totals touches only the stats. Tiles are kept by
 * table id and sections by area name, so those that still apply are reused. The opening coroutine
 * builds model and sheet together and waits for the id with which the sheet is popped.
 */
#include "apps/tepali_pos/sale/tables/tables_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/sale/parts/discard.h"
#include "apps/tepali_pos/sale/parts/sheet_parts.h"
#include "apps/tepali_pos/sale/tables/floor_area_section.h"
#include "apps/tepali_pos/sale/tables/table_tile.h"
#include "apps/tepali_pos/sale/tables/tables_stats_row.h"
#include "tepali_ui/widgets/pos_segmented.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/page_scroll.h"

namespace tepali {

namespace {

/// The sheet's measures on a centred dialog and on a bottom sheet.
struct SheetForm {
    int side;
    int gap;
    int minimumTile;
    int minimumHeight;
};

constexpr SheetForm kDialogForm{20, 12, 176, 128};
constexpr SheetForm kBottomForm{14, 10, 150, 118};

QWidget* filled(QWidget* widget, QRgb color) {
    // A plain widget does not paint its palette's window colour unless this is on.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(color));
    widget->setPalette(palette);
    return widget;
}

QVariant filterValue(TablesSheet::Filter filter) {
    // The filter travels through the segmented bar as an int, and the handler of its `changed`
    // signal casts it back. Both ends have to keep to that type.
    return QVariant::fromValue(static_cast<int>(filter));
}

PosSegment filterSegment(TablesSheet::Filter filter, const char* label, const char* key) {
    return {filterValue(filter), QString::fromUtf8(label), QString::fromUtf8(key)};
}

} // namespace

QString TablesSheet::areaSummary(qsizetype busy, qsizetype total) {
    // Only exactly one busy table takes the singular: "1 de 8 ocupada", but "0 de 8 ocupadas" and
    // "3 de 8 ocupadas".
    return QString::number(busy) + QStringLiteral(" de ") + QString::number(total) + u' ' +
           (busy == 1 ? QStringLiteral("ocupada") : QStringLiteral("ocupadas"));
}

TablesSheet::TablesSheet(FloorTablesModel& tables, AdaptiveSheet* sheet)
    : m_tables(tables)
    , m_sheet(sheet)
    , m_header(new QVBoxLayout)
    , m_stats(new TablesStatsRow(sheet->wide() ? kDialogForm.side : kBottomForm.side))
    , m_filterBar(new PosSegmented({filterSegment(Filter::all, "Todas", "filtro-todas"),
                                    filterSegment(Filter::busy, "Ocupadas", "filtro-ocupadas"),
                                    filterSegment(Filter::free, "Libres", "filtro-libres")},
                                   filterValue(tables.filter()), !sheet->wide()))
    , m_scroll(new QScrollArea)
    , m_body(new QWidget)
    , m_areasColumn(new QVBoxLayout(m_body))
    , m_none(label({}, TextRole::lineStrong, Tone::muted, QStringLiteral("sin-mesas"),
                   {.wrap = true, .alignment = Qt::AlignCenter})) {
    setObjectName(QStringLiteral("hoja-mesas"));
    const bool wide = m_sheet->wide();
    const SheetForm form = wide ? kDialogForm : kBottomForm;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = filled(new QWidget, TepaliColors::kSurface);
    // Besides placing the header, this gives m_header a parent widget, which sizeHint() relies on.
    header->setLayout(m_header);
    m_header->setContentsMargins(0, 0, 0, Space::m);
    m_header->setSpacing(Space::s);
    m_header->addWidget(sheetTitle(QStringLiteral("Mesas"), std::nullopt, wide));
    m_header->addWidget(m_stats);
    m_filterBar->setObjectName(QStringLiteral("filtro-mesas"));
    auto* filterRow = new QHBoxLayout;
    filterRow->setContentsMargins(form.side, Space::xs, form.side, 0);
    // In a dialog the bar keeps its natural width and the stretch fills the rest; on a bottom
    // sheet it takes the full row.
    filterRow->addWidget(m_filterBar, wide ? 0 : 1);
    if (wide) {
        filterRow->addStretch(1);
    }
    m_header->addLayout(filterRow);
    column->addWidget(header);
    connect(m_filterBar, &PosSegmented::changed, this,
            [this](const QVariant& value) { setFilter(static_cast<Filter>(value.toInt())); });

    auto* holder = filled(new QWidget, TepaliColors::kPage);
    auto* bodyColumn = new QVBoxLayout(holder);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    bodyColumn->addWidget(m_body);
    m_areasColumn->setContentsMargins(form.side, Space::l, form.side, Space::l + Space::xs);
    m_areasColumn->setSpacing(0);
    m_none->setContentsMargins(0, Space::xxl, 0, Space::xxl);
    // The empty text and the stretch stay last in this column. placeTiles() inserts the sections
    // by index from 0, which puts them ahead of both.
    m_areasColumn->addWidget(m_none);
    m_areasColumn->addStretch(1);
    m_scroll->setObjectName(QStringLiteral("lista-mesas"));
    setPageScroll(m_scroll);
    m_scroll->setWidget(holder);
    filled(m_scroll->viewport(), TepaliColors::kPage);
    column->addWidget(m_scroll, 1);

    // The tiles come first, because showAreas() looks up the sections that placeTiles() creates.
    placeTiles();
    showAreas();
    showTotals();
    connect(&m_tables, &QAbstractItemModel::modelReset, this, [this] {
        placeTiles();
        showAreas();
    });
    // Changed rows keep their tiles, so this path does not touch the placing. A table that comes,
    // goes or moves to another area has to arrive as a reset.
    connect(&m_tables, &QAbstractItemModel::dataChanged, this, &TablesSheet::showRows);
    connect(&m_tables, &FloorTablesModel::totalsChanged, this, &TablesSheet::showTotals);
}

QSize TablesSheet::sizeHint() const {
    constexpr int kWidth = 960;
    const int header = m_header->parentWidget()->sizeHint().height();
    // The tiles wrap, so the height of the body only makes sense at a given width; it is measured
    // at the same 960 that the hint returns.
    const int body =
        m_body->hasHeightForWidth() ? m_body->heightForWidth(kWidth) : m_body->sizeHint().height();
    return {kWidth, header + body};
}

void TablesSheet::setFilter(Filter filter) {
    // The bar is set as well as the model, so the two agree even when the filter is changed by
    // code and not by a tap.
    m_filterBar->setSelected(filterValue(filter));
    m_tables.setFilter(filter);
}

void TablesSheet::placeTiles() {
    const bool wide = m_sheet->wide();
    const SheetForm form = wide ? kDialogForm : kBottomForm;
    QHash<QString, TableTile*> tiles;
    QStringList areaNames;
    QHash<QString, QList<TableTile*>> tilesByArea;
    for (int i = 0; i < m_tables.rowCount(); ++i) {
        const FloorTableRow& row = m_tables.rowAt(i);
        // Taking the tile out of the old map does two jobs: a known table keeps its widget, and
        // whatever remains in m_tiles after the loop has no row any more.
        TableTile* tile = m_tiles.take(row.table.id);
        if (tile == nullptr) {
            tile = new TableTile(row.table, row.facts, row.here, wide, m_body);
            // Connected only when the tile is made, so a reused one does not pop the sheet twice.
            // The id is what openTablesSheet() finally answers.
            connect(tile, &TableTile::tableChosen, m_sheet,
                    [sheet = m_sheet](const PosTable& chosen) { sheet->pop(QVariant(chosen.id)); });
        } else {
            tile->setTable(row.table, row.facts, row.here);
        }
        // Rows hidden by the filter have tiles too; filtering only changes their visibility.
        tile->setVisible(row.shown);
        tiles.insert(row.table.id, tile);
        // Relies on the rows of an area being next to each other: rows in A, A, B give the names
        // A, B. The sections follow this order.
        if (areaNames.isEmpty() || areaNames.last() != row.area) {
            areaNames.append(row.area);
        }
        tilesByArea[row.area].append(tile);
    }
    // The old sections let go of their tiles before anything is discarded or handed out again, as
    // a tile may now belong to another area.
    for (FloorAreaSection* section : std::as_const(m_areas)) {
        section->setTiles({});
    }
    for (TableTile* gone : std::as_const(m_tiles)) {
        discardLater(gone);
    }
    QHash<QString, FloorAreaSection*> areas;
    for (qsizetype i = 0; i < areaNames.size(); ++i) {
        const QString& name = areaNames.at(i);
        FloorAreaSection* section = m_areas.take(name);
        if (section == nullptr) {
            section = new FloorAreaSection(name, form.gap, form.minimumTile, form.minimumHeight, m_body);
        }
        section->setTiles(tilesByArea.value(name));
        // A reused section may sit at an old position, so it is taken out and put back at its
        // index. For a new one the removal does nothing.
        m_areasColumn->removeWidget(section);
        m_areasColumn->insertWidget(static_cast<int>(i), section);
        areas.insert(name, section);
    }
    // As with the tiles, the sections still in the old map are those whose area has gone.
    for (FloorAreaSection* gone : std::as_const(m_areas)) {
        discardLater(gone);
    }
    m_tiles = tiles;
    m_areas = areas;
}

void TablesSheet::showRows(const QModelIndex& first, const QModelIndex& last) {
    for (int i = first.row(); i <= last.row(); ++i) {
        const FloorTableRow& row = m_tables.rowAt(i);
        // The lookup gives null for an unknown id and is not checked, so each changed row must
        // already have been placed by placeTiles().
        TableTile* tile = m_tiles.value(row.table.id);
        tile->setTable(row.table, row.facts, row.here);
        tile->setVisible(row.shown);
    }
    showAreas();
}

void TablesSheet::showAreas() {
    const QList<FloorArea> areas = m_tables.areas();
    bool first = true;
    for (const FloorArea& area : areas) {
        FloorAreaSection* section = m_areas.value(area.name);
        section->setVisible(area.shown > 0);
        if (area.shown > 0) {
            // `first` marks the first visible section, not the first area: if A has no shown
            // tables and B has two, B gets it. The first argument is true only when the floor has
            // more than one area, hidden ones counted.
            section->setHeading(areas.size() > 1, area.busy, area.total, first);
            first = false;
        }
    }
    const std::optional<QString> empty = m_tables.emptyText();
    m_none->setText(empty.value_or(QString()));
    m_none->setVisible(empty.has_value());
    // rowCount() includes the rows the filter hides, so the bar vanishes only when there are no
    // tables at all. Otherwise a filter without matches would take away the means to undo it.
    m_filterBar->setVisible(m_tables.rowCount() > 0);
}

void TablesSheet::showTotals() {
    m_stats->setTotals(m_tables.busyCount(), m_tables.freeCount(), m_tables.openAmount().format());
}

QCoro::Task<std::optional<QString>> openTablesSheet(QWidget* context, PosData& data, QStringList tableIds) {
    AdaptiveSheetOptions options;
    options.sheetColor = QColor::fromRgba(TepaliColors::kSurface);
    // `data` is held by reference and must outlive the sheet, while the ids are copied into the
    // builder.
    std::function<QWidget*(AdaptiveSheet*)> builder = [&data, tableIds](AdaptiveSheet* sheet) {
        auto* tables = new FloorTablesModel(data, tableIds);
        auto* shown = new TablesSheet(*tables, sheet);
        // The sheet needs the model in its constructor, so the model can be given its parent only
        // afterwards. From then on it is deleted along with the sheet.
        tables->setParent(shown);
        return shown;
    };
    auto shown = showAdaptiveSheet<QString>(context, builder, options);
    co_return co_await std::move(shown);
}

} // namespace tepali
