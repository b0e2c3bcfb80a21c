#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include "tepali_core/base/json.h"
#include "tepali_data/outbox/outbox_repository.h"

namespace tepali {

/// One operation row received from the backend.
struct PulledRow {
    QString entity;
    /// As the backend returned it, in its key order.
    Json row;
};

/// What the outbox held when a pull began: rows written here since then count as local changes for the
/// rest of that pull, even once they have been sent.
struct PullGuard {
    /// The rows of the operations not yet accepted by the server.
    QSet<OutboxRowKey> pendingKeys;
    /// The highest row number of the outbox; 0 when it was empty.
    qint64 highWater = 0;
};

/// A pulled row that would not read as the domain value of its entity, so it was not stored. Carries
/// no payload: the row may hold customer data.
struct RefusedPulledRow {
    QString entity;
    QString id;
    /// Why it does not read, as the reader said it.
    QString message;

    bool operator==(const RefusedPulledRow&) const = default;
};

/// The outcome of applying one page of pulled rows.
struct PulledRowsApplied {
    /// Records stored plus kitchen orders merged.
    qint64 applied = 0;
    /// The ids of the kitchen orders merged: the model compares only these with the orders it knows.
    QSet<QString> kitchenOrderIds;
    /// Rows left out because they do not read; not counted in `applied`.
    QList<RefusedPulledRow> refused;
};

} // namespace tepali
