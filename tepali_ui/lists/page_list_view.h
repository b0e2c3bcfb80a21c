#pragma once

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
    /// Makes the view as tall as its rows at its width.
    void fitRows();
    /// The height of all rows at `width`.
    int rowsHeight(int width) const;
};

} // namespace tepali
