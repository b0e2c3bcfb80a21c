#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>

namespace tepali {

/// A list model over rows of values, each with a `key()` of its own in the list, that tells its
/// views only what changed when it is handed the rows to show: a row gone is removed, a new one
/// inserted, one that moved moved and one whose value changed changed, so that a view keeps its
/// scroll, focus and selection.
template <typename Row> class KeyedRowsModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }

    /// The row shown at `row`.
    const Row& rowAt(int row) const { return m_rows.at(row); }

protected:
    /// Changes the rows shown into `wanted` by removing, inserting, moving and changing rows.
    void showRows(const QList<Row>& wanted);

private:
    /// Where the row keyed `key` is shown, looking from `from` on; -1 when it is not.
    int shownAt(const QString& key, int from) const;

    QList<Row> m_rows;
};

template <typename Row> void KeyedRowsModel<Row>::showRows(const QList<Row>& wanted) {
    QSet<QString> wantedKeys;
    for (const Row& row : wanted) {
        wantedKeys.insert(row.key());
    }
    for (int row = static_cast<int>(m_rows.size()) - 1; row >= 0; --row) {
        if (!wantedKeys.contains(m_rows.at(row).key())) {
            beginRemoveRows(QModelIndex(), row, row);
            m_rows.removeAt(row);
            endRemoveRows();
        }
    }
    for (int row = 0; row < wanted.size(); ++row) {
        const Row& value = wanted.at(row);
        const int shown = shownAt(value.key(), row);
        if (shown < 0) {
            beginInsertRows(QModelIndex(), row, row);
            m_rows.insert(row, value);
            endInsertRows();
            continue;
        }
        if (shown != row) {
            beginMoveRows(QModelIndex(), shown, shown, QModelIndex(), row);
            m_rows.move(shown, row);
            endMoveRows();
        }
        if (!(m_rows.at(row) == value)) {
            m_rows[row] = value;
            Q_EMIT dataChanged(index(row), index(row));
        }
    }
}

template <typename Row> int KeyedRowsModel<Row>::shownAt(const QString& key, int from) const {
    for (int row = from; row < m_rows.size(); ++row) {
        if (m_rows.at(row).key() == key) {
            return row;
        }
    }
    return -1;
}

} // namespace tepali
