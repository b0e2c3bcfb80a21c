#include "tepali_data/database/sqlite_connection.h"

#include <QMutex>

#include <sqlite3.h>

#include "tepali_data/database/sqlite_error.h"
#include "tepali_data/logging/log_categories.h"

namespace tepali {
namespace {

// Resets a statement on every way out, so that a failed step never leaves it half-run in the cache.
class StatementReset {
public:
    explicit StatementReset(sqlite3_stmt* statement)
        : m_statement(statement) {}
    // SQLite refuses new bindings on a statement that is still running, and a reset alone keeps
    // the old values, so both calls are needed before the next use.
    ~StatementReset() {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;

private:
    sqlite3_stmt* m_statement;
};

class StatementFinalize {
public:
    explicit StatementFinalize(sqlite3_stmt* statement)
        : m_statement(statement) {}
    ~StatementFinalize() { sqlite3_finalize(m_statement); }
    // A copy would finalize the same statement twice.
    StatementFinalize(const StatementFinalize&) = delete;
    StatementFinalize& operator=(const StatementFinalize&) = delete;

private:
    sqlite3_stmt* m_statement;
};

SqlValue columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return SqlValue();
    case SQLITE_INTEGER:
        return SqlValue(qint64(sqlite3_column_int64(statement, column)));
    default: {
        // A REAL arrives as its text, which a whole-number read refuses instead of truncating it.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        // The size is asked for after the text, because fetching the text may convert the value,
        // and the size must be that of the converted bytes.
        return SqlValue(QString::fromUtf8(bytes, sqlite3_column_bytes(statement, column)));
    }
    }
}

} // namespace

std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString& path) {
    sqlite3* handle = nullptr;
    const int result = sqlite3_open_v2(path.toUtf8().constData(), &handle,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        // The message lives in the handle, so it is copied into the error before the handle is
        // closed. Without a handle, the result code is all there is to describe the failure.
        SqliteError error(handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                                 : QString::fromUtf8(sqlite3_errstr(result)),
                          handle ? sqlite3_extended_errcode(handle) : result);
        // A failed open can still leave a handle that has to be released; closing a null one does
        // nothing.
        sqlite3_close_v2(handle);
        throw error;
    }
    sqlite3_extended_result_codes(handle, 1);
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(handle));
}

void SqliteConnection::setTemporaryDirectory(const QString& directory) {
    // SQLite reads this global without a lock: change it only when it really differs, under our lock.
    static QMutex lock;
    const QMutexLocker locker(&lock);
    const QByteArray utf8 = directory.toUtf8();
    if (sqlite3_temp_directory && utf8 == sqlite3_temp_directory) {
        return;
    }
    // The new text is in place before the old one is freed, so the global does not point at freed
    // memory. It comes from SQLite's own allocator because sqlite3_free releases it later.
    char* previous = sqlite3_temp_directory;
    sqlite3_temp_directory = sqlite3_mprintf("%s", utf8.constData());
    sqlite3_free(previous);
}

SqliteConnection::SqliteConnection(sqlite3* handle)
    : m_handle(handle) {}

