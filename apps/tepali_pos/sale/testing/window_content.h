#pragma once

#include <QSize>

#include "tepali_ui/testing/widget_driver.h"

class QWidget;

namespace tepali::test {

/// Puts `content` alone in `window`, at `size`, shown and active, with its layouts settled.
void showAlone(QWidget& window, QWidget* content, QSize size);

} // namespace tepali::test
