#include "tepali_ui/widgets/page_scroll.h"

#include <algorithm>

#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

namespace tepali {

void setPageScroll(QScrollArea* area, PageScrollLook look) {
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    if (!look.sideways) {
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    if (look.clear) {
        area->viewport()->setAutoFillBackground(false);
    }
}

void scrollIntoSight(QWidget* widget, int margin) {
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        auto* area = up->parentWidget() ? qobject_cast<QScrollArea*>(up->parentWidget()) : nullptr;
        if (!area || area->viewport() != up || !area->widget()) {
            continue;
        }
        if (QLayout* layout = area->widget()->layout()) {
            layout->activate();
        }
        // The whole widget, not only a field's cursor as the area's own look-up would.
        const QRect rect(widget->mapTo(area->widget(), QPoint()), widget->size());
        if (rect.height() > area->viewport()->height()) {
            area->verticalScrollBar()->setValue(rect.top());
            continue;
        }
        const int room = std::clamp((area->viewport()->height() - rect.height()) / 2, 0, margin);
        const QPoint middle = rect.topLeft() + QPoint(rect.width() / 2, rect.height() / 2);
        area->ensureVisible(middle.x(), middle.y(), rect.width() - rect.width() / 2,
                            rect.height() - rect.height() / 2 + room);
    }
}

} // namespace tepali
