/*
 * Lays out a text and an amount in one row, both empty until `showLine` fills them and replaceable
 * in place after that.
 */
#include "apps/tepali_pos/checkout/parts/amount_line.h"

#include <QHBoxLayout>
#include <QLabel>

#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

AmountLine::AmountLine(std::optional<Tone> tone, QWidget* parent)
    : QWidget(parent)
    , m_label(tepali::label(QString(), TextRole::bodySemi, tone.value_or(Tone::muted)))
    , m_amount(tepali::label(QString(), TextRole::lineStrong, tone.value_or(Tone::neutral))) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, Space::xxs, 0, Space::xxs);
    row->setSpacing(Space::s);
    // The stretch hands the spare width to the label, which pushes the amount to the right edge.
    row->addWidget(m_label, 1);
    row->addWidget(m_amount);
}

void AmountLine::showLine(const QString& label, const QString& amount) {
    m_label->setText(label);
    m_amount->setText(amount);
}

} // namespace tepali
