/*
 * Builds a fixed-size push button outside focus and a dialog's Enter handling, then gives it the
 * key style.
 */
#include "tepali_ui/input/pad_key.h"

#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

PadKey::PadKey(QSize size, QWidget* parent)
    : QPushButton(parent)
    , m_size(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
    setButtonVariant(this, ButtonVariant::key);
}

} // namespace tepali
