#include "tepali_ui/widgets/page_scroll.h"

#include <algorithm>

#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

namespace {

/// Holds a scroll area's content down to the bottom of the view before each new layout of it.
class ScrolledViewFloor : public QObject {
public:
    explicit ScrolledViewFloor(QScrollArea* area)
        : QObject(area->widget())
        , m_area(area) {
        area->widget()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Seen before the content's layout takes in what changed, while the bar still shows where
        // the person scrolled to.
        if (event->type() == QEvent::LayoutRequest) {
            auto* content = static_cast<QWidget*>(watched);
            const int scrolled = m_area->verticalScrollBar()->value();
            const int needed = content->layout() ? content->layout()->totalMinimumSize().height() : 0;
            content->setMinimumHeight(scrolled > 0 ? std::max(needed, scrolled + m_area->viewport()->height())
                                                   : 0);
        }
        return false;
    }

private:
    QScrollArea* m_area;
};

} // namespace

void keepScrolledView(QScrollArea* area) {
    new ScrolledViewFloor(area);
}

void setPageScroll(QScrollArea* area, PageScrollLook look) {
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    if (!look.sideways) {
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    if (look.clear) {
        area->viewport()->setAutoFillBackground(false);
    }
    // The bar keeps its room from the start and shows only while there is something to scroll:
    // content that grows past the view does not narrow under the finger when the bar appears.
    QScrollBar* bar = area->verticalScrollBar();
    setThinScrollBar(area);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setStyleProperty(bar, "idle", bar->maximum() <= bar->minimum());
    QObject::connect(bar, &QScrollBar::rangeChanged, bar, [bar](int minimum, int maximum) {
        if (bar->property("idle").toBool() != (maximum <= minimum)) {
            setStyleProperty(bar, "idle", maximum <= minimum);
        }
    });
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
        // A widget already whole in sight stays where it is: a scroll for a margin alone would move
        // what lies around it under the finger.
        if (QRect(-area->widget()->pos(), area->viewport()->size()).contains(rect)) {
            continue;
        }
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
