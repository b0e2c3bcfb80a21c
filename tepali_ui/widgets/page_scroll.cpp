#include "tepali_ui/widgets/page_scroll.h"

#include <QScrollArea>
#include <QScrollBar>

#include "tepali_ui/theme/tepali_theme.h"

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

} // namespace tepali
