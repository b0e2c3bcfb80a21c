#pragma once

#include <QHash>
#include <QStyledItemDelegate>

namespace tepali {

/// Draws a row of a `ReceiptsListModel` as the tiles of the cash screens: the number and order over
/// time, place, methods, document and void, the total at the end (struck out and grey when voided),
/// a hairline above every row but the first, and the page's tone under the pointer and on the current
/// row of a view reached with the keyboard. Its text wraps as labels do.
class ReceiptRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    /// The height of `index`'s row at `width`, kept by its texts and width, since a view asks every
    /// row's height on each change.
    int rowHeight(const QModelIndex& index, int width) const;

    mutable QHash<QString, int> m_heights;
};

} // namespace tepali
