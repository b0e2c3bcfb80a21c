/*
 * Keeps JSON rows per table and answers REST-style reads over them. Each table is a vector of rows
 * plus an index from id to position, and the writing methods have to keep the two in step. A
 * select copies the rows that pass the filters, then sorts them, cuts them to the limit and
 * projects the columns, following relations to embed a row of another table.
 */
#include "tepali_data/testing/fake_tables.h"

#include <algorithm>

#include "tepali_core/base/json_fields.h"
#include "tepali_data/testing/fake_backend.h"

namespace tepali::test {

namespace {

const QStringList kDefaultTables{
    "businesses",    "roles",     "workers",          "devices",           "payment_methods", "categories",
    "products",      "modifiers", "modifier_options", "product_modifiers", "discounts",       "dining_areas",
    "dining_tables", "customers", "deleted_rows",     "business_members"};

// Empty when the row has no usable id; put then appends the row without indexing it.
QString idOf(const Json& row) {
    return optionalText(row, "id").value_or(QString());
}

// How the service compares a stored value with the text of a filter.
QString fakeTextOf(const Json& value) {
    // Text loses its JSON quotes; other values stay as JSON writes them, so 5, true and null give
    // those same words.
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    return QString::fromStdString(value.dump());
}

std::optional<double> numberOf(const Json& value) {
    if (value.is_number()) {
        return value.get<double>();
    }
    bool ok = false;
    const double number = fakeTextOf(value).toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

// Negative when `value` sorts before `text`, as numbers when both are numbers.
int compareWith(const Json& value, const QString& text) {
    // Stored 10 against 9 gives 1, while as text "10" would sort before "9". If either side is not
    // a number, text decides, which puts ISO timestamps in time order as long as they share one
    // format and time zone.
    const auto number = numberOf(value);
    bool ok = false;
    const double other = text.toDouble(&ok);
    if (number && ok) {
        return *number < other ? -1 : (*number > other ? 1 : 0);
    }
    return fakeTextOf(value).compare(text);
}

// Splits at commas outside quotes and parentheses: id,businesses(id,name) gives id and
// businesses(id,name). Quotes stay in the parts for unquote to remove. An empty text gives no
// parts, and a trailing comma adds none.
QStringList splitTopLevel(const QString& text) {
    QStringList parts;
    QString current;
    int depth = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char('(')) {
            ++depth;
        } else if (!quoted && c == QLatin1Char(')')) {
            --depth;
        } else if (!quoted && depth == 0 && c == QLatin1Char(',')) {
            parts << current;
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.isEmpty()) {
        parts << current;
    }
    return parts;
}

QString unquote(const QString& item) {
    // The size check keeps a lone quote from counting as both ends.
    if (item.size() < 2 || !item.startsWith(QLatin1Char('"')) || !item.endsWith(QLatin1Char('"'))) {
        return item;
    }
    QString inner = item.mid(1, item.size() - 2);
    QString plain;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        // A backslash makes the next character literal; one at the very end has nothing to escape
        // and is kept.
        if (inner[i] == QLatin1Char('\\') && i + 1 < inner.size()) {
            ++i;
        }
        plain += inner[i];
    }
    return plain;
}

FakeRefusal badQuery(const QString& message) {
    return restRefusal(400, QStringLiteral("PGRST100"), message);
}

bool matches(const Json& row, const QString& column, const QString& filter) {
    // Only the first dot separates, so eq.1.5 is the operator eq with the argument 1.5.
    const qsizetype dot = filter.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        throw badQuery(QStringLiteral("\"failed to parse filter (%1)\"").arg(filter));
    }
    const QString op = filter.left(dot);
    const QString argument = filter.mid(dot + 1);
    const auto it = row.find(column.toStdString());
    const Json value = it == row.end() ? Json() : *it;
    if (op == QLatin1String("is")) {
        if (argument == QLatin1String("null")) {
            return value.is_null();
        }
        return value.is_boolean() && fakeTextOf(value) == argument;
    }
    // Null, which also stands for a column the row lacks, passes none of the comparisons below,
    // not even neq, as in SQL. The operator is has to come before this or is.null could not match.
    if (value.is_null()) {
        return false;
    }
    if (op == QLatin1String("eq")) {
        // Equality is numeric when both sides are numbers, so eq.7 matches a stored "007".
        return compareWith(value, argument) == 0 || fakeTextOf(value) == argument;
    }
    if (op == QLatin1String("neq")) {
        return compareWith(value, argument) != 0;
    }
    if (op == QLatin1String("gt")) {
        return compareWith(value, argument) > 0;
    }
    if (op == QLatin1String("gte")) {
        return compareWith(value, argument) >= 0;
    }
    if (op == QLatin1String("lt")) {
        return compareWith(value, argument) < 0;
    }
    if (op == QLatin1String("lte")) {
        return compareWith(value, argument) <= 0;
    }
    if (op == QLatin1String("in")) {
        if (!argument.startsWith(QLatin1Char('(')) || !argument.endsWith(QLatin1Char(')'))) {
            throw badQuery(QStringLiteral("\"failed to parse filter (%1)\"").arg(filter));
        }
        const QStringList items = splitTopLevel(argument.mid(1, argument.size() - 2));
        // Items are compared as text, so in.(7,8) matches a stored 7 but not "007". An empty list
        // matches nothing.
        return std::any_of(items.begin(), items.end(),
                           [&](const QString& item) { return fakeTextOf(value) == unquote(item); });
    }
    throw badQuery(QStringLiteral("\"failed to parse filter (%1)\"").arg(filter));
}

} // namespace

