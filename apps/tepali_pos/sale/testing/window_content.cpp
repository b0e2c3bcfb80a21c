/*
 * Gives the window a fresh layout around one widget; the old layout is deleted first because Qt
 * refuses a second one on the same widget.
 */
#include "apps/tepali_pos/sale/testing/window_content.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

namespace tepali::test {

void showAlone(QWidget& window, QWidget* content, QSize size) {
    delete window.layout();
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    window.resize(size);
    window.show();
    QApplication::setActiveWindow(&window);
    WidgetDriver::settle();
}

} // namespace tepali::test