// Statements go before the handle: sqlite3_close_v2 keeps a connection alive until its last
// statement is finalized.
SqliteConnection::~SqliteConnection() {
    for (const auto& [sql, statement] : m_recentlyUsed) {
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(m_handle);
}

void SqliteConnection::execute(const QString& sql, const QList<SqlValue>& parameters) {
    stepAll(cached(sql), parameters);
}

QList<SqlRow> SqliteConnection::query(const QString& sql, const QList<SqlValue>& parameters) {
    return stepAll(cached(sql), parameters);
}

QList<SqlRow> SqliteConnection::pragma(const QString& sql) {
    sqlite3_stmt* statement = prepare(sql);
    // Declared outside stepAll, so the reset in there runs first and the statement is freed
    // afterwards.
    StatementFinalize finalize(statement);
    return stepAll(statement, {});
}

void SqliteConnection::rollbackQuietly() noexcept {
    // Autocommit is off only inside a transaction. SQLite ends the transaction by itself on some
    // errors, and a ROLLBACK after that would fail.
    if (!sqlite3_get_autocommit(m_handle) &&
        sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The error on its way out is the one to report; this one is only noted.
        qCWarning(databaseLog).noquote() << "Could not roll back:" << sqlite3_errmsg(m_handle);
    }
}

qint64 SqliteConnection::changes() const {
    return sqlite3_changes64(m_handle);
}

int SqliteConnection::userVersion() {
    return int(
        pragma(QStringLiteral("PRAGMA user_version")).constFirst().integer(QStringLiteral("user_version")));
}

void SqliteConnection::setUserVersion(int version) {
    pragma(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

// Only the first statement in the text is compiled, so callers pass one statement at a time.
sqlite3_stmt* SqliteConnection::prepare(const QString& sql) {
    sqlite3_stmt* statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(m_handle, utf8.constData(), int(utf8.size()), &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        fail();
    }
    return statement;
}

qsizetype SqliteConnection::cachedStatements() const {
    return m_statements.size();
}

sqlite3_stmt* SqliteConnection::cached(const QString& sql) {
    const auto found = m_statements.constFind(sql);
    if (found != m_statements.constEnd()) {
        // Moves the entry to the front without copying it, so the iterator kept in the hash stays
        // valid.
        m_recentlyUsed.splice(m_recentlyUsed.begin(), m_recentlyUsed, *found);
        return (*found)->second;
    }
    sqlite3_stmt* statement = prepare(sql);
    m_recentlyUsed.emplace_front(sql, statement);
    m_statements.insert(sql, m_recentlyUsed.begin());
    // The statement just prepared is the newest: the one let go is never the one about to run.
    if (qsizetype(m_recentlyUsed.size()) > kCachedStatements) {
        // A 65th statement pushes out the one unused for longest. oldestSql refers to text inside
        // the list entry, so the hash entry is removed before the list entry goes.
        const auto& [oldestSql, oldest] = m_recentlyUsed.back();
        sqlite3_finalize(oldest);
        m_statements.remove(oldestSql);
        m_recentlyUsed.pop_back();
    }
    return statement;
}

// The view given to take points into SQLite's buffer and lasts only until the next step, so take
// must copy what it keeps. It must not run SQL on this connection either: the same text would
// reuse this running statement, and new texts could push it out of the cache.
void SqliteConnection::eachText(const QString& sql, const QList<SqlValue>& parameters,
                                const std::function<void(QByteArrayView)>& take) {
    sqlite3_stmt* statement = cached(sql);
    StatementReset reset(statement);
    bind(statement, parameters);
    while (step(statement)) {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        take(QByteArrayView(bytes, sqlite3_column_bytes(statement, 0)));
    }
}

// A list shorter than the placeholders leaves the rest NULL, since the last use cleared its
// bindings; a longer one fails with an SqliteError.
void SqliteConnection::bind(sqlite3_stmt* statement, const QList<SqlValue>& parameters) {
    for (int index = 0; index < parameters.size(); ++index) {
        const SqlValue& parameter = parameters.at(index);
        int result = SQLITE_OK;
        if (const auto* number = std::get_if<qint64>(&parameter)) {
            // SQLite counts parameters from 1, so list item 0 goes to parameter 1.
            result = sqlite3_bind_int64(statement, index + 1, *number);
        } else if (const auto* text = std::get_if<QString>(&parameter)) {
            const QByteArray utf8 = text->toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is gone before the
            // statement is stepped. The length is in bytes: "é" counts as 2.
            result = sqlite3_bind_text64(statement, index + 1, utf8.constData(), sqlite3_uint64(utf8.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
        } else {
            result = sqlite3_bind_null(statement, index + 1);
        }
        if (result != SQLITE_OK) {
            fail();
        }
    }
}

bool SqliteConnection::step(sqlite3_stmt* statement) {
    const int result = sqlite3_step(statement);
    if (result != SQLITE_ROW && result != SQLITE_DONE) {
        fail();
    }
    return result == SQLITE_ROW;
}

QList<SqlRow> SqliteConnection::stepAll(sqlite3_stmt* statement, const QList<SqlValue>& parameters) {
    // Set up before binding, so a bind that fails half-way also leaves the statement clean for its
    // next use.
    StatementReset reset(statement);
    bind(statement, parameters);
    QStringList columns;
    // Zero for a statement that answers no rows, such as a plain INSERT; the loop below still
    // steps it once, which is what runs it.
    const int columnCount = sqlite3_column_count(statement);
    for (int column = 0; column < columnCount; ++column) {
        columns.append(QString::fromUtf8(sqlite3_column_name(statement, column)));
    }
    QList<SqlRow> rows;
    while (step(statement)) {
        QList<SqlValue> values;
        values.reserve(columnCount);
        for (int column = 0; column < columnCount; ++column) {
            values.append(columnValue(statement, column));
        }
        rows.append(SqlRow(columns, std::move(values)));
    }
    return rows;
}

// The handle keeps only its latest error, so this has to be called before another SQLite call on
// it can replace the message.
void SqliteConnection::fail() const {
    throw SqliteError(QString::fromUtf8(sqlite3_errmsg(m_handle)), sqlite3_extended_errcode(m_handle));
}

} // namespace tepali
