#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/clock.h"
#include "tepali_core/base/json.h"
#include "tepali_data/database/outbox_ops_table.h"

namespace tepali {

class TepaliLocalDatabase;
class Transaction;

/// The carried row of an operation: its backend table and the "id" in its payload.
struct OutboxRowKey {
    QString entity;
    QString rowId;

    bool operator==(const OutboxRowKey&) const = default;
};

size_t qHash(const OutboxRowKey& key, size_t seed = 0);

/// The queue of operations waiting for the backend, in "outbox_ops". Operations are queued in the
/// same transaction as the local change they carry, listed in the order they were queued (SQLite's
/// row number), and kept after the backend accepts them. Several repositories may share the table.
class OutboxRepository {
public:
    /// Makes each operation's own id (a UUID version 7 text). Called on the database worker.
    using IdSource = std::function<QString()>;

    /// The most operations one listing gives.
    static constexpr int pageSize = 100;

    OutboxRepository(std::shared_ptr<TepaliLocalDatabase> database, IdSource newId,
                     std::shared_ptr<const Clock> clock = Clock::system());

    /// Queues `row` for `entity` in its own transaction; answers the operation's id.
    QCoro::Task<QString> enqueue(QString entity, Json row) const;
    /// Queues inside the caller's transaction, so that the local change and its operation are stored
    /// together or not at all. A row without "id" or "business_id" (or with either null) fails with
    /// "La fila debe incluir id y business_id".
    QString enqueueWithin(Transaction& transaction, const QString& entity, const Json& row) const;

    /// Up to 100 waiting operations in the order they were queued, after skipping `skip` of them.
    QCoro::Task<QList<OutboxOp>> pending(qint64 skip = 0) const;
    /// Marks the operations accepted at `time`, in one statement; an empty set does nothing.
    QCoro::Task<> markSynced(QSet<QString> ids, QDateTime time) const;
    /// Counts one more refusal and keeps its message; the operation keeps waiting. An unknown id
    /// changes nothing.
    QCoro::Task<> markFailed(QString id, QString message) const;

    QCoro::Task<qint64> pendingCount() const;
    /// Waiting operations refused at least once.
    QCoro::Task<qint64> rejectedCount() const;
    /// The message of the refused operation queued last (not refused last); no value when none waits.
    QCoro::Task<std::optional<QString>> lastRejection() const;

    /// The rows that still carry unconfirmed local changes, so that a pulled copy leaves them alone.
    QCoro::Task<QSet<OutboxRowKey>> pendingKeys() const;
    /// The highest row number in the table; 0 when it is empty.
    QCoro::Task<qint64> highWater() const;
    /// The rows of every operation, waiting or accepted, queued after row number `rowNumber`.
    QCoro::Task<QSet<OutboxRowKey>> keysAfter(qint64 rowNumber) const;

private:
    std::shared_ptr<TepaliLocalDatabase> m_database;
    IdSource m_newId;
    std::shared_ptr<const Clock> m_clock;
};

} // namespace tepali
