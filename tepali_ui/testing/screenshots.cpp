/*
 * Grabs the widget's whole window into a pixmap, paints the other visible top-level windows over
 * it and saves the result as a PNG.
 */
#include "tepali_ui/testing/screenshots.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace tepali {

void saveScreenshot(QWidget* widget, const QString& name) {
    const QString folder = qEnvironmentVariable("TEPALI_SCREENSHOTS");
    if (folder.isEmpty()) {
        return;
    }
    QDir().mkpath(folder);
    QWidget* window = widget->window();
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && other->isWindow()) {
            // With this window at (100, 50), a dialog at (150, 90) is drawn at (50, 40).
            painter.drawPixmap(other->geometry().topLeft() - window->geometry().topLeft(), other->grab());
        }
    }
    painter.end();
    picture.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace tepali
