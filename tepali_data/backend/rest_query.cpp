/*
 * Builds a table read step by step: each call copies the query, changes the copy and returns it,
 * so a shared base query stays as it was. Filters, order and limit gather in one list of raw name
 * and value pairs, which `parameters` hands over behind the selection; percent-encoding happens
 * later, in `BackendHttp::url`.
 */
#include "tepali_data/backend/rest_query.h"

#include <utility>

namespace tepali {

namespace {

// The service reads ',', '(' and ')' as list syntax: such values travel between double quotes,
// with '"' and '\' escaped inside.
QString listValue(const QString& value) {
    static const QString kSpecial = QStringLiteral(",()\"\\ ");
    // An empty value is quoted too, so that it stays visible as "" between the commas.
    bool needsQuotes = value.isEmpty();
    for (const QChar c : value) {
        needsQuotes = needsQuotes || kSpecial.contains(c);
    }
    if (!needsQuotes) {
        return value;
    }
    QString escaped = value;
    // Backslashes go first: doubling them after the quotes would also double those just added. The
    // value a"b becomes "a\"b".
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Whitespace outside double quotes carries no meaning in a selection; the service expects none.
QString compactSelection(const QString& columns) {
    QString compact;
    // Flips at each double quote, so spaces inside a quoted name are kept.
    bool quoted = false;
    for (const QChar c : columns) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        }
        if (!quoted && c.isSpace()) {
            continue;
        }
        compact += c;
    }
    return compact;
}

} // namespace

RestQuery::RestQuery(QString table)
    : m_table(std::move(table)) {}

RestQuery RestQuery::select(const QString& columns) const {
    RestQuery next = *this;
    next.m_select = compactSelection(columns);
    return next;
}

RestQuery RestQuery::eq(const QString& column, const QString& value) const {
    // Only `in` quotes its values; here the value follows the operator unchanged.
    return with(column, QStringLiteral("eq.") + value);
}

RestQuery RestQuery::gt(const QString& column, qint64 value) const {
    return with(column, QStringLiteral("gt.") + QString::number(value));
}

RestQuery RestQuery::in(const QString& column, const QStringList& values) const {
    QStringList written;
    for (const QString& value : values) {
        written << listValue(value);
    }
    // The values a and "b,c" give in.(a,"b,c"); an empty list gives in.().
    return with(column, QStringLiteral("in.(") + written.join(QLatin1Char(',')) + QLatin1Char(')'));
}

RestQuery RestQuery::orderAscNullsLast(const QString& column) const {
    return with(QStringLiteral("order"), column + QStringLiteral(".asc.nullslast"));
}

RestQuery RestQuery::limit(int rows) const {
    return with(QStringLiteral("limit"), QString::number(rows));
}

QList<QueryParameter> RestQuery::parameters() const {
    QList<QueryParameter> all{{QStringLiteral("select"), m_select}};
    all += m_parameters;
    return all;
}

RestQuery RestQuery::with(QString name, QString value) const {
    RestQuery next = *this;
    next.m_parameters.append({std::move(name), std::move(value)});
    return next;
}

} // namespace tepali
