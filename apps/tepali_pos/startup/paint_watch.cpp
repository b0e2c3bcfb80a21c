/*
 * An event filter that signals just before the watched widget handles a paint, and lets each event
 * go through.
 */
#include "apps/tepali_pos/startup/paint_watch.h"

#include <QEvent>
#include <QWidget>

namespace tepali {

PaintWatch::PaintWatch(QWidget* watched) {
    watched->installEventFilter(this);
}

bool PaintWatch::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        Q_EMIT painted();
    }
    return false;
}

} // namespace tepali
