#pragma once

#include <QObject>
#include <QStringList>

class QAbstractItemModel;

namespace tepali::test {

/// What a list model told its views, one line a change in the order told: "inserted 2",
/// "removed 0", "moved 3 to 0" (to before the row counted before the move) and "changed 1".
class RowChanges : public QObject {
public:
    explicit RowChanges(const QAbstractItemModel& model);

    /// The changes told since the last call.
    QStringList take();

private:
    QStringList m_changes;
};

/// The keys of `model`'s rows (`kItemKeyRole`), in their order.
QStringList rowKeys(const QAbstractItemModel& model);

} // namespace tepali::test
