/*
 * Wraps items into lines as wide as the space given. Measuring and placing run through the same
 * `arrange`, so the height promised by `heightForWidth` matches the lines that `setGeometry`
 * makes. The layout owns its items until `takeAt` hands one over.
 */
#include "apps/tepali_pos/common/flow_layout.h"

#include <algorithm>

#include <QWidget>

namespace tepali {

FlowLayout::FlowLayout(int spacing, QWidget* parent)
    : QLayout(parent)
    , m_gap(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void FlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

int FlowLayout::count() const {
    return static_cast<int>(m_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    // Answers null past the end, which is how Qt's layout code knows to stop.
    return m_items.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const {
    return {};
}

bool FlowLayout::hasHeightForWidth() const {
    return true;
}

int FlowLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : m_items) {
        // The widest and the tallest minimum, perhaps from different items: enough for any one
        // item, while the wrapped height comes from `heightForWidth`.
        size = size.expandedTo(item->minimumSize());
    }
    return size;
}

QSize FlowLayout::sizeHint() const {
    return minimumSize();
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
    int x = rect.x();
    int y = rect.y();
    int lineHeight = 0;
    for (QLayoutItem* item : m_items) {
        if (item->widget() && item->widget()->isHidden()) {
            continue;
        }
        const QSize hint = item->sizeHint();
        // The first item of a line never wraps, or an overlong one would leave an empty line.
        // `right()` is the last pixel inside, hence the 1. In a width of 100 with gap 8 and items
        // 40 wide, the second ends at 88 and stays; the third would end at 136 and wraps.
        if (x > rect.x() && x + hint.width() > rect.right() + 1) {
            x = rect.x();
            y += lineHeight + m_gap;
            lineHeight = 0;
        }
        // An item wider than the line is narrowed to it, and one that wraps its text grows for it.
        const int width = std::min(hint.width(), rect.width());
        const int height =
            width < hint.width() && item->hasHeightForWidth() ? item->heightForWidth(width) : hint.height();
        if (apply) {
            item->setGeometry(QRect(QPoint(x, y), QSize(width, height)));
        }
        x += hint.width() + m_gap;
        lineHeight = std::max(lineHeight, height);
    }
    return y + lineHeight - rect.y();
}

} // namespace tepali
