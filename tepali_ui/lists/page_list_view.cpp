#include "tepali_ui/lists/page_list_view.h"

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
    if (!model) {
        fitRows();
        return;
    }
    // The view is as tall as its rows: any change of them may change its height.
    const auto grow = [this] { fitRows(); };
    connect(model, &QAbstractItemModel::rowsInserted, this, grow);
    connect(model, &QAbstractItemModel::rowsRemoved, this, grow);
    connect(model, &QAbstractItemModel::modelReset, this, grow);
    connect(model, &QAbstractItemModel::layoutChanged, this, grow);
    connect(model, &QAbstractItemModel::dataChanged, this, grow);
    fitRows();
}

void PageListView::fitRows() {
    setFixedHeight(rowsHeight(width()));
}

int PageListView::rowsHeight(int width) const {
    if (!model()) {
        return 0;
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = QRect(0, 0, width, 0);
    int height = 0;
    const int rows = model()->rowCount(rootIndex());
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
        height += itemDelegateForIndex(index)->sizeHint(option, index).height();
    }
    return height;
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

void PageListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // The rows' heights follow the width: they are laid out again before the next paint, not after
    // the pause a list view leaves for a window being dragged wider.
    if (event->size().width() != event->oldSize().width()) {
        fitRows();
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
