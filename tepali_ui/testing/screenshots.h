#pragma once

#include <QString>

class QWidget;

namespace tepali {

/// When TEPALI_SCREENSHOTS names a folder, writes `<name>.png` there: `widget`'s window with every
/// other open window (dialogs, sheets) drawn over it where it lies on the screen. Otherwise does
/// nothing. For review by eye only; tests never compare the pictures.
void saveScreenshot(QWidget* widget, const QString& name);

} // namespace tepali
