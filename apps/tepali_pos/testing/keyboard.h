#pragma once

#include <Qt>

class QWidget;

namespace tepali::test {

/// Makes `window` the active window, as a person's click on it does, and lets the focus it gives on
/// opening land.
void activateAsClicked(QWidget* window);

/// Presses and releases `key` where a keyboard sends it: to the focused widget, else to the active
/// window. `autoRepeat`: the press is the repeat of a held key.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false);

} // namespace tepali::test
