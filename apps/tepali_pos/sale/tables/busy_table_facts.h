#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "tepali_core/base/money.h"

namespace tepali {

class PosData;
class Ticket;

/// What a busy table's tile shows of its open tickets.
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

    bool operator==(const BusyTableFacts&) const = default;
};

/// The facts of a table holding `tickets`, read from `data` at its clock's time; none for a free
/// table.
std::optional<BusyTableFacts> busyTableFacts(const PosData& data, const QList<Ticket>& tickets);

} // namespace tepali
