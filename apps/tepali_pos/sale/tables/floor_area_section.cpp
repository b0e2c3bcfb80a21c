#include "apps/tepali_pos/sale/tables/floor_area_section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "apps/tepali_pos/sale/parts/sale_text.h"
#include "apps/tepali_pos/sale/parts/tile_grid.h"
#include "apps/tepali_pos/sale/tables/table_tile.h"
#include "apps/tepali_pos/sale/tables/tables_sheet.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

namespace {

/// Between one area's tiles and the next area's name.
constexpr int kAreaGap = 18;

} // namespace

FloorAreaSection::FloorAreaSection(const QString& name, int gap, int minimumTile, int minimumHeight,
                                   QWidget* parent)
    : QWidget(parent)
    , m_heading(new QWidget)
    , m_summary(new QLabel) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* title = new QHBoxLayout(m_heading);
    title->setContentsMargins(0, 0, 0, 0);
    title->setSpacing(8);
    auto* nameLabel = new QLabel(name);
    nameLabel->setObjectName(QStringLiteral("area-") + name);
    TepaliTheme::setTextStyle(nameLabel, {saleFont(16, QFont::ExtraBold), tone(TepaliColors::kInk)});
    title->addWidget(nameLabel);
    m_summary->setObjectName(QStringLiteral("resumen-area-") + name);
    TepaliTheme::setTextStyle(m_summary, {saleFont(13, QFont::DemiBold), tone(TepaliColors::kMuted)});
    title->addWidget(m_summary);
    title->addStretch(1);
    column->addWidget(m_heading);
    auto* tiles = new QWidget;
    m_rows = new TileRowsLayout(gap, minimumTile, minimumHeight, tiles);
    column->addWidget(tiles);
}

void FloorAreaSection::setTiles(const QList<TableTile*>& tiles) {
    QList<QWidget*> laidOut;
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
    layout()->setContentsMargins(0, first ? 0 : kAreaGap, 0, 0);
}

} // namespace tepali
