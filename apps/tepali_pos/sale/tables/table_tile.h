#pragma once

#include <optional>

#include <QString>

#include "apps/tepali_pos/data/business/pos_table.h"
#include "apps/tepali_pos/sale/tables/table_tile_frame.h"
#include "apps/tepali_pos/sale/tables/busy_table_facts.h"

namespace tepali {

class ElidedLabel;

/// The tables sheet's tile of `table` (key "mesa-<id>"): free, or busy with `facts`. `here`: the
/// table belongs to the ticket under edit; `wide`: the sheet is a centred dialog. A tap chooses the
/// table.
class TableTile : public TableTileFrame {
    Q_OBJECT
public:
    TableTile(PosTable table, std::optional<BusyTableFacts> facts, bool here, bool wide,
              QWidget* parent = nullptr);

    const PosTable& table() const { return m_table; }
    const std::optional<BusyTableFacts>& facts() const { return m_facts; }
    /// Shows `table` free or busy with `facts`, of the ticket under edit when `here`; the tile, its
    /// key and its focus stay.
    void setTable(PosTable table, std::optional<BusyTableFacts> facts, bool here);

Q_SIGNALS:
    void tableChosen(const tepali::PosTable& table);

private:
    /// Fills what the tile shows under its name.
    void fillFace();

    PosTable m_table;
    std::optional<BusyTableFacts> m_facts;
    bool m_wide;
    ElidedLabel* m_name;
};

} // namespace tepali
