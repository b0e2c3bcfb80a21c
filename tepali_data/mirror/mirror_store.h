#pragma once

#include <memory>
#include <utility>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/json.h"
#include "tepali_data/database/tepali_local_database.h"

namespace tepali {

/// Rows of several mirrored tables, kept in the order the tables were asked for.
class MirrorTables {
public:
    void append(const QString& table, QList<Json> rows);
    const QStringList& tables() const { return m_tables; }
    /// The rows of `table`; none when it was not asked for.
    QList<Json> rows(const QString& table) const { return m_rows.value(table); }

private:
    QStringList m_tables;
    QHash<QString, QList<Json>> m_rows;
};

/// Stock changes by row id, applied in this order.
using StockChanges = QList<std::pair<QString, qint64>>;

/// Reads mirrored configuration rows and adjusts them between pulls: fields the backend accepted
/// (stock, availability) and local stock changes. The next pull replaces them with the server's rows.
class MirrorStore {
public:
    explicit MirrorStore(std::shared_ptr<TepaliLocalDatabase> database);

    /// Every mirrored row of `table`, decoded; a payload that is not a JSON object is an error.
    QCoro::Task<QList<Json>> rows(QString table) const;
    /// The rows of each table, in the order of `tables`.
    QCoro::Task<MirrorTables> rowsFor(QStringList tables) const;
    /// Sets `fields` on the payload of one mirrored row; nothing when the mirror lacks it.
    QCoro::Task<> patch(QString table, QString id, Json fields) const;
    /// Adds each change to the "stock_qty" of rows whose "track_stock" is true; answers whether
    /// any row changed. All-zero changes touch nothing.
    QCoro::Task<bool> addStock(QString table, StockChanges changes) const;

private:
    std::shared_ptr<TepaliLocalDatabase> m_database;
};

} // namespace tepali
