#include "tepali_ui/lists/page_list_view.h"

#include <algorithm>
#include <numeric>

#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollArea>

namespace tepali {

PageListView::PageListView(QWidget* parent)
    : QListView(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(0);
    connect(this, &QAbstractItemView::clicked, this, &PageListView::chosen);
}

void PageListView::setModel(QAbstractItemModel* model) {
    if (QAbstractItemModel* previous = this->model()) {
        disconnect(previous, nullptr, this, nullptr);
    }
    QListView::setModel(model);
    measureAll();
    if (!model) {
        return;
    }
    // The view is as tall as its rows: any change of them may change its height.
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (parent == rootIndex()) {
                    m_heights.insert(first, last - first + 1, 0);
                    measure(first, last);
                }
            });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (parent == rootIndex()) {
                    m_heights.remove(first, last - first + 1);
                    measure(first, first - 1);
                }
            });
    connect(model, &QAbstractItemModel::modelReset, this, &PageListView::measureAll);
    connect(model, &QAbstractItemModel::layoutChanged, this, &PageListView::measureAll);
}

void PageListView::fitRows() {
    setFixedHeight(std::accumulate(m_heights.cbegin(), m_heights.cend(), 0));
}

void PageListView::measureAll() {
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    m_heights.resize(rows);
    const QStyleOptionViewItem option = rowOption();
    for (int row = 0; row < rows; ++row) {
        m_heights[row] = rowHeight(option, row);
    }
    m_measuredWidth = width();
    fitRows();
}

bool PageListView::measure(int first, int last) {
    const int from = std::max(first - 1, 0);
    const int to = std::min(last + 1, static_cast<int>(m_heights.size()) - 1);
    bool changed = false;
    const QStyleOptionViewItem option = rowOption();
    for (int row = from; row <= to; ++row) {
        const int height = rowHeight(option, row);
        changed = changed || height != m_heights[row];
        m_heights[row] = height;
    }
    fitRows();
    return changed;
}

void PageListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                               const QList<int>& roles) {
    if (topLeft.parent() == rootIndex() && !measure(topLeft.row(), bottomRight.row())) {
        // Rows as tall as before keep their places: only they are painted again, where a list view
        // would lay out and paint all of its rows after any change.
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    QListView::dataChanged(topLeft, bottomRight, roles);
}

QStyleOptionViewItem PageListView::rowOption() const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = QRect(0, 0, width(), 0);
    return option;
}

int PageListView::rowHeight(const QStyleOptionViewItem& option, int row) const {
    const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
    return itemDelegateForIndex(index)->sizeHint(option, index).height();
}

void PageListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QListView::scrollTo(index, hint);
    for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
        if (auto* page = qobject_cast<QScrollArea*>(above); page && page->widget()) {
            const QRect row = visualRect(index);
            const QPoint middle = viewport()->mapTo(page->widget(), row.center());
            page->ensureVisible(middle.x(), middle.y(), row.width() / 2, row.height() / 2);
            return;
        }
    }
}

void PageListView::layOutRowsNow() {
    executeDelayedItemsLayout();
}

void PageListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // The rows' heights follow the width: they are laid out again before the next paint, not after
    // the pause a list view leaves for a window being dragged wider. A view shown again is told its
    // size without the one before, so the width is compared with the one the rows were measured at.
    if (event->size().width() != m_measuredWidth) {
        measureAll();
        doItemsLayout();
    }
}

void PageListView::keyPressEvent(QKeyEvent* event) {
    const bool choosing =
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (choosing && currentIndex().isValid()) {
        Q_EMIT chosen(currentIndex());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace tepali
