/*
 * Writes the SQL text of the typed layer from a schema and a value set, without running anything.
 * Values never enter the text: each becomes a "?", and Table binds the value set's list in the
 * same order. That order is the contract between ValueSet, these functions and Table.
 */
#include "tepali_data/database/table_schema.h"

#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_data/database/transaction.h"

namespace tepali {
namespace {

// For last_sync_seq this gives "last_sync_seq INTEGER NOT NULL DEFAULT 0".
QString columnDefinition(const ColumnSpec& column) {
    QString definition = column.name + (column.type == ColumnType::text ? QStringLiteral(" TEXT")
                                                                        : QStringLiteral(" INTEGER"));
    definition += column.nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL");
    if (column.defaultZero) {
        definition += QStringLiteral(" DEFAULT 0");
    }
    return definition;
}

// An empty condition gives no WHERE, so an update or remove then reaches every row.
QString whereClause(const QString& condition) {
    return condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
}

} // namespace

TableSchema::TableSchema(QString name, QList<ColumnSpec> columns, QStringList primaryKey)
    : m_name(std::move(name))
    , m_columns(std::move(columns))
    , m_primaryKey(std::move(primaryKey)) {}

QString TableSchema::createStatement() const {
    QStringList parts;
    for (const ColumnSpec& column : m_columns) {
        parts.append(columnDefinition(column));
    }
    parts.append(QStringLiteral("PRIMARY KEY (%1)").arg(m_primaryKey.join(QStringLiteral(", "))));
    // IF NOT EXISTS leaves an existing table as it is, even when its columns differ from the
    // schema.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(m_name, parts.join(QStringLiteral(", ")));
}

QString TableSchema::columnList() const {
    QStringList names;
    for (const ColumnSpec& column : m_columns) {
        names.append(column.name);
    }
    return names.join(QStringLiteral(", "));
}

// Works on a copy, so a shared base set is not changed. A repeated column replaces its value in
// place, which keeps both lists parallel and without duplicates.
ValueSet ValueSet::with(const QString& column, SqlValue value) const {
    ValueSet result = *this;
    const qsizetype index = result.m_columns.indexOf(column);
    if (index >= 0) {
        result.m_values[index] = std::move(value);
    } else {
        result.m_columns.append(column);
        result.m_values.append(std::move(value));
    }
    return result;
}

namespace sql {

QString insert(const TableSchema& schema, const ValueSet& values) {
    // SQLite does not accept an empty column list, so a set without columns needs this form.
    if (values.isEmpty()) {
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(schema.name());
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(schema.name(), values.columns().join(QStringLiteral(", ")),
             placeholders(values.columns().size()));
}

QString upsert(const TableSchema& schema, const ValueSet& values) {
    QStringList assignments;
    for (const QString& column : values.columns()) {
        // Key columns already match on a conflict, so they need no assignment.
        if (!schema.primaryKey().contains(column)) {
            // "excluded" is the row that failed to go in. Reading from it needs no further "?", so
            // the parameters are the same as for a plain insert.
            assignments.append(QStringLiteral("%1 = excluded.%1").arg(column));
        }
    }
    // With only key columns given, such as entity alone, the stored row stays untouched.
    const QString onConflict =
        assignments.isEmpty() ? QStringLiteral("DO NOTHING")
                              : QStringLiteral("DO UPDATE SET ") + assignments.join(QStringLiteral(", "));
    return insert(schema, values) + QStringLiteral(" ON CONFLICT (%1) %2")
                                        .arg(schema.primaryKey().join(QStringLiteral(", ")), onConflict);
}

QString update(const TableSchema& schema, const ValueSet& values, const QString& condition) {
    // SET with nothing after it is not valid SQL, so this fails before reaching SQLite.
    if (values.isEmpty()) {
        throw InvalidArgumentError(QStringLiteral("Una actualización necesita al menos una columna"));
    }
    QStringList assignments;
    for (const QString& column : values.columns()) {
        // These placeholders come before those of the condition, which is why Table::update binds
        // the new values first and the condition's parameters after them.
        assignments.append(column + QStringLiteral(" = ?"));
    }
    return QStringLiteral("UPDATE %1 SET %2").arg(schema.name(), assignments.join(QStringLiteral(", "))) +
           whereClause(condition);
}

QString select(const TableSchema& schema, const QString& clauses) {
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(schema.columnList(), schema.name());
    if (!clauses.isEmpty()) {
        sql += u' ' + clauses;
    }
    return sql;
}

QString count(const TableSchema& schema, const QString& condition) {
    // Table::count reads the result by the alias n.
    return QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(schema.name()) + whereClause(condition);
}

QString remove(const TableSchema& schema, const QString& condition) {
    return QStringLiteral("DELETE FROM %1").arg(schema.name()) + whereClause(condition);
}

} // namespace sql
} // namespace tepali
