/*
 * Shows a subtotal and the discount under it, with a button to take the discount off. `showDraft`
 * rewrites the discount's line from the draft and shows or hides the whole part. The button only
 * emits `removeAsked`, so nothing changes here until a new draft is shown.
 */
#include "apps/tepali_pos/checkout/parts/discount_lines.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "apps/tepali_pos/checkout/parts/amount_line.h"
#include "apps/tepali_pos/checkout/parts/close_button.h"
#include "apps/tepali_pos/checkout/parts/shown_part.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/kept_room.h"

namespace tepali {

DiscountLines::DiscountLines(Money total, bool keepsRoom, QWidget* parent)
    : QWidget(parent)
    , m_discount(new AmountLine(Tone::success)) {
    setObjectName(QStringLiteral("lineas-descuento"));
    if (keepsRoom) {
        keepRoomWhenHidden(this);
    }
    // The button that takes the discount off ends its line and stands beside the subtotal too,
    // so that the two lines take no more room than the button.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, Space::s, 0, 0);
    row->setSpacing(Space::xs);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    auto* subtotal = new AmountLine;
    // The subtotal is written only here, so a different total needs a new `DiscountLines`.
    subtotal->showLine(QStringLiteral("Subtotal"), total.format());
    lines->addWidget(subtotal);
    lines->addWidget(m_discount);
    row->addLayout(lines, 1);
    QAbstractButton* remove =
        closeIconButton(QStringLiteral("Quitar descuento"), [this] { Q_EMIT removeAsked(); });
    remove->setObjectName(QStringLiteral("quitar-descuento"));
    row->addWidget(remove, 0, Qt::AlignBottom);
}

void DiscountLines::showDraft(const PaymentDraft& draft) {
    const std::optional<Discount>& applied = draft.discount();
    // Without a discount the old texts stay in the line, as the whole part is hidden below; the
    // minus sign is put before the amount here.
    if (applied) {
        m_discount->showLine(applied->name(), QStringLiteral("−") + draft.discountAmount().format());
    }
    showPart(this, applied.has_value());
}

} // namespace tepali
