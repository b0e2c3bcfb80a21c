/*
 * Keeps the queue of local changes on their way to the backend. An operation enters through
 * `enqueueWithin`, waits while its `synced_at` is NULL, is listed by `pending`, and is then either
 * marked accepted or has its refusal recorded, after which it still waits. The pull side uses
 * `pendingKeys`, `highWater` and `keysAfter` to learn which rows carry local changes.
 * `enqueueWithin` joins the caller's transaction; the other operations open their own.
 */
#include "tepali_data/outbox/outbox_repository.h"

#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_data/database/tepali_local_database.h"

namespace tepali {
namespace {

const QString waiting = QStringLiteral("synced_at IS NULL");
// The attempts are not reset on acceptance, so the NULL test is what takes an accepted operation
// out of the refused ones.
const QString refused = QStringLiteral("synced_at IS NULL AND attempts > 0");

// A JSON null counts as missing. Only presence is tested, not the type of the value.
bool holds(const Json& row, const char* key) {
    const auto found = row.find(key);
    return found != row.end() && !found->is_null();
}

// Adds the row's key when its payload is a JSON object whose "id" is a text; skips it otherwise.
void addKey(QSet<OutboxRowKey>& keys, const SqlRow& row) {
    const std::optional<Json> payload = parseJson(row.text(QStringLiteral("payload_json")));
    if (!payload || !payload->is_object()) {
        return;
    }
    const auto id = payload->find("id");
    if (id != payload->end() && id->is_string()) {
        // Several operations on the same row collapse into one key.
        keys.insert({row.text(QStringLiteral("entity")), id->get<QString>()});
    }
}

} // namespace

// Hashes the same two fields that `==` compares, so equal keys get equal hashes and rows of
// different entities may share an id.
size_t qHash(const OutboxRowKey& key, size_t seed) {
    return qHashMulti(seed, key.entity, key.rowId);
}

OutboxRepository::OutboxRepository(std::shared_ptr<TepaliLocalDatabase> database, IdSource newId,
                                   std::shared_ptr<const Clock> clock)
    : m_database(std::move(database))
    , m_newId(std::move(newId))
    , m_clock(std::move(clock)) {}

// The arguments are taken by value because the coroutine can outlive the caller's temporaries. The
// body also captures `this`, so the repository must live until the task ends.
QCoro::Task<QString> OutboxRepository::enqueue(QString entity, Json row) const {
    auto body = [this, entity, row](Transaction& transaction) {
        return enqueueWithin(transaction, entity, row);
    };
    co_return co_await m_database->transaction(std::move(body));
}

QString OutboxRepository::enqueueWithin(Transaction& transaction, const QString& entity,
                                        const Json& row) const {
    // Checked before an id is made or anything is written. The exception leaves through the
    // caller's transaction body, which undoes the local change as well.
    if (!row.is_object() || !holds(row, "id") || !holds(row, "business_id")) {
        throw InvalidArgumentError(QStringLiteral("La fila debe incluir id y business_id"),
                                   QStringLiteral("row"));
    }
    const QString id = m_newId();
    m_database->outboxOps().insert(
        transaction, OutboxOpsCompanion::insert(id, entity, dumpJson(row), m_clock->now().toUTC()));
    return id;
}

QCoro::Task<QList<OutboxOp>> OutboxRepository::pending(qint64 skip) const {
    auto body = [this, skip](Transaction& transaction) {
        // `skip` counts waiting operations only, so accepting some shifts the pages. With 150
        // waiting, `pending(100)` gives the last 50; once the first 100 are accepted, those same
        // 50 are at `pending(0)`.
        return m_database->outboxOps().select(
            transaction, QStringLiteral("WHERE %1 ORDER BY rowid LIMIT ? OFFSET ?").arg(waiting),
            {qint64(pageSize), skip});
    };
    co_return co_await m_database->transaction(std::move(body));
}

QCoro::Task<> OutboxRepository::markSynced(QSet<QString> ids, QDateTime time) const {
    // Returns before a transaction is opened, so an empty set does not even need an open database.
    if (ids.isEmpty()) {
        co_return;
    }
    QList<SqlValue> parameters;
    // `as_const` keeps the loop from detaching the shared set, which would copy it.
    for (const QString& id : std::as_const(ids)) {
        parameters.append(id);
    }
    auto body = [this, parameters, time](Transaction& transaction) {
        // One placeholder is made per id, in step with the parameters. Ids that match no row are
        // ignored, and the other columns, such as the attempts, stay as they are.
        m_database->outboxOps().update(transaction, OutboxOpsCompanion().withSyncedAt(time.toUTC()),
                                       QStringLiteral("id IN (%1)").arg(placeholders(parameters.size())),
                                       parameters);
    };
    co_await m_database->transaction(std::move(body));
}

QCoro::Task<> OutboxRepository::markFailed(QString id, QString message) const {
    auto body = [this, id, message](Transaction& transaction) {
        const auto& table = m_database->outboxOps();
        // The count is read and written back in the same transaction, so no other write falls
        // between the two steps.
        const auto op = table.selectFirst(transaction, QStringLiteral("WHERE id = ?"), {id});
        if (!op) {
            return;
        }
        table.update(transaction,
                     OutboxOpsCompanion().withAttempts(op->attempts() + 1).withLastError(message),
                     QStringLiteral("id = ?"), {id});
    };
    co_await m_database->transaction(std::move(body));
}

QCoro::Task<qint64> OutboxRepository::pendingCount() const {
    auto body = [this](Transaction& transaction) {
        return m_database->outboxOps().count(transaction, waiting);
    };
    co_return co_await m_database->transaction(std::move(body));
}

QCoro::Task<qint64> OutboxRepository::rejectedCount() const {
    auto body = [this](Transaction& transaction) {
        return m_database->outboxOps().count(transaction, refused);
    };
    co_return co_await m_database->transaction(std::move(body));
}

QCoro::Task<std::optional<QString>> OutboxRepository::lastRejection() const {
    // The return type is spelled out because the two returns, `nullopt` and an optional text,
    // would not deduce to one type.
    auto body = [this](Transaction& transaction) -> std::optional<QString> {
        const auto op = m_database->outboxOps().selectFirst(
            transaction, QStringLiteral("WHERE %1 ORDER BY rowid DESC LIMIT 1").arg(refused));
        if (!op) {
            return std::nullopt;
        }
        return op->lastError();
    };
    co_return co_await m_database->transaction(std::move(body));
}

QCoro::Task<QSet<OutboxRowKey>> OutboxRepository::pendingKeys() const {
    auto body = [](Transaction& transaction) {
        QSet<OutboxRowKey> keys;
        for (const SqlRow& row : transaction.select(
                 QStringLiteral("SELECT entity, payload_json FROM outbox_ops WHERE %1").arg(waiting))) {
            addKey(keys, row);
        }
        return keys;
    };
    co_return co_await m_database->transaction(std::move(body));
}

QCoro::Task<qint64> OutboxRepository::highWater() const {
    auto body = [](Transaction& transaction) {
        // `MAX` over an empty table is NULL, which `COALESCE` turns into 0. An aggregate without
        // grouping gives one row even then, so there is a row to dereference.
        return transaction.selectFirst(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) AS m FROM outbox_ops"))
            ->integer(QStringLiteral("m"));
    };
    co_return co_await m_database->transaction(std::move(body));
}

QCoro::Task<QSet<OutboxRowKey>> OutboxRepository::keysAfter(qint64 rowNumber) const {
    auto body = [rowNumber](Transaction& transaction) {
        QSet<OutboxRowKey> keys;
        // There is no `synced_at` filter, so an operation accepted in the meantime still counts.
        // The bound is exclusive: after a mark of 3, rows from 4 on are read.
        for (const SqlRow& row :
             transaction.select(QStringLiteral("SELECT entity, payload_json FROM outbox_ops WHERE rowid > ?"),
                                {rowNumber})) {
            addKey(keys, row);
        }
        return keys;
    };
    co_return co_await m_database->transaction(std::move(body));
}

} // namespace tepali
