/*
 * Lays out one dining area: a heading row with the name and a count, above a grid of tiles. The
 * heading is built once and later shown, hidden or updated, while the tiles are handed in from
 * outside and can be exchanged.
 */
#include "apps/tepali_pos/sale/tables/floor_area_section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "apps/tepali_pos/sale/parts/tile_grid.h"
#include "apps/tepali_pos/sale/tables/table_tile.h"
#include "apps/tepali_pos/sale/tables/tables_sheet.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

namespace {

/// Between one area's tiles and the next area's name.
constexpr int kAreaGap = Space::l + Space::xxs;

} // namespace

FloorAreaSection::FloorAreaSection(const QString& name, int gap, int minimumTile, int minimumHeight,
                                   QWidget* parent)
    : QWidget(parent)
    , m_heading(new QWidget)
    , m_summary(label({}, TextRole::noteSemi, Tone::muted, QStringLiteral("resumen-area-") + name)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Space::s + Space::xxs);
    auto* title = new QHBoxLayout(m_heading);
    title->setContentsMargins(0, 0, 0, 0);
    title->setSpacing(Space::s);
    title->addWidget(label(name, TextRole::titleMediumHeavy, Tone::neutral, QStringLiteral("area-") + name));
    title->addWidget(m_summary);
    title->addStretch(1);
    column->addWidget(m_heading);
    auto* tiles = new QWidget;
    m_rows = new TileRowsLayout(gap, minimumTile, minimumHeight, tiles);
    column->addWidget(tiles);
}

void FloorAreaSection::setTiles(const QList<TableTile*>& tiles) {
    QList<QWidget*> laidOut;
    // The widgets are collected before any is removed, because removing one shifts the indices of
    // those after it. Removal takes them out of the layout without deleting them, so the caller
    // can hand the same tiles in again.
    for (int i = 0; i < m_rows->count(); ++i) {
        laidOut.append(m_rows->itemAt(i)->widget());
    }
    for (QWidget* tile : laidOut) {
        m_rows->removeWidget(tile);
    }
    for (TableTile* tile : tiles) {
        m_rows->addWidget(tile);
    }
}

void FloorAreaSection::setHeading(bool headed, qsizetype busy, qsizetype total, bool first) {
    m_heading->setVisible(headed);
    m_summary->setText(TablesSheet::areaSummary(busy, total));
    // The gap is the column's top margin, so it depends on `first` alone and stays even when the
    // heading is hidden.
    layout()->setContentsMargins(0, first ? 0 : kAreaGap, 0, 0);
}

} // namespace tepali
