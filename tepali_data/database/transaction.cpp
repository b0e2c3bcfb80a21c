/*
 * Passes the statements of a transaction body on to the SQLite connection it wraps, and builds the
 * placeholder text for list conditions. The object keeps only a reference, so the connection must
 * outlive it, and nothing here begins, commits or rolls back.
 */
#include "tepali_data/database/transaction.h"

#include "tepali_data/database/sqlite_connection.h"

namespace tepali {

Transaction::Transaction(SqliteConnection& connection)
    : m_connection(connection) {}

void Transaction::execute(const QString& sql, const QList<SqlValue>& parameters) {
    m_connection.execute(sql, parameters);
}

QList<SqlRow> Transaction::select(const QString& sql, const QList<SqlValue>& parameters) {
    return m_connection.query(sql, parameters);
}

std::optional<SqlRow> Transaction::selectFirst(const QString& sql, const QList<SqlValue>& parameters) {
    QList<SqlRow> rows = m_connection.query(sql, parameters);
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return rows.takeFirst();
}

void Transaction::eachText(const QString& sql, const QList<SqlValue>& parameters,
                           const std::function<void(QByteArrayView)>& take) {
    m_connection.eachText(sql, parameters, take);
}

qint64 Transaction::changes() const {
    return m_connection.changes();
}

// Joins `count` marks: 3 gives "?, ?, ?" and 0 gives an empty text. The caller must bind as many
// values as it asked marks for.
QString placeholders(qsizetype count) {
    QStringList marks;
    marks.fill(QStringLiteral("?"), count);
    return marks.join(QStringLiteral(", "));
}

} // namespace tepali
