#pragma once

#include <QList>
#include <QListView>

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

Q_SIGNALS:
    void chosen(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Makes the view as tall as its rows.
    void fitRows();
    /// Measures every row again, as after a reset or at a new width.
    void measureAll();
    /// Measures rows `first` to `last` again, with the row on each side: a row's height may follow
    /// its neighbours, as a divider drawn above all rows but the first does.
    void measure(int first, int last);
    /// The height of `row` at the view's width, as its delegate answers it.
    int rowHeight(int row) const;

    /// The height of each row at the view's width: a change measures only the rows it touches, so a
    /// long list answers a change of one row at once.
    QList<int> m_heights;
};

} // namespace tepali
