#pragma once

#include <QSize>

class QWidget;

namespace tepali::test {

/// Puts `content` alone in `window`, at `size`, shown and active, with its layouts settled.
void showAlone(QWidget& window, QWidget* content, QSize size);

/// Runs what is pending: queued shows, layouts, and the parts let go after a tap.
void settle();

} // namespace tepali::test
