/*
 * Styles a push button once, as gradient or filled, and sends its clicks to a stored action whose
 * presence decides whether the button is enabled.
 */
#include "tepali_ui/widgets/primary_button.h"

#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/gradient_button.h"

namespace tepali {

TepaliPrimaryButton::TepaliPrimaryButton(const QString& label, std::function<void()> onPressed, bool expand,
                                         bool gradient, QWidget* parent)
    : QPushButton(label, parent) {
    if (gradient) {
        TepaliGradientButton::styleFrom().applyTo(this);
    } else {
        setButtonVariant(this, ButtonVariant::filled);
    }
    setSizePolicy(expand ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Connected once and reading the member at click time, so a replaced action needs no new
    // connection.
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_onPressed) {
            m_onPressed();
        }
    });
    setOnPressed(std::move(onPressed));
}

void TepaliPrimaryButton::setOnPressed(std::function<void()> onPressed) {
    m_onPressed = std::move(onPressed);
    // Tests the member, since the parameter has been moved from.
    setEnabled(static_cast<bool>(m_onPressed));
}

} // namespace tepali
