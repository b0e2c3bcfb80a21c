/*
 * Walks the wanted list slot by slot, so that after step i the first i + 1 items are right, then
 * clears what is left from the back. The list must name each widget once, as a slot already
 * settled is not looked at again.
 */
#include "apps/tepali_pos/sale/ticket/layout_order.h"

#include <QBoxLayout>
#include <QSet>
#include <QWidget>

namespace tepali {

namespace {

void takeOutOfOrder(QBoxLayout* layout, QWidget* widget) {
    layout->removeWidget(widget);
    if (!widget->isHidden()) {
        widget->hide();
    }
}

} // namespace

void placeInOrder(QBoxLayout* layout, const QList<QWidget*>& widgets) {
    const QSet<QWidget*> wanted(widgets.cbegin(), widgets.cend());
    for (int i = 0; i < widgets.size(); ++i) {
        // What went leaves first, so that a widget removed from the middle moves none after it.
        while (i < layout->count() && !wanted.contains(layout->itemAt(i)->widget())) {
            takeOutOfOrder(layout, layout->itemAt(i)->widget());
        }
        QWidget* widget = widgets[i];
        if (i < layout->count() && layout->itemAt(i)->widget() == widget) {
            continue;
        }
        // A widget still in the layout can only stand further on, since the slots before i are
        // settled; taking it out shifts none of them.
        if (layout->indexOf(widget) >= 0) {
            layout->removeWidget(widget);
        }
        layout->insertWidget(i, widget);
        if (widget->isHidden()) {
            widget->show();
        }
    }
    while (layout->count() > widgets.size()) {
        takeOutOfOrder(layout, layout->itemAt(layout->count() - 1)->widget());
    }
}

} // namespace tepali
