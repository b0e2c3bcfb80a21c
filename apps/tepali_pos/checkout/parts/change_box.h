#pragma once

#include "apps/tepali_pos/checkout/parts/checkout_box.h"
#include "tepali_core/base/money.h"

namespace tepali {

class FittingLabel;

/// The change box "vuelto": "Vuelto" and the change, green above zero; `large` (the wide summary)
/// holds them side by side, the compact one (beside a phone's main button) the word over the figure.
/// Made once; `showChange` shows each new change in place.
class ChangeBox : public CheckoutBox {
    Q_OBJECT
public:
    explicit ChangeBox(bool large, QWidget* parent = nullptr);

    void showChange(Money change);

private:
    FittingLabel* m_amount;
    bool m_positive = false;
};

} // namespace tepali
