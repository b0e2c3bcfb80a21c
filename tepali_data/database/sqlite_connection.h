#pragma once

#include <functional>
#include <list>
#include <memory>
#include <utility>

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include "tepali_data/database/sql_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tepali {

/// One open SQLite handle. Every value reaches SQLite as a bound parameter; the most recently used
/// statements are kept prepared for reuse, so that texts used once (an IN list of each length) cannot
/// grow the cache without bound. Not thread-safe: the database worker is its only user.
class SqliteConnection {
public:
    /// The most statements kept prepared.
    static constexpr qsizetype kCachedStatements = 64;

    /// Opens (or creates) the file. Nothing is read yet: a wrong key or a damaged file shows at the
    /// first statement.
    static std::unique_ptr<SqliteConnection> open(const QString& path);

    /// Where SQLite writes its own temporary files, for every connection of the process.
    static void setTemporaryDirectory(const QString& directory);

    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    /// Runs a statement, discarding any rows it answers.
    void execute(const QString& sql, const QList<SqlValue>& parameters = {});
    /// Runs a statement and answers its rows.
    QList<SqlRow> query(const QString& sql, const QList<SqlValue>& parameters = {});
    /// Runs a statement and hands the first column of each row to `take` as UTF-8 text, empty for a
    /// null: a large read decodes each row as it comes instead of keeping them all as values first.
    void eachText(const QString& sql, const QList<SqlValue>& parameters,
                  const std::function<void(QByteArrayView)>& take);
    /// Runs a pragma (or any statement that must not stay prepared, such as one holding the key) and
    /// answers its rows.
    QList<SqlRow> pragma(const QString& sql);

    /// Ends an open transaction, if any, without reporting failures: used on the way out of an error
    /// that is already being reported.
    void rollbackQuietly() noexcept;

    /// Rows changed by the last insert, update or delete.
    qint64 changes() const;

    int userVersion();
    void setUserVersion(int version);

    /// Statements kept prepared now.
    qsizetype cachedStatements() const;

private:
    explicit SqliteConnection(sqlite3* handle);
    sqlite3_stmt* prepare(const QString& sql);
    sqlite3_stmt* cached(const QString& sql);
    void bind(sqlite3_stmt* statement, const QList<SqlValue>& parameters);
    /// Steps once: true on a row, false at the end; a failure throws.
    bool step(sqlite3_stmt* statement);
    QList<SqlRow> stepAll(sqlite3_stmt* statement, const QList<SqlValue>& parameters);
    [[noreturn]] void fail() const;

    using Cached = std::list<std::pair<QString, sqlite3_stmt*>>;

    sqlite3* m_handle;
    /// Most recently used first.
    Cached m_recentlyUsed;
    QHash<QString, Cached::iterator> m_statements;
};

} // namespace tepali