FakeRefusal restRefusal(int status, const QString& code, const QString& message) {
    return FakeRefusal{status,
                       Json{{"code", code}, {"details", nullptr}, {"hint", nullptr}, {"message", message}}};
}

FakeTables::FakeTables() {
    for (const QString& table : kDefaultTables) {
        declare(table);
    }
    addRelation(QStringLiteral("business_members"), QStringLiteral("businesses"),
                QStringLiteral("business_id"));
}

void FakeTables::declare(const QString& table) {
    // Inserting again would replace the table, and its rows, with an empty one.
    if (!m_tables.contains(table)) {
        m_tables.insert(table, Table{});
    }
}

void FakeTables::put(const QString& table, Json row) {
    declare(table);
    Table& stored = m_tables[table];
    const QString id = idOf(row);
    const auto found = stored.index.constFind(id);
    if (!id.isEmpty() && found != stored.index.constEnd()) {
        // Replaces the whole row at its old position; fields absent from the new row are gone,
        // where update would keep them.
        stored.rows[*found] = std::move(row);
        return;
    }
    if (!id.isEmpty()) {
        // The size before push_back is the position the new row is about to take, so this has to
        // come first.
        stored.index.insert(id, stored.rows.size());
    }
    stored.rows.push_back(std::move(row));
}

void FakeTables::put(const QString& table, const QList<Json>& rows) {
    for (const Json& row : rows) {
        put(table, row);
    }
}

bool FakeTables::update(const QString& table, const QString& id, const Json& fields) {
    auto it = m_tables.find(table);
    if (it == m_tables.end() || !it->index.contains(id)) {
        return false;
    }
    Json& row = it->rows[it->index.value(id)];
    // The index is not touched, so `fields` must not change the id. Nor does sync_seq advance by
    // itself: the caller includes a new one when the change should show in the sequence.
    for (const auto& [key, value] : fields.items()) {
        row[key] = value;
    }
    return true;
}

void FakeTables::remove(const QString& table, const QString& id) {
    auto it = m_tables.find(table);
    if (it == m_tables.end() || !it->index.contains(id)) {
        return;
    }
    // Erasing shifts the rows behind it, so the positions are rebuilt. With a, b and c at 0, 1 and
    // 2, removing a moves b to 0 and c to 1; the old index would answer c for b.
    it->rows.erase(it->rows.begin() + qsizetype(it->index.value(id)));
    it->index.clear();
    for (size_t i = 0; i < it->rows.size(); ++i) {
        it->index.insert(idOf(it->rows[i]), i);
    }
}

QList<Json> FakeTables::rows(const QString& table) const {
    const auto it = m_tables.constFind(table);
    // An undeclared table is simply empty here, whereas select refuses it.
    if (it == m_tables.constEnd()) {
        return {};
    }
    return QList<Json>(it->rows.begin(), it->rows.end());
}

std::optional<Json> FakeTables::row(const QString& table, const QString& id) const {
    const auto it = m_tables.constFind(table);
    if (it == m_tables.constEnd() || !it->index.contains(id)) {
        return std::nullopt;
    }
    return it->rows[it->index.value(id)];
}

void FakeTables::addRelation(const QString& table, const QString& relatedTable, const QString& foreignKey) {
    // Works in one direction only, from `table` to `relatedTable`; a second call for the same pair
    // replaces the foreign key.
    m_relations[table].insert(relatedTable, Relation{relatedTable, foreignKey});
}

