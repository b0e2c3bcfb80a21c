#include "apps/tepali_pos/checkout/parts/discount_lines.h"

#include <QVBoxLayout>

#include "apps/tepali_pos/checkout/parts/amount_line.h"
#include "apps/tepali_pos/checkout/parts/shown_part.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

DiscountLines::DiscountLines(Money total, QWidget* parent)
    : QWidget(parent)
    , m_discount(new AmountLine(Tone::success, QStringLiteral("quitar-descuento"))) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, Space::s, 0, 0);
    layout->setSpacing(0);
    auto* subtotal = new AmountLine;
    subtotal->showLine(QStringLiteral("Subtotal"), total.format());
    layout->addWidget(subtotal);
    connect(m_discount, &AmountLine::removeAsked, this, &DiscountLines::removeAsked);
    layout->addWidget(m_discount);
}

void DiscountLines::showDraft(const PaymentDraft& draft) {
    const std::optional<Discount>& applied = draft.discount();
    if (applied) {
        m_discount->showLine(applied->name(), QStringLiteral("−") + draft.discountAmount().format());
    }
    showPart(this, applied.has_value());
}

} // namespace tepali
