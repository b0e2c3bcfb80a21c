#pragma once

#include <optional>

#include <QString>

#include "apps/tepali_pos/data/tickets/pos_table.h"
#include "apps/tepali_pos/sale/tables/table_tile_frame.h"
#include "apps/tepali_pos/sale/tables/busy_table_facts.h"

namespace tepali {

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

Q_SIGNALS:
    void tableChosen(const tepali::PosTable& table);

private:
    PosTable m_table;
    std::optional<BusyTableFacts> m_facts;
};

} // namespace tepali
