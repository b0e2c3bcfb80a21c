/*
 * Runs a caller's drawing function in logical pixels on a pixmap with twice as many device pixels
 * each way, then wraps it as an icon.
 */
#include "apps/tepali_pos/sale/parts/drawn_icon.h"

#include <QPainter>
#include <QPixmap>

namespace tepali {

QIcon drawnIcon(int size, const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    return QIcon(pixmap);
}

} // namespace tepali