Json FakeTables::select(const QString& table, const QUrlQuery& query) const {
    const auto found = m_tables.constFind(table);
    if (found == m_tables.constEnd()) {
        throw restRefusal(404, QStringLiteral("42P01"),
                          QStringLiteral("relation \"public.%1\" does not exist").arg(table));
    }
    std::vector<Json> rows;
    // The list keeps repeated names, so sync_seq=gt.5 and sync_seq=lte.9 both apply and leave 6 to
    // 9. Names other than the three skipped below are taken as columns.
    const auto items = query.queryItems(QUrl::FullyDecoded);
    for (const Json& row : found->rows) {
        bool keep = true;
        for (const auto& [name, value] : items) {
            if (name == QLatin1String("select") || name == QLatin1String("order") ||
                name == QLatin1String("limit")) {
                continue;
            }
            keep = keep && matches(row, name, value);
        }
        if (keep) {
            rows.push_back(row);
        }
    }
    if (query.hasQueryItem(QStringLiteral("order"))) {
        const QStringList order =
            query.queryItemValue(QStringLiteral("order"), QUrl::FullyDecoded).split(QLatin1Char('.'));
        const std::string column = order.value(0).toStdString();
        const bool descending = order.contains(QStringLiteral("desc"));
        const bool nullsFirst = order.contains(QStringLiteral("nullsfirst"));
        std::stable_sort(rows.begin(), rows.end(), [&](const Json& a, const Json& b) {
            const Json left = a.value(column, Json());
            const Json right = b.value(column, Json());
            // Nulls go last in both directions unless nullsfirst is given. Two nulls count as
            // equal, as the sort's strict ordering requires, and the stable sort leaves equal rows
            // in stored order.
            if (left.is_null() || right.is_null()) {
                return nullsFirst ? (left.is_null() && !right.is_null())
                                  : (!left.is_null() && right.is_null());
            }
            const int compared = compareWith(left, fakeTextOf(right));
            return descending ? compared > 0 : compared < 0;
        });
    }
    if (query.hasQueryItem(QStringLiteral("limit"))) {
        bool ok = false;
        const int limit = query.queryItemValue(QStringLiteral("limit")).toInt(&ok);
        if (!ok || limit < 0) {
            throw badQuery(QStringLiteral("\"failed to parse limit\""));
        }
        if (rows.size() > size_t(limit)) {
            rows.resize(size_t(limit));
        }
    }
    // Projection comes last, so a query can filter and sort by columns that it does not select.
    const QStringList columns =
        splitTopLevel(query.hasQueryItem(QStringLiteral("select"))
                          ? query.queryItemValue(QStringLiteral("select"), QUrl::FullyDecoded)
                          : QStringLiteral("*"));
    Json answer = Json::array();
    for (const Json& row : rows) {
        answer.push_back(project(table, row, columns));
    }
    return answer;
}

Json FakeTables::project(const QString& table, const Json& row, const QStringList& columns) const {
    Json projected = Json::object();
    for (const QString& column : columns) {
        if (column == QLatin1String("*")) {
            for (const auto& [key, value] : row.items()) {
                projected[key] = value;
            }
            continue;
        }
        const qsizetype open = column.indexOf(QLatin1Char('('));
        if (open < 0) {
            // A column that the row lacks is answered as null, not refused.
            projected[column.toStdString()] = row.value(column.toStdString(), Json());
            continue;
        }
        const QString related = column.left(open);
        // Held in a local because the iterator `relation` points into it.
        const auto relations = m_relations.value(table);
        const auto relation = relations.constFind(related);
        if (relation == relations.constEnd()) {
            throw restRefusal(
                400, QStringLiteral("PGRST200"),
                QStringLiteral("Could not find a relationship between '%1' and '%2' in the schema cache")
                    .arg(table, related));
        }
        // The parameter `row` hides the method, hence this->. A foreign key that is missing or
        // leads to no row makes the embedded value null.
        const auto target =
            this->row(relation->relatedTable,
                      optionalText(row, relation->foreignKey.toStdString()).value_or(QString()));
        // Takes what lies between the parentheses: in businesses(id,name) the opening one is at 10
        // and the size is 19, so 7 characters from 11 give id,name. The inner list can embed
        // further tables through the related table's own relations.
        const QStringList inner = splitTopLevel(column.mid(open + 1, column.size() - open - 2));
        projected[related.toStdString()] = target ? project(relation->relatedTable, *target, inner) : Json();
    }
    return projected;
}

} // namespace tepali::test
