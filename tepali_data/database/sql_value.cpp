/*
 * Converts between C++ values and the three kinds held in an SqlValue. On the way in, an empty
 * optional becomes NULL. On the way out, typed reads find the column by name and go through one of
 * the two optional readers; the strict ones add only the rule that NULL is an error.
 */
#include "tepali_data/database/sql_value.h"

#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/time_text.h"

namespace tepali {
namespace {

FormatError emptyColumn(const QString& column) {
    return FormatError(QStringLiteral("La columna «%1» de la base local está vacía").arg(column));
}

} // namespace

// An empty text stays an empty text; only an empty optional becomes NULL.
SqlValue sqlText(const std::optional<QString>& text) {
    return text ? SqlValue(*text) : SqlValue();
}

SqlValue sqlInteger(std::optional<qint64> number) {
    return number ? SqlValue(*number) : SqlValue();
}

SqlValue sqlTime(const std::optional<QDateTime>& time) {
    return time ? SqlValue(unixSeconds(*time)) : SqlValue();
}

SqlRow::SqlRow(QStringList columns, QList<SqlValue> values)
    : m_columns(std::move(columns))
    , m_values(std::move(values)) {}

// Answers the first column of that name, so a join that returns two columns called id needs an
// alias to reach the second.
const SqlValue& SqlRow::value(const QString& column) const {
    const qsizetype index = m_columns.indexOf(column);
    // A column absent from the result is an error even for the optional readers, which answer
    // empty only for NULL.
    if (index < 0) {
        throw FormatError(QStringLiteral("La consulta no devolvió la columna «%1»").arg(column));
    }
    return m_values.at(index);
}

QString SqlRow::text(const QString& column) const {
    auto result = optionalText(column);
    if (!result) {
        throw emptyColumn(column);
    }
    return *result;
}

std::optional<QString> SqlRow::optionalText(const QString& column) const {
    const SqlValue& held = value(column);
    if (const auto* text = std::get_if<QString>(&held)) {
        return *text;
    }
    // A number is accepted as text: a stored 42 reads as "42".
    if (const auto* number = std::get_if<qint64>(&held)) {
        return QString::number(*number);
    }
    return std::nullopt;
}

qint64 SqlRow::integer(const QString& column) const {
    auto result = optionalInteger(column);
    if (!result) {
        throw emptyColumn(column);
    }
    return *result;
}

std::optional<qint64> SqlRow::optionalInteger(const QString& column) const {
    const SqlValue& held = value(column);
    if (const auto* number = std::get_if<qint64>(&held)) {
        return *number;
    }
    // A text is accepted when it is a whole number: "42" gives 42, while "4.5" or an empty text
    // throws with the text attached.
    if (const auto* text = std::get_if<QString>(&held)) {
        bool ok = false;
        const qint64 parsed = text->toLongLong(&ok);
        if (!ok) {
            throw FormatError(QStringLiteral("La columna «%1» de la base local no es un número").arg(column),
                              *text);
        }
        return parsed;
    }
    return std::nullopt;
}

QDateTime SqlRow::time(const QString& column) const {
    return fromUnixSeconds(integer(column));
}

// Zero seconds is a real time, the epoch itself, so only NULL counts as missing.
std::optional<QDateTime> SqlRow::optionalTime(const QString& column) const {
    const auto seconds = optionalInteger(column);
    if (!seconds) {
        return std::nullopt;
    }
    return fromUnixSeconds(*seconds);
}

} // namespace tepali
