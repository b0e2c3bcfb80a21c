#pragma once

#include <functional>
#include <optional>

#include <QByteArrayView>
#include <QList>
#include <QString>

#include "tepali_data/database/sql_value.h"

namespace tepali {

class SqliteConnection;

/// The database as a transaction body sees it, on the database worker. Statements are SQL written by
/// this program with "?" placeholders; every value goes in as a bound parameter.
class Transaction {
public:
    explicit Transaction(SqliteConnection& connection);

    void execute(const QString& sql, const QList<SqlValue>& parameters = {});
    QList<SqlRow> select(const QString& sql, const QList<SqlValue>& parameters = {});
    /// The first row, or no value when the statement answers none.
    std::optional<SqlRow> selectFirst(const QString& sql, const QList<SqlValue>& parameters = {});
    /// Hands the first column of each row to `take` as UTF-8 text, as it is read.
    void eachText(const QString& sql, const QList<SqlValue>& parameters,
                  const std::function<void(QByteArrayView)>& take);
    /// Rows changed by the last insert, update or delete.
    qint64 changes() const;

private:
    SqliteConnection& m_connection;
};

/// "?, ?, ?": placeholders for a list of values, for statements such as "id IN (...)".
QString placeholders(qsizetype count);

} // namespace tepali
