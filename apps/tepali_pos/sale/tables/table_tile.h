#pragma once

#include <QString>

#include "apps/tepali_pos/data/tickets/pos_table.h"

namespace tepali {

class PosData;
class TableTileFrame;

/// The tables sheet's tile of `table` (key "mesa-<id>"), free or busy by its open tickets. `here`:
/// the table belongs to the ticket under edit; `wide`: the sheet is a centred dialog.
TableTileFrame* tableSheetTile(const PosData& data, const PosTable& table, bool here, bool wide);

} // namespace tepali
