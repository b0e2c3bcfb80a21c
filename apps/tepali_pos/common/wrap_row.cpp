/*
 * Lays children out in rows like words in a paragraph. One routine, `arrange()`, does both the
 * measuring for size hints and the placing on resize, so the height reported and the height used
 * agree. An event filter on each child repeats the layout when one is shown or hidden.
 */
#include "apps/tepali_pos/common/wrap_row.h"
#include "tepali_ui/widgets/placed_by_hand.h"

#include <algorithm>

#include <QEvent>

namespace tepali {

namespace {

/// Hidden by its owner, rather than not shown yet with the row, and not keeping its room.
bool hiddenOnPurpose(const QWidget* child) {
    return child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
           !child->sizePolicy().retainSizeWhenHidden();
}

} // namespace

WrapRow::WrapRow(int gap, QWidget* parent)
    : QWidget(parent)
    , m_gap(gap) {
    // It places each of its children itself.
    setLaysOutChildren(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrapRow::add(QWidget* child) {
    child->setParent(this);
    child->installEventFilter(this);
    m_children.append(child);
    updateGeometry();
}

bool WrapRow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        updateGeometry();
        // Placed at once, because a row whose own size stays the same gets no resize event.
        arrange(width(), true);
    }
    return QWidget::eventFilter(watched, event);
}

int WrapRow::arrange(int width, bool place) const {
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (QWidget* child : m_children) {
        if (hiddenOnPurpose(child)) {
            continue;
        }
        const QSize size = child->sizeHint().boundedTo(QSize(width, QWIDGETSIZE_MAX));
        // With width 200, gap 8 and children 90 wide, the second ends at 188 and fits; the third
        // would start at 196 and wraps. `x > 0` keeps a row's first child from wrapping.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += rowHeight + m_gap;
            rowHeight = 0;
        }
        if (place) {
            child->setGeometry(x, y, size.width(), size.height());
        }
        x += size.width() + m_gap;
        rowHeight = std::max(rowHeight, size.height());
    }
    return y + rowHeight;
}

int WrapRow::heightForWidth(int width) const {
    return arrange(width, false);
}

QSize WrapRow::sizeHint() const {
    int width = 0;
    for (QWidget* child : m_children) {
        if (!hiddenOnPurpose(child)) {
            width += child->sizeHint().width() + m_gap;
        }
    }
    // Drops the gap counted after the last child.
    return {std::max(0, width - m_gap), arrange(std::max(1, width), false)};
}

QSize WrapRow::minimumSizeHint() const {
    return {0, 0};
}

void WrapRow::resizeEvent(QResizeEvent*) {
    arrange(width(), true);
}

} // namespace tepali
