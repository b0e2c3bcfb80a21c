#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "apps/tepali_pos/data/pos_table.h"
#include "tepali_core/base/money.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {

class PosData;
class TableTileFrame;

/// What a busy table shows of its open tickets.
struct BusyTableFacts {
    /// "Revisar", "Listo", "En cocina", or none.
    std::optional<QString> status;
    Money amount;
    qsizetype ticketCount = 0;
    /// The first ticket's time text and whether it has been open too long; none without an opening
    /// time.
    std::optional<QString> openTime;
    bool openTooLong = false;
    /// The first ticket's other device, or else its opener; none when neither is known.
    std::optional<QString> who;
    /// Whether `who` names a device rather than a worker.
    bool whoIsDevice = false;
};

/// The facts of a table holding `tickets` (at least one), read from `data` at its clock's time.
BusyTableFacts busyTableFacts(const PosData& data, const QList<Ticket>& tickets);

/// The tables sheet's tile of `table` (key "mesa-<id>"), free or busy by its open tickets. `here`:
/// the table belongs to the ticket under edit; `wide`: the sheet is a centred dialog.
TableTileFrame* tableSheetTile(const PosData& data, const PosTable& table, bool here, bool wide);

} // namespace tepali
