#pragma once

#include <functional>
#include <memory>

#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/json.h"
#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/mirror/pull_source.h"

namespace tepali {

/// What one configuration pull stored.
struct PullReport {
    /// Configuration rows received and stored.
    qint64 rowsStored = 0;
    /// Deletion-log rows received and applied, also those naming rows the mirror did not hold.
    qint64 deletionsApplied = 0;

    bool operator==(const PullReport&) const = default;
};

/// The highest change sequence the server holds per configuration table (and "deleted_rows").
using ConfigSequences = QHash<QString, qint64>;

/// Fills and refreshes the mirror of the business configuration: each table page by page from its
/// own cursor, then the deletion log. Every page is stored together with its cursor in one
/// transaction, so the mirror and its cursors never disagree after a failure.
class SyncPuller {
public:
    static constexpr int kPageSize = 500;

    SyncPuller(std::shared_ptr<TepaliLocalDatabase> database, std::shared_ptr<PullSource> source);

    /// Pulls every configuration table in order from its cursor, then applies the deletion log.
    QCoro::Task<PullReport> pullAll(QString businessId);
    /// Pulls only the tables whose sequence in `seqs` is above their cursor, then raises their
    /// cursors to those sequences.
    QCoro::Task<PullReport> pullChanged(QString businessId, ConfigSequences seqs);
    /// Whether any sequence in `seqs` is above its stored cursor.
    QCoro::Task<bool> hasChanges(ConfigSequences seqs);
    /// Forgets every cursor; mirrored rows stay until the next pull replaces them.
    QCoro::Task<> resetCursors();
    /// The stored cursor of `table`, 0 when none.
    QCoro::Task<qint64> cursor(QString table);

    /// A pulled row's "sync_seq" as a whole number: whole numbers as they are, other numbers
    /// truncated, texts of decimal digits parsed; anything else is a format error.
    static qint64 _seq(const Json& row);

private:
    QCoro::Task<qint64> _pullEntity(QString table, QString businessId);
    QCoro::Task<qint64> _pullDeletions(QString businessId);
    /// Stores one pulled row inside the page's transaction.
    using RowWriter = std::function<void(Transaction&, const Json&)>;
    /// Fetches pages of `table` from its cursor until the server sends a short one, each page
    /// written row by row with its cursor in one transaction; answers how many rows were written.
    QCoro::Task<qint64> pullPages(QString table, QString businessId, RowWriter write);
    /// The highest sequence the server sent in `page`, the rows left out included; 0 for none.
    static qint64 _lastSent(const SelectedRows& page);
    QCoro::Task<> _advanceTo(QString table, qint64 seq);
    void _setCursor(Transaction& transaction, const QString& table, qint64 seq) const;

    std::shared_ptr<TepaliLocalDatabase> m_database;
    std::shared_ptr<PullSource> m_source;
};

} // namespace tepali
