#include "apps/tepali_pos/checkout/parts/change_box.h"

#include <QHBoxLayout>

#include "apps/tepali_pos/common/fitting_label.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

ChangeBox::ChangeBox(bool large, QWidget* parent)
    : CheckoutBox(TepaliColors::kPage, TepaliColors::kHairline, 1, Radius::control, parent)
    , m_amount(new FittingLabel(Money::zero.format(), large ? TextRole::totalMedium : TextRole::totalSmall,
                                Tone::neutral, Qt::AlignRight)) {
    setObjectName(QStringLiteral("vuelto"));
    auto* row = new QHBoxLayout(this);
    const int padding = large ? Space::m + Space::xxs : Space::s;
    row->setContentsMargins(Space::l, padding, Space::l, padding);
    row->addWidget(
        label(QStringLiteral("Vuelto"), large ? TextRole::lineHeavy : TextRole::bodyHeavy, Tone::muted));
    row->addWidget(m_amount, 1);
    setAccessibleName(QStringLiteral("Vuelto ") + Money::zero.format());
}

void ChangeBox::showChange(Money change) {
    m_amount->showText(change.format());
    if (const bool positive = change > Money::zero; positive != m_positive) {
        m_positive = positive;
        setTone(m_amount, positive ? Tone::success : Tone::neutral);
    }
    setAccessibleName(QStringLiteral("Vuelto ") + change.format());
}

} // namespace tepali
