#include "tepali_ui/widgets/page_scroll.h"

#include <QScrollArea>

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

} // namespace tepali
