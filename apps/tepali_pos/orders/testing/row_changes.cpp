/*
 * Writes down a list model's signals as short text lines, so a test can compare what the views
 * were told with what it expected. The connected handlers append to one list as the signals
 * arrive, and taking that list empties it, so a check sees only the changes since the one before.
 */
#include "apps/tepali_pos/orders/testing/row_changes.h"

#include <utility>

#include <QAbstractItemModel>

#include "tepali_ui/lists/item_key_role.h"

namespace tepali::test {

RowChanges::RowChanges(const QAbstractItemModel& model) {
    const auto told = [this](const char* what, int first, int last) {
        for (int row = first; row <= last; ++row) {
            // A range gives one line per row: rows 2 to 3 inserted read "inserted 2" and "inserted
            // 3".
            m_changes.append(QString::fromUtf8(what) + QLatin1Char(' ') + QString::number(row));
        }
    };
    connect(&model, &QAbstractItemModel::rowsInserted, this,
            [told](const QModelIndex&, int first, int last) { told("inserted", first, last); });
    connect(&model, &QAbstractItemModel::rowsRemoved, this,
            [told](const QModelIndex&, int first, int last) { told("removed", first, last); });
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [told](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                told("changed", topLeft.row(), bottomRight.row());
            });
    connect(&model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int destination) {
                // Rows 3 to 4 moved to 0 read "moved 3 to 0" and "moved 4 to 1".
                for (int row = first; row <= last; ++row) {
                    m_changes.append(
                        QStringLiteral("moved %1 to %2").arg(row).arg(destination + row - first));
                }
            });
    connect(&model, &QAbstractItemModel::modelReset, this,
            [this] { m_changes.append(QStringLiteral("reset")); });
}

QStringList RowChanges::take() {
    return std::exchange(m_changes, {});
}

QStringList rowKeys(const QAbstractItemModel& model) {
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row) {
        keys.append(model.index(row, 0).data(kItemKeyRole).toString());
    }
    return keys;
}

} // namespace tepali::test
