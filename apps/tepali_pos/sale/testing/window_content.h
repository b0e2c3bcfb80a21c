#pragma once

#include <QSize>

#include "tepali_ui/testing/widget_driver.h"

class QWidget;

namespace tepali::test {

/// Puts `content` alone in `window`, at `size`, shown and active, with its layouts settled.
void showAlone(QWidget& window, QWidget* content, QSize size);

/// Runs what is pending: queued shows, layouts, and the parts let go after a tap.
inline void settle() {
    WidgetDriver::settle();
}

} // namespace tepali::test
