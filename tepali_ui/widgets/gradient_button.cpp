#include "tepali_ui/widgets/gradient_button.h"

#include <QEvent>
#include <QPushButton>

#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

namespace {

// The style sheet sets a button's minimum size whenever it polishes it (on showing, on a new parent,
// on a change of state):
// this puts the style's own minimum back each time.
class MinimumSizeKeeper : public QObject {
public:
    MinimumSizeKeeper(QWidget* button, QSize minimum)
        : QObject(button)
        , m_minimum(minimum) {
        button->installEventFilter(this);
        button->setMinimumSize(minimum.expandedTo(button->minimumSize()));
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Polish || type == QEvent::StyleChange || type == QEvent::EnabledChange ||
            type == QEvent::Show) {
            auto* button = static_cast<QWidget*>(watched);
            button->setMinimumSize(m_minimum.expandedTo(button->minimumSize()));
        }
        return false;
    }

private:
    QSize m_minimum;
};

} // namespace

TepaliGradientButton::TepaliGradientButton(std::optional<QSize> minimumSize, std::optional<QMargins> padding)
    : m_minimumSize(minimumSize)
    , m_padding(padding) {}

TepaliGradientButton TepaliGradientButton::styleFrom(std::optional<QSize> minimumSize,
                                                     std::optional<QMargins> padding) {
    return TepaliGradientButton(minimumSize, padding);
}

void TepaliGradientButton::applyTo(QPushButton* button) const {
    // The style sheet's filled rule paints the gradient for buttons marked with this property.
    button->setProperty("gradient", true);
    setButtonVariant(button, ButtonVariant::filled);
    QSize minimum = m_minimumSize.value_or(QSize());
    if (m_padding) {
        const QSize label = button->fontMetrics().size(Qt::TextSingleLine, button->text());
        minimum = minimum.expandedTo(label.grownBy(*m_padding));
    }
    if (minimum.isValid()) {
        new MinimumSizeKeeper(button, minimum);
    }
}

} // namespace tepali
