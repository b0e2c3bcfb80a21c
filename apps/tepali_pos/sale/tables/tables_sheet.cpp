#include "apps/tepali_pos/sale/tables/tables_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/common/flow_layout.h"
#include "apps/tepali_pos/sale/parts/discard.h"
#include "apps/tepali_pos/sale/parts/sale_text.h"
#include "apps/tepali_pos/sale/parts/sheet_parts.h"
#include "apps/tepali_pos/sale/tables/table_areas.h"
#include "apps/tepali_pos/sale/tables/table_tile.h"
#include "apps/tepali_pos/sale/parts/tile_grid.h"
#include "tepali_ui/widgets/pos_dot.h"
#include "tepali_ui/widgets/pos_segmented.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"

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

/// A count of the header: the value extra bold, the label grey, an optional dot in front.
QWidget* tableStat(const QString& key, const QString& value, const QString& label,
                   std::optional<QColor> dot) {
    auto* box = new QWidget;
    box->setObjectName(key);
    box->setAccessibleName(value + u' ' + label);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    if (dot) {
        row->addWidget(new PosDot(*dot, 10), 0, Qt::AlignVCenter);
    }
    auto* valueLabel = new QLabel(value);
    TepaliTheme::setTextStyle(valueLabel, {saleFont(18, QFont::ExtraBold), tone(TepaliColors::kInk)});
    row->addWidget(valueLabel);
    auto* labelLabel = new QLabel(label);
    TepaliTheme::setTextStyle(labelLabel, {saleFont(14, QFont::DemiBold), tone(TepaliColors::kMuted)});
    row->addWidget(labelLabel);
    return box;
}

QWidget* filled(QWidget* widget, QRgb color) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, tone(color));
    widget->setPalette(palette);
    return widget;
}

QVariant filterValue(TablesSheet::Filter filter) {
    return QVariant::fromValue(static_cast<int>(filter));
}

PosSegment filterSegment(TablesSheet::Filter filter, const char* label, const char* key) {
    return {filterValue(filter), QString::fromUtf8(label), QString::fromUtf8(key)};
}

} // namespace

QString TablesSheet::areaSummary(qsizetype busy, qsizetype total) {
    return QString::number(busy) + QStringLiteral(" de ") + QString::number(total) + u' ' +
           (busy == 1 ? QStringLiteral("ocupada") : QStringLiteral("ocupadas"));
}

