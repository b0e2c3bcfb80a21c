#pragma once

#include <memory>

#include <QHash>
#include <QString>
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

    ~ReceiptRowDelegate() override;

private:
    struct Layout;

    /// What a row's layout follows: its texts and the width it is laid out at.
    struct LayoutKey {
        int width;
        QString title;
        QString detail;
        QString total;
        bool voided;

        bool operator==(const LayoutKey&) const = default;
        friend size_t qHash(const LayoutKey& key, size_t seed = 0) {
            return qHashMulti(seed, key.width, key.title, key.detail, key.total, key.voided);
        }
    };

    /// Where the texts of `index`'s row go at `width`, kept by its texts and width: measuring wrapped
    /// text is the dearest part of a row, and a view asks it on each change and each paint.
    const Layout& layoutOf(const QModelIndex& index, int width) const;

    mutable QHash<LayoutKey, std::shared_ptr<const Layout>> m_layouts;
};

} // namespace tepali
