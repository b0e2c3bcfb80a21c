#pragma once

#include <QWidget>

#include "apps/tepali_pos/checkout/payment_draft.h"

namespace tepali {

class AmountLine;

/// The subtotal and the applied discount, with the button "quitar-descuento" that takes the discount
/// off. Made once; `showDraft` updates it in place and hides it while no discount is applied. With
/// `keepsRoom` its room is kept while hidden, so that applying one moves nothing (the wide summary,
/// where the room is there to spare); without, applying one brings the lines in as an input's
/// addition, pushing down what lies after them (the narrow header, where a phone has no room to
/// keep empty).
class DiscountLines : public QWidget {
    Q_OBJECT
public:
    DiscountLines(Money total, bool keepsRoom, QWidget* parent = nullptr);

    void showDraft(const PaymentDraft& draft);

Q_SIGNALS:
    void removeAsked();

private:
    AmountLine* m_discount;
};

} // namespace tepali