TablesSheet::TablesSheet(PosData& model, QStringList tableIds, AdaptiveSheet* sheet)
    : m_data(model)
    , m_tableIds(std::move(tableIds))
    , m_sheet(sheet)
    , m_header(new QVBoxLayout)
    , m_filterBar(new PosSegmented({filterSegment(Filter::all, "Todas", "filtro-todas"),
                                    filterSegment(Filter::busy, "Ocupadas", "filtro-ocupadas"),
                                    filterSegment(Filter::free, "Libres", "filtro-libres")},
                                   filterValue(Filter::all), !sheet->wide()))
    , m_scroll(new QScrollArea)
    , m_bodyColumn(nullptr) {
    setObjectName(QStringLiteral("hoja-mesas"));
    const bool wide = m_sheet->wide();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = filled(new QWidget, TepaliColors::kSurface);
    header->setLayout(m_header);
    m_header->setContentsMargins(0, 0, 0, 12);
    m_header->setSpacing(8);
    m_header->addWidget(sheetTitle(QStringLiteral("Mesas"), std::nullopt, wide));
    m_filterBar->setObjectName(QStringLiteral("filtro-mesas"));
    auto* filterRow = new QHBoxLayout;
    const int side = wide ? kDialogForm.side : kBottomForm.side;
    filterRow->setContentsMargins(side, 4, side, 0);
    filterRow->addWidget(m_filterBar, wide ? 0 : 1);
    if (wide) {
        filterRow->addStretch(1);
    }
    m_header->addLayout(filterRow);
    column->addWidget(header);
    connect(m_filterBar, &PosSegmented::changed, this,
            [this](const QVariant& value) { setFilter(static_cast<Filter>(value.toInt())); });

    auto* holder = filled(new QWidget, TepaliColors::kPage);
    m_bodyColumn = new QVBoxLayout(holder);
    m_bodyColumn->setContentsMargins(0, 0, 0, 0);
    m_bodyColumn->setSpacing(0);
    m_scroll->setObjectName(QStringLiteral("lista-mesas"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(holder);
    filled(m_scroll->viewport(), TepaliColors::kPage);
    column->addWidget(m_scroll, 1);

    connect(&m_data, &PosData::backendChanged, this, &TablesSheet::redraw);
    connect(&m_data.tickets(), &PosTickets::changed, this, &TablesSheet::redraw);
    connect(&m_data.kitchen(), &PosKitchen::changed, this, &TablesSheet::redraw);
    redraw();
}

QSize TablesSheet::sizeHint() const {
    constexpr int kWidth = 960;
    const int header = m_header->parentWidget()->sizeHint().height();
    const int body =
        m_body->hasHeightForWidth() ? m_body->heightForWidth(kWidth) : m_body->sizeHint().height();
    return {kWidth, header + body};
}

void TablesSheet::setFilter(Filter filter) {
    m_filter = filter;
    m_filterBar->setSelected(filterValue(filter));
    redraw();
}

void TablesSheet::redraw() {
    const QList<PosTable> tables = m_data.tables();
    QStringList busyIds;
    for (const PosTable& table : tables) {
        if (!m_data.tickets().openTicketsAt(table.id).isEmpty()) {
            busyIds.append(table.id);
        }
    }
    Money amount;
    for (const Ticket& ticket : m_data.tickets().openTickets()) {
        amount = amount + ticket.total();
    }
    // The new parts are shown at once, not once the layout settles: else the scroll area meets a
    // short page for a moment and sends the worker back up on every change of the model.
    discardLater(m_stats);
    m_stats = statsRow(busyIds.size(), tables.size() - busyIds.size(), amount.format());
    m_header->insertWidget(1, m_stats);
    m_stats->show();
    m_filterBar->setVisible(!tables.isEmpty());

    discardLater(m_body);
    m_body = body(busyIds);
    m_bodyColumn->addWidget(m_body);
    m_body->show();
}

QWidget* TablesSheet::statsRow(qsizetype busy, qsizetype free, const QString& amount) const {
    auto* box = new QWidget;
    auto* margins = new QVBoxLayout(box);
    const int side = m_sheet->wide() ? kDialogForm.side : kBottomForm.side;
    margins->setContentsMargins(side, 0, side, 0);
    auto* row = new QWidget;
    margins->addWidget(row);
    auto* flow = new FlowLayout(18, row);
    flow->addWidget(tableStat(QStringLiteral("mesas-ocupadas"), QString::number(busy),
                              busy == 1 ? QStringLiteral("ocupada") : QStringLiteral("ocupadas"),
                              tone(TepaliColors::kBrandPurple)));
    flow->addWidget(tableStat(QStringLiteral("mesas-libres"), QString::number(free),
                              free == 1 ? QStringLiteral("libre") : QStringLiteral("libres"),
                              tone(TepaliColors::kSuccess)));
    flow->addWidget(
        tableStat(QStringLiteral("mesas-por-cobrar"), amount, QStringLiteral("por cobrar"), std::nullopt));
    return box;
}

QWidget* TablesSheet::body(const QStringList& busyIds) const {
    const bool wide = m_sheet->wide();
    const SheetForm form = wide ? kDialogForm : kBottomForm;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(form.side, 16, form.side, 20);
    column->setSpacing(0);
    const QList<PosTable> tables = m_data.tables();
    const QList<TableArea> areas = tablesByArea(tables);
    QList<TableArea> shown;
    for (const TableArea& area : areas) {
        TableArea kept{area.name, {}};
        for (const PosTable& table : area.tables) {
            const bool busy = busyIds.contains(table.id);
            if (m_filter == Filter::all || (m_filter == Filter::busy) == busy) {
                kept.tables.append(table);
            }
        }
        if (!kept.tables.isEmpty()) {
            shown.append(kept);
        }
    }
    if (shown.isEmpty()) {
        QString text = QStringLiteral("Este negocio aún no tiene mesas configuradas.");
        if (!tables.isEmpty()) {
            text = m_filter == Filter::free ? QStringLiteral("No hay mesas libres")
                                            : QStringLiteral("No hay mesas ocupadas");
        }
        auto* none = new QLabel(text);
        none->setObjectName(QStringLiteral("sin-mesas"));
        none->setAlignment(Qt::AlignCenter);
        none->setWordWrap(true);
        none->setContentsMargins(0, 32, 0, 32);
        TepaliTheme::setTextStyle(none, {saleFont(15, QFont::Bold), tone(TepaliColors::kMuted)});
        column->addWidget(none);
        column->addStretch(1);
        return content;
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const TableArea& area = shown[i];
        if (areas.size() > 1) {
            const auto whole = std::find_if(areas.begin(), areas.end(),
                                            [&area](const TableArea& a) { return a.name == area.name; });
            qsizetype busyInArea = 0;
            for (const PosTable& table : whole->tables) {
                busyInArea += busyIds.contains(table.id) ? 1 : 0;
            }
            column->addSpacing(i == 0 ? 0 : 18);
            auto* title = new QHBoxLayout;
            title->setSpacing(8);
            auto* name = new QLabel(area.name);
            name->setObjectName(QStringLiteral("area-") + area.name);
            TepaliTheme::setTextStyle(name, {saleFont(16, QFont::ExtraBold), tone(TepaliColors::kInk)});
            title->addWidget(name);
            auto* summary = new QLabel(areaSummary(busyInArea, whole->tables.size()));
            summary->setObjectName(QStringLiteral("resumen-area-") + area.name);
            TepaliTheme::setTextStyle(summary, {saleFont(13, QFont::DemiBold), tone(TepaliColors::kMuted)});
            title->addWidget(summary);
            title->addStretch(1);
            column->addLayout(title);
            column->addSpacing(10);
        }
        auto* tiles = new QWidget;
        auto* rows = new TileRowsLayout(form.gap, form.minimumTile, form.minimumHeight, tiles);
        for (const PosTable& table : area.tables) {
            auto* tile =
                new TableTile(table, busyTableFacts(m_data, m_data.tickets().openTicketsAt(table.id)),
                              m_tableIds.contains(table.id), wide);
            connect(tile, &TableTile::tableChosen, m_sheet,
                    [sheet = m_sheet](const PosTable& chosen) { sheet->pop(QVariant(chosen.id)); });
            rows->addWidget(tile);
        }
        column->addWidget(tiles);
    }
    column->addStretch(1);
    return content;
}

QCoro::Task<std::optional<QString>> openTablesSheet(QWidget* context, PosData& data, QStringList tableIds) {
    AdaptiveSheetOptions options;
    options.sheetColor = QColor(Qt::white);
    std::function<QWidget*(AdaptiveSheet*)> builder = [&data, tableIds](AdaptiveSheet* sheet) {
        return new TablesSheet(data, tableIds, sheet);
    };
    auto shown = showAdaptiveSheet<QString>(context, builder, options);
    co_return co_await std::move(shown);
}

} // namespace tepali
