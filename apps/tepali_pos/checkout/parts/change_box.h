#pragma once

#include "apps/tepali_pos/checkout/parts/checkout_box.h"
#include "tepali_core/base/money.h"

class QLabel;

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
    /// The size of the figure's font, the largest it shows at.
    int largestPixels() const;
    /// The width the box takes to show its figure whole at `pixels`.
    int widthAt(int pixels) const;

private:
    bool m_large;
    QLabel* m_caption;
    FittingLabel* m_amount;
    bool m_positive = false;
};

} // namespace tepali
