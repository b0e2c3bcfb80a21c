#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "tepali_data/database/sql_value.h"

namespace tepali {

enum class ColumnType { text, integer };

/// One column as the file declares it. Time columns are integers (seconds since the epoch).
struct ColumnSpec {
    QString name;
    ColumnType type;
    bool nullable;
    bool defaultZero = false;
};

/// A table's name, columns in file order and primary key: enough to write its CREATE statement and
/// the statements of the typed layer.
class TableSchema {
public:
    TableSchema(QString name, QList<ColumnSpec> columns, QStringList primaryKey);

    const QString& name() const { return m_name; }
    const QList<ColumnSpec>& columns() const { return m_columns; }
    const QStringList& primaryKey() const { return m_primaryKey; }

    QString createStatement() const;
    /// "a, b, c": every column in file order, for SELECT.
    QString columnList() const;

private:
    QString m_name;
    QList<ColumnSpec> m_columns;
    QStringList m_primaryKey;
};

/// The columns given for an insert or update, each with its value (NULL included). A column that is
/// not given keeps its default on insert and its stored value on update.
class ValueSet {
public:
    ValueSet with(const QString& column, SqlValue value) const;

    bool isEmpty() const { return m_columns.isEmpty(); }
    const QStringList& columns() const { return m_columns; }
    const QList<SqlValue>& values() const { return m_values; }

private:
    QStringList m_columns;
    QList<SqlValue> m_values;
};

/// The statements of the typed layer, written from a schema and a value set. Column names come from
/// the schema or from the value set's fixed names, never from outside input.
namespace sql {
QString insert(const TableSchema& schema, const ValueSet& values);
/// Insert, or overwrite the given columns of the row with the same primary key.
QString upsert(const TableSchema& schema, const ValueSet& values);
QString update(const TableSchema& schema, const ValueSet& values, const QString& condition);
QString select(const TableSchema& schema, const QString& clauses);
QString count(const TableSchema& schema, const QString& condition);
QString remove(const TableSchema& schema, const QString& condition);
} // namespace sql

} // namespace tepali
