#pragma once

#include <QWidget>

#include "apps/tepali_pos/checkout/payment_draft.h"

namespace tepali {

class AmountLine;
class ChangeBox;
class DiscountLines;
class FittingLabel;
class PaidLine;

/// The wide sheet's summary: the total to charge, the discount, the cash received, the change and
/// what the taken payments paid. Made once; `showDraft` updates it in place. The received line, the
/// change and the paid line keep their room while hidden, so that what lies under the summary stays
/// put when the cashier changes the method or the cash received, or takes a first part.
class SummaryAmounts : public QWidget {
    Q_OBJECT
public:
    /// `discountsOffered`: a discount may be applied, and its lines keep their room.
    SummaryAmounts(Money total, bool discountsOffered, QWidget* parent = nullptr);

    void showDraft(const PaymentDraft& draft);
    DiscountLines* discountLines() const { return m_discount; }
    /// "Total a cobrar" and the due, which the sheet places above the rest: whatever the rest
    /// scrolls to show (the customer a refusal asks for), the due stays in sight.
    QWidget* head() const { return m_head; }

private:
    QWidget* m_head;
    FittingLabel* m_due;
    DiscountLines* m_discount;
    QWidget* m_figures;
    AmountLine* m_received;
    ChangeBox* m_change;
    PaidLine* m_paid;
};

} // namespace tepali
