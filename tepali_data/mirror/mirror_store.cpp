/*
 * Reads and edits the JSON payloads in `mirror_rows`, one SQLite table that holds the rows of many
 * mirrored tables, told apart by `entity`. Each `MirrorStore` method packs copies of its arguments
 * into a job and awaits it as one database transaction. An edit reads the payload, changes it in
 * memory and writes it back inside that same transaction.
 */
#include "tepali_data/mirror/mirror_store.h"

#include <algorithm>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/json_fields.h"

namespace tepali {

namespace {

// The error names the table but not the text that failed. It also ends the surrounding read, so
// one broken row fails the whole table.
Json decodePayload(const QString& table, QByteArrayView payload) {
    auto json = parseJson(payload);
    if (!json || !json->is_object()) {
        throw FormatError(QStringLiteral("Una fila guardada de «%1» no es un objeto JSON").arg(table));
    }
    return std::move(*json);
}

// An absent row is an ordinary empty result, while a row that is there but cannot be decoded
// throws.
std::optional<Json> readPayload(Transaction& transaction, const TepaliLocalDatabase& database,
                                const QString& table, const QString& id) {
    const auto row = database.mirrorRows().selectFirst(
        transaction, QStringLiteral("WHERE entity = ? AND id = ?"), {table, id});
    if (!row) {
        return std::nullopt;
    }
    return decodePayload(table, row->payload().toUtf8());
}

// Only the payloads, parsed from SQLite's own text: a large menu's rows are not built as values, then
// as mirror rows and then as Qt's text before they are read.
QList<Json> decodedRows(Transaction& transaction, const QString& table) {
    QList<Json> decoded;
    transaction.eachText(
        QStringLiteral("SELECT payload FROM mirror_rows WHERE entity = ?"), {table},
        [&decoded, &table](QByteArrayView payload) { decoded.append(decodePayload(table, payload)); });
    return decoded;
}

// Only the payload column changes; the row's sequence number stays as the last pull left it.
void writePayload(Transaction& transaction, const QString& table, const QString& id, const Json& payload) {
    transaction.execute(QStringLiteral("UPDATE mirror_rows SET payload = ? WHERE entity = ? AND id = ?"),
                        {dumpJson(payload), table, id});
}

} // namespace

// Appending a table again replaces its rows and keeps its first position: A, B, A is listed as A,
// B.
void MirrorTables::append(const QString& table, QList<Json> rows) {
    if (!m_tables.contains(table)) {
        m_tables << table;
    }
    m_rows.insert(table, std::move(rows));
}

MirrorStore::MirrorStore(std::shared_ptr<TepaliLocalDatabase> database)
    : m_database(std::move(database)) {}

QCoro::Task<QList<Json>> MirrorStore::rows(QString table) const {
    auto body = [table](Transaction& transaction) { return decodedRows(transaction, table); };
    const QList<Json> decoded = co_await m_database->transaction(std::move(body));
    co_return decoded;
}

QCoro::Task<MirrorTables> MirrorStore::rowsFor(QStringList tables) const {
    // One job for all the tables: the event loop waits for the worker once, not once a table.
    auto body = [tables](Transaction& transaction) {
        MirrorTables read;
        for (const QString& table : tables) {
            read.append(table, decodedRows(transaction, table));
        }
        return read;
    };
    const MirrorTables result = co_await m_database->transaction(std::move(body));
    co_return result;
}

QCoro::Task<> MirrorStore::patch(QString table, QString id, Json fields) const {
    // The job holds its own `shared_ptr`, so the database outlives it even if the store is
    // destroyed meanwhile.
    auto body = [database = m_database, table, id, fields](Transaction& transaction) {
        auto payload = readPayload(transaction, *database, table, id);
        if (!payload) {
            return;
        }
        // The overlay is shallow: an existing key gets the new value in place, a new key is added,
        // and a nested object is replaced whole.
        for (const auto& [key, value] : fields.items()) {
            (*payload)[key] = value;
        }
        writePayload(transaction, table, id, *payload);
    };
    co_await m_database->transaction(std::move(body));
}

QCoro::Task<bool> MirrorStore::addStock(QString table, StockChanges changes) const {
    const bool anyChange =
        std::any_of(changes.begin(), changes.end(), [](const auto& change) { return change.second != 0; });
    // An empty or all-zero list returns here, before any transaction is started.
    if (!anyChange) {
        co_return false;
    }
    auto body = [database = m_database, table, changes](Transaction& transaction) {
        bool changed = false;
        // An id listed twice adds up, because the second round reads what the first one wrote: 5
        // with changes -2 and -1 ends at 2.
        for (const auto& [id, change] : changes) {
            if (change == 0) {
                continue;
            }
            auto payload = readPayload(transaction, *database, table, id);
            // Only a JSON `true` counts. A missing flag reads as null, and the text "true" or the
            // number 1 does not equal it either.
            if (!payload || payload->value("track_stock", Json()) != Json(true)) {
                continue;
            }
            // Read as the catalogue reads it (beyond an int it counts as zero), so that the sum cannot
            // overflow.
            (*payload)["stock_qty"] = wholeOrZero(*payload, "stock_qty", kIntRange) + change;
            writePayload(transaction, table, id, *payload);
            changed = true;
        }
        return changed;
    };
    const bool changed = co_await m_database->transaction(std::move(body));
    co_return changed;
}

} // namespace tepali
