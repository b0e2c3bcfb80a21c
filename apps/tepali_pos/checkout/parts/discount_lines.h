#pragma once

#include <QWidget>

#include "apps/tepali_pos/checkout/payment_draft.h"

namespace tepali {

class AmountLine;

/// The subtotal and the applied discount, with the button "quitar-descuento" that takes the discount
/// off. Made once; `showDraft` updates it in place and hides it while no discount is applied. While
/// a discount may be applied (`offered`) its room is kept, so that applying one moves nothing.
class DiscountLines : public QWidget {
    Q_OBJECT
public:
    DiscountLines(Money total, bool offered, QWidget* parent = nullptr);

    void showDraft(const PaymentDraft& draft);

Q_SIGNALS:
    void removeAsked();

private:
    AmountLine* m_discount;
};

} // namespace tepali
