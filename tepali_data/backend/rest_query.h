#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "tepali_data/backend/backend_http.h"

namespace tepali {

/// A read of one table through the REST interface ("/rest/v1/<table>"): the selected columns
/// (a related table's column as "relation(column)"), filters, order and row limit, written in the
/// service's query syntax. Values are sent as query parameters, never spliced into anything else.
class RestQuery {
public:
    explicit RestQuery(QString table);

    /// The columns to answer, as "id, name, businesses(name)"; "*" when never called.
    RestQuery select(const QString& columns) const;
    /// Rows whose `column` equals `value` ("eq").
    RestQuery eq(const QString& column, const QString& value) const;
    /// Rows whose `column` is greater than `value` ("gt").
    RestQuery gt(const QString& column, qint64 value) const;
    /// Rows whose `column` is one of `values` ("in").
    RestQuery in(const QString& column, const QStringList& values) const;
    /// Ascending order of `column` with empty values last.
    RestQuery orderAscNullsLast(const QString& column) const;
    /// At most `rows` rows.
    RestQuery limit(int rows) const;

    const QString& table() const { return m_table; }
    /// The query parameters, in the order they were added, the selection first.
    QList<QueryParameter> parameters() const;

private:
    RestQuery with(QString name, QString value) const;

    QString m_table;
    QString m_select = QStringLiteral("*");
    QList<QueryParameter> m_parameters;
};

} // namespace tepali
