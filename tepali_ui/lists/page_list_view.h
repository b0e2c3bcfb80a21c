#pragma once

#include <QList>
#include <QListView>
#include <QStyleOptionViewItem>

namespace tepali {

/// A list view as tall as its rows, for a list inside a page that scrolls as a whole: the page
/// scrolls, and the view follows its current row there. A row is chosen by a click, or by Enter or
/// Space on the current row.
class PageListView : public QListView {
    Q_OBJECT
public:
    explicit PageListView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    /// Lays out now the rows a change of the model left for the event loop, if any. A page changing
    /// several lists at once calls it on each before its own layout, so that the screen is laid out
    /// and painted once rather than after each list in turn.
    void layOutRowsNow();

Q_SIGNALS:
    void chosen(const QModelIndex& index);

protected Q_SLOTS:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Makes the view as tall as its rows.
    void fitRows();
    /// Measures every row again, as after a reset or at a new width.
    void measureAll();
    /// Measures rows `first` to `last` again, with the row on each side: a row's height may follow
    /// its neighbours, as a divider drawn above all rows but the first does. Answers whether any of
    /// them changed its height.
    bool measure(int first, int last);
    /// The style of a row at the view's width, for measuring rows.
    QStyleOptionViewItem rowOption() const;
    /// The height of `row` in `option`, as its delegate answers it.
    int rowHeight(const QStyleOptionViewItem& option, int row) const;

    /// The height of each row at the view's width: a change measures only the rows it touches, so a
    /// long list answers a change of one row at once.
    QList<int> m_heights;
    /// The width `m_heights` were measured at: a view shown again is told its size as if it were new.
    int m_measuredWidth = -1;
};

} // namespace tepali
