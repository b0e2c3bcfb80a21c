#include "apps/tepali_pos/checkout/parts/change_box.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/fitting_label.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

ChangeBox::ChangeBox(bool large, QWidget* parent)
    : CheckoutBox(TepaliColors::kPage, TepaliColors::kHairline, 1, Radius::control, parent)
    , m_large(large)
    , m_caption(label(QStringLiteral("Vuelto"), large ? TextRole::lineHeavy : TextRole::caption, Tone::muted))
    , m_amount(new FittingLabel(Money::zero.format(), large ? TextRole::totalMedium : TextRole::figureXLarge,
                                Tone::neutral, large ? Qt::AlignRight : Qt::AlignLeft)) {
    setObjectName(QStringLiteral("vuelto"));
    setAccessibleName(QStringLiteral("Vuelto ") + Money::zero.format());
    if (large) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(Space::l, Space::m + Space::xxs, Space::l, Space::m + Space::xxs);
        row->addWidget(m_caption);
        row->addWidget(m_amount, 1);
        return;
    }
    // Beside the main button of a phone's bar: the word over the figure, which takes the box's whole
    // width, within the button's height.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Space::m, 0, Space::m, 0);
    column->setSpacing(0);
    column->addWidget(m_caption);
    column->addWidget(m_amount);
}

void ChangeBox::showChange(Money change) {
    if (change.format() != m_amount->text()) {
        m_amount->showText(change.format());
        // A row that shares its width with the box measures the new figure.
        updateGeometry();
    }
    if (const bool positive = change > Money::zero; positive != m_positive) {
        m_positive = positive;
        setTone(m_amount, positive ? Tone::success : Tone::neutral);
    }
    setAccessibleName(QStringLiteral("Vuelto ") + change.format());
}

int ChangeBox::largestPixels() const {
    return m_amount->rolePixels();
}

int ChangeBox::widthAt(int pixels) const {
    const QMargins margins = layout()->contentsMargins();
    // The compact box holds the word over the figure, the large one beside it.
    const int figure = m_amount->widthAt(pixels);
    const int caption = m_caption->sizeHint().width();
    const int inside = m_large ? caption + layout()->spacing() + figure : std::max(caption, figure);
    return margins.left() + inside + margins.right();
}

} // namespace tepali
