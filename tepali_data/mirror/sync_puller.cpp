/*
 * Copies the server's configuration tables into local mirror rows, with a stored cursor per table
 * marking how far it has been read. Full and changed-only pulls both end in pullPages, which reads
 * the cursor, fetches the rows above it and writes them together with the new cursor; the writer
 * passed in decides whether a row is upserted or names a mirrored row to remove. The deletion log
 * goes last, so a row fetched and logged as deleted within one run ends up removed. An error
 * leaves earlier pages committed, and the next pull continues from their cursor.
 */
#include "tepali_data/mirror/sync_puller.h"

#include <algorithm>
#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/json_fields.h"
#include "tepali_data/mirror/mirror_tables.h"

namespace tepali {

namespace {

constexpr const char* kMissing = "Fila sin «%1» al sincronizar";
constexpr JsonRecord kPulledRow{"una fila sincronizada", JsonErrorKind::format, kMissing,
                                JsonErrorKind::format, kMissing};

} // namespace

SyncPuller::SyncPuller(std::shared_ptr<TepaliLocalDatabase> database, std::shared_ptr<PullSource> source)
    : m_database(std::move(database))
    , m_source(std::move(source)) {}

// Numbers and texts are treated differently: the number 42.9 becomes 42, but the text "42.9" is
// refused because toLongLong takes whole numbers only. A boolean is neither, so it is reported as
// a missing field.
qint64 SyncPuller::_seq(const Json& row) {
    const JsonFields fields(row, kPulledRow);
    const Json* value = fields.find("sync_seq");
    if (value != nullptr && value->is_number()) {
        const auto seq = truncatedNumber(*value);
        if (!seq) {
            fields.missing("sync_seq");
        }
        return *seq;
    }
    if (value != nullptr && value->is_string()) {
        const QString text = QString::fromStdString(value->get<std::string>());
        bool ok = false;
        const qint64 seq = text.trimmed().toLongLong(&ok, 10);
        if (!ok) {
            throw FormatError(QStringLiteral("«%1» no es un número entero").arg(text), text);
        }
        return seq;
    }
    fields.missing("sync_seq");
}

QCoro::Task<PullReport> SyncPuller::pullAll(QString businessId) {
    PullReport report;
    for (const QString& table : mirroredTables()) {
        const qint64 stored = co_await _pullEntity(table, businessId);
        report.rowsStored += stored;
    }
    report.deletionsApplied = co_await _pullDeletions(businessId);
    co_return report;
}

// Both arguments are taken by value, so they live in the coroutine's frame across its suspensions.
QCoro::Task<PullReport> SyncPuller::pullChanged(QString businessId, ConfigSequences seqs) {
    PullReport report;
    for (const QString& table : mirroredTables()) {
        if (!seqs.contains(table)) {
            continue;
        }
        const qint64 target = seqs.value(table);
        const qint64 current = co_await cursor(table);
        if (target <= current) {
            continue;
        }
        const qint64 stored = co_await _pullEntity(table, businessId);
        report.rowsStored += stored;
        // The target may lie above the last row received, for instance 99 when the newest row is
        // 21; without this step hasChanges would keep reporting the table. It runs after the pull,
        // so a pull that throws does not lift the cursor past unread rows.
        co_await _advanceTo(table, target);
    }
    if (seqs.contains(kDeletedRowsTable)) {
        const qint64 target = seqs.value(kDeletedRowsTable);
        const qint64 current = co_await cursor(kDeletedRowsTable);
        if (target > current) {
            report.deletionsApplied = co_await _pullDeletions(businessId);
            co_await _advanceTo(kDeletedRowsTable, target);
        }
    }
    co_return report;
}

QCoro::Task<bool> SyncPuller::hasChanges(ConfigSequences seqs) {
    // A copy, since the shared list must not gain the deletion log.
    QStringList names = mirroredTables();
    names << kDeletedRowsTable;
    for (const QString& name : names) {
        if (!seqs.contains(name)) {
            continue;
        }
        const qint64 current = co_await cursor(name);
        if (seqs.value(name) > current) {
            co_return true;
        }
    }
    co_return false;
}

QCoro::Task<> SyncPuller::resetCursors() {
    auto body = [database = m_database](Transaction& transaction) {
        database->syncCursors().remove(transaction, QString());
    };
    co_await m_database->transaction(std::move(body));
}

QCoro::Task<qint64> SyncPuller::cursor(QString table) {
    auto body = [database = m_database, table](Transaction& transaction) -> qint64 {
        const auto stored =
            database->syncCursors().selectFirst(transaction, QStringLiteral("WHERE entity = ?"), {table});
        return stored ? stored->lastSyncSeq() : 0;
    };
    const qint64 seq = co_await m_database->transaction(std::move(body));
    co_return seq;
}

QCoro::Task<qint64> SyncPuller::_pullEntity(QString table, QString businessId) {
    RowWriter store = [database = m_database, table, businessId](Transaction& transaction, const Json& row) {
        // An empty or non-text id throws here, which undoes the whole page's transaction.
        const QString id = JsonFields(row, kPulledRow).nonEmptyText("id");
        database->mirrorRows().upsert(
            transaction, MirrorRowsCompanion::insert(table, id, businessId, _seq(row), dumpJson(row)));
    };
    const qint64 stored = co_await pullPages(table, businessId, std::move(store));
    co_return stored;
}

QCoro::Task<qint64> SyncPuller::_pullDeletions(QString businessId) {
    RowWriter apply = [database = m_database](Transaction& transaction, const Json& row) {
        const JsonFields deletion(row, kPulledRow);
        const QString entity = deletion.nonEmptyText("entity");
        const QString rowId = deletion.nonEmptyText("row_id");
        database->mirrorRows().remove(transaction, QStringLiteral("entity = ? AND id = ?"), {entity, rowId});
    };
    const qint64 applied = co_await pullPages(kDeletedRowsTable, businessId, std::move(apply));
    co_return applied;
}

QCoro::Task<qint64> SyncPuller::pullPages(QString table, QString businessId, RowWriter write) {
    qint64 received = 0;
    while (true) {
        // Read afresh each round, since the previous page's transaction has moved it.
        const qint64 after = co_await cursor(table);
        auto fetch = m_source->fetch(table, after, businessId, kPageSize);
        const SelectedRows page = co_await std::move(fetch);
        if (page.sent() == 0) {
            break;
        }
        qint64 last = after;
        // Capturing by reference works because this frame stays suspended until the transaction
        // ends; `last` carries the new cursor out to the check below.
        auto body = [this, &page, &table, &write, &last, after](Transaction& transaction) {
            for (const Json& row : page.rows) {
                write(transaction, row);
            }
            // Starting from `after` keeps the cursor from moving back when _lastSent answers 0.
            last = std::max(last, _lastSent(page));
            if (last > after) {
                _setCursor(transaction, table, last);
            }
        };
        co_await m_database->transaction(std::move(body));
        received += page.rows.size();
        // What follows is decided by what the server sent, rows left out included: a full page
        // with a row too deep to read is not the table's last. A page that moves the cursor
        // nowhere would only come back the same.
        if (page.sent() < kPageSize || last <= after) {
            break;
        }
    }
    co_return received;
}

qint64 SyncPuller::_lastSent(const SelectedRows& page) {
    // Rows arrive in ascending order, so the last readable one holds their highest sequence; those
    // left out are checked one by one. With rows up to 499 readable and 500 left out, the answer
    // is 500. The deletion writer does not read sequences, so for that log an unreadable one in
    // the last row fails the page here.
    qint64 last = page.rows.isEmpty() ? 0 : _seq(page.rows.constLast());
    for (const Json& leftOut : page.leftOut) {
        try {
            last = std::max(last, _seq(leftOut));
        } catch (const FormatError&) {
            // A row left out without a readable sequence is passed only by the rows after it.
        }
    }
    return last;
}

QCoro::Task<> SyncPuller::_advanceTo(QString table, qint64 seq) {
    auto body = [this, table, seq](Transaction& transaction) {
        const auto stored =
            m_database->syncCursors().selectFirst(transaction, QStringLiteral("WHERE entity = ?"), {table});
        // Read and written in one transaction, and only ever upwards: a cursor at 120 stays there
        // when asked for 99.
        if (!stored || stored->lastSyncSeq() < seq) {
            _setCursor(transaction, table, seq);
        }
    };
    co_await m_database->transaction(std::move(body));
}

void SyncPuller::_setCursor(Transaction& transaction, const QString& table, qint64 seq) const {
    m_database->syncCursors().upsert(transaction, SyncCursorsCompanion::insert(table).withLastSyncSeq(seq));
}

} // namespace tepali
