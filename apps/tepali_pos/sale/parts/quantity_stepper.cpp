/*
 * Builds a row of two square buttons around a number and turns presses into calls of the owner's
 * callback. A press changes nothing shown: it passes the neighbouring value to `m_onChanged`,
 * while the label, `m_value` and the state of the minus button change only in `setValue`. An owner
 * that does not call back thus refuses the step, and the next press reports the same value again.
 */
#include "apps/tepali_pos/sale/parts/quantity_stepper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

namespace {

QToolButton* stepButton(bool plus, bool large, const QString& tip) {
    auto* button = new QToolButton;
    const int iconSize = large ? 26 : 20;
    button->setIcon(iconOf(plus ? TepaliIcon::stepUp : TepaliIcon::stepDown, iconSize,
                           QColor::fromRgba(TepaliColors::kBrandPurple)));
    button->setIconSize({iconSize, iconSize});
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    // A press leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    setButtonVariant(button, ButtonVariant::outlined);
    const int side = large ? 52 : 48;
    button->setFixedSize(side, side);
    return button;
}

} // namespace

QuantityStepper::QuantityStepper(int value, int minimum, std::function<void(int)> onChanged, bool large,
                                 QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_minimum(minimum)
    , m_onChanged(std::move(onChanged))
    , m_minus(stepButton(false, large, QStringLiteral("Quitar uno")))
    , m_label(new QLabel)
    , m_plus(stepButton(true, large, QStringLiteral("Agregar uno"))) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Space::xs);
    m_minus->setObjectName(QStringLiteral("cantidad-menos"));
    m_plus->setObjectName(QStringLiteral("cantidad-mas"));
    m_label->setObjectName(QStringLiteral("cantidad-valor"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFixedWidth(large ? 48 : 36);
    TepaliTheme::setTextStyle(m_label, {textFont(large ? TextRole::titleLargeHeavy : TextRole::figureSmall),
                                        QColor::fromRgba(TepaliColors::kInk)});
    row->addWidget(m_minus);
    row->addWidget(m_label);
    row->addWidget(m_plus);
    connect(m_minus, &QToolButton::clicked, this, [this] {
        if (m_value > m_minimum) {
            m_onChanged(m_value - 1);
        }
    });
    connect(m_plus, &QToolButton::clicked, this, [this] { m_onChanged(m_value + 1); });
    // Comes after the buttons and label exist, since it sets them up: value 1 with minimum 1
    // starts with minus disabled.
    setValue(value);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Neither clamps nor calls `m_onChanged`, so the owner can call it from inside that callback
// without a loop. A value under the minimum is shown as given.
void QuantityStepper::setValue(int value) {
    m_value = value;
    m_label->setText(QString::number(value));
    m_minus->setEnabled(value > m_minimum);
}

} // namespace tepali
