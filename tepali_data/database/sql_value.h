#pragma once

#include <optional>
#include <variant>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace tepali {

/// One value bound to or read from a statement: NULL, a whole number or a text. Time columns hold
/// whole seconds since the Unix epoch.
using SqlValue = std::variant<std::monostate, qint64, QString>;

SqlValue sqlText(const std::optional<QString>& text);
SqlValue sqlInteger(std::optional<qint64> number);
/// A time as whole seconds since the epoch; fractions of a second are dropped.
SqlValue sqlTime(const std::optional<QDateTime>& time);

/// One result row, read by column name. Reading a NOT NULL column that holds NULL is a format error,
/// since the file then no longer matches its schema.
class SqlRow {
public:
    SqlRow(QStringList columns, QList<SqlValue> values);

    const SqlValue& value(const QString& column) const;
    QString text(const QString& column) const;
    std::optional<QString> optionalText(const QString& column) const;
    qint64 integer(const QString& column) const;
    std::optional<qint64> optionalInteger(const QString& column) const;
    /// A time column read back as local time.
    QDateTime time(const QString& column) const;
    std::optional<QDateTime> optionalTime(const QString& column) const;

private:
    QStringList m_columns;
    QList<SqlValue> m_values;
};

} // namespace tepali
