#pragma once

#include <QWidget>

#include "apps/tepali_pos/checkout/payment_draft.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/tepali_icon.h"

class QPushButton;

namespace tepali {

/// What else the cashier may do with the bill: "Aplicar descuento", "Dividir cuenta" and "Pagar con
/// dos métodos", each while the draft allows it. Made once; `showDraft` shows the ones allowed and
/// hides the row when none is.
class FurtherActions : public QWidget {
    Q_OBJECT
public:
    /// `offersDiscounts`: the business has discounts to apply. With `keepsRoom` the discount's button
    /// keeps its room once a discount hides it (the wide pane); without, the actions after it close
    /// up, as after any part the draft takes away (a phone's sheet).
    FurtherActions(bool offersDiscounts, bool keepsRoom, QWidget* parent = nullptr);

    void showDraft(const PaymentDraft& draft);

Q_SIGNALS:
    void discountAsked();
    void splitAsked();
    void twoMethodsAsked();

private:
    bool m_offersDiscounts;
    QPushButton* m_discount;
    QPushButton* m_split;
    QPushButton* m_twoMethods;
};

/// An outlined action of the payment sheet with `icon` in the brand's colour.
QPushButton* sheetActionButton(const QString& text, TepaliIcon icon, const QString& key,
                               ButtonVariant variant);

} // namespace tepali
