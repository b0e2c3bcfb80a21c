#pragma once

#include <optional>
#include <vector>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrlQuery>

#include "tepali_core/base/json.h"

namespace tepali::test {

/// The in-memory tables of the test backend and their reads in the REST interface's query syntax
/// (select with related columns, eq/neq/gt/gte/lt/lte/in/is filters, order, limit).
class FakeTables {
public:
    /// Declares the tables that the client reads; a read of an undeclared table is refused as the
    /// real service refuses an unknown relation.
    FakeTables();

    void declare(const QString& table);
    bool isDeclared(const QString& table) const { return m_tables.contains(table); }

    /// Inserts the row, or replaces the row with the same "id".
    void put(const QString& table, Json row);
    void put(const QString& table, const QList<Json>& rows);
    /// Sets `fields` on the row with that id; false when there is none.
    bool update(const QString& table, const QString& id, const Json& fields);
    void remove(const QString& table, const QString& id);
    QList<Json> rows(const QString& table) const;
    std::optional<Json> row(const QString& table, const QString& id) const;

    /// Lets a selection of `table` embed `relatedTable(columns)`: the related row whose "id" equals
    /// the row's `foreignKey`.
    void addRelation(const QString& table, const QString& relatedTable, const QString& foreignKey);

    /// The next change sequence of the whole backend: grows with every call.
    qint64 nextSyncSeq() { return ++m_syncSeq; }

    /// Answers a REST read; raises `FakeRefusal` for an unknown table or a query it cannot read.
    Json select(const QString& table, const QUrlQuery& query) const;

private:
    struct Table {
        std::vector<Json> rows;
        QHash<QString, size_t> index;
    };
    struct Relation {
        QString relatedTable;
        QString foreignKey;
    };

    Json project(const QString& table, const Json& row, const QStringList& columns) const;

    QHash<QString, Table> m_tables;
    QHash<QString, QHash<QString, Relation>> m_relations;
    qint64 m_syncSeq = 0;
};

} // namespace tepali::test
