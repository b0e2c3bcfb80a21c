#pragma once

#include <QWidget>

#include "apps/tepali_pos/checkout/payment_draft.h"

class QLabel;

namespace tepali {

class PaymentAlertsWatch;
class YapeSection;

/// What a method other than cash shows under the amount: the Yape section of a method that takes
/// payment alerts, else the note that the cashier confirms the payment; in the wide layout, the keys
/// that charge and close. Made once; `showDraft` updates it in place and hides it for cash.
class OtherMethodSection : public QWidget {
    Q_OBJECT
public:
    explicit OtherMethodSection(bool wide, QWidget* parent = nullptr);

    /// `showOthers`: the other recent alerts are unfolded.
    void showDraft(const PaymentDraft& draft, const PaymentAlertsWatch& watch, bool showOthers);

    YapeSection* yape() const { return m_yape; }

private:
    QLabel* m_note;
    YapeSection* m_yape;
};

} // namespace tepali
