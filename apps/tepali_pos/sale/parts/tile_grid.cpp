/*
 * Shares a width among tiles and stacks them in rows. `heightForWidth` and `setGeometry` both run
 * `arrange`, the first only measuring and the second also placing, so the height promised to the
 * parent layout matches the height used. `arrange` takes its columns and tile width from
 * `rowGrid`.
 */
#include "apps/tepali_pos/sale/parts/tile_grid.h"

#include <algorithm>
#include <iterator>

#include <QWidget>

namespace tepali {

RowGrid rowGrid(int width, int gap, int minimum) {
    // n tiles need n - 1 gaps, so one gap is added to the width: (600 + 10) / (150 + 10) gives 3.
    // The inner `max` keeps the divisor above zero.
    const int perRow = std::max(2, (width + gap) / std::max(1, minimum + gap));
    // Division drops the remainder: (600 - 20) / 3 is 193, leaving 1 pixel free at the right.
    const int tileWidth = std::max(0, (width - gap * (perRow - 1)) / perRow);
    return {perRow, tileWidth};
}

TileRowsLayout::TileRowsLayout(int gap, int minimumTile, int minimumHeight, QWidget* parent)
    : QLayout(parent)
    , m_gap(gap)
    , m_minimumTile(minimumTile)
    , m_minimumHeight(minimumHeight) {
    // `arrange` uses the whole rectangle without subtracting margins, so these must stay zero.
    setContentsMargins(0, 0, 0, 0);
}

TileRowsLayout::~TileRowsLayout() {
    qDeleteAll(m_items);
}

void TileRowsLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

int TileRowsLayout::count() const {
    return static_cast<int>(m_items.size());
}

QLayoutItem* TileRowsLayout::itemAt(int index) const {
    // Gives null for an index out of range, which is how Qt's walk over a layout ends.
    return m_items.value(index);
}

QLayoutItem* TileRowsLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations TileRowsLayout::expandingDirections() const {
    return Qt::Horizontal;
}

int TileRowsLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize TileRowsLayout::minimumSize() const {
    return {0, 0};
}

QSize TileRowsLayout::sizeHint() const {
    const int width = 2 * m_minimumTile + m_gap;
    return {width, heightForWidth(width)};
}

void TileRowsLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int TileRowsLayout::arrange(const QRect& rect, bool apply) const {
    const RowGrid grid = rowGrid(rect.width(), m_gap, m_minimumTile);
    // A hidden tile takes no place: a filter hides tiles rather than taking them out.
    QList<QLayoutItem*> shown;
    std::copy_if(m_items.begin(), m_items.end(), std::back_inserter(shown),
                 [](const QLayoutItem* item) { return !item->isEmpty(); });
    int top = rect.y();
    for (qsizetype first = 0; first < shown.size(); first += grid.perRow) {
        const qsizetype end = std::min(shown.size(), first + grid.perRow);
        int rowHeight = m_minimumHeight;
        for (qsizetype i = first; i < end; ++i) {
            const QLayoutItem* item = shown[i];
            const int height =
                item->hasHeightForWidth() ? item->heightForWidth(grid.tileWidth) : item->sizeHint().height();
            rowHeight = std::max(rowHeight, height);
        }
        // The gap comes before each row but the first, so no shown tiles means height 0.
        if (first > 0) {
            top += m_gap;
        }
        if (apply) {
            for (qsizetype i = first; i < end; ++i) {
                const int column = static_cast<int>(i - first);
                shown[i]->setGeometry(
                    QRect(rect.x() + column * (grid.tileWidth + m_gap), top, grid.tileWidth, rowHeight));
            }
        }
        top += rowHeight;
    }
    return top - rect.y();
}

} // namespace tepali
