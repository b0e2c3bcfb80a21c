#pragma once

#include <optional>

#include <QLabel>
#include <QList>
#include <QWidget>

#include "apps/tepali_pos/checkout/parts/checkout_box.h"
#include "apps/tepali_pos/checkout/payment_draft.h"

class QAbstractButton;
class QVBoxLayout;

namespace tepali {

/// One taken payment, "pago-<n>": method and amount, the received and change of cash, the attached
/// alert, and the button "Quitar pago" ("quitar-pago-<n>").
class PaymentLine : public CheckoutBox {
    Q_OBJECT
public:
    explicit PaymentLine(QWidget* parent = nullptr);

    /// Shows `taken` as the payment numbered `number`.
    void showPayment(const TakenPayment& taken, qsizetype number);

Q_SIGNALS:
    void removeAsked();

private:
    QLabel* m_title;
    QLabel* m_change;
    QLabel* m_alert;
    QAbstractButton* m_remove;
};

/// The payments taken so far, one line each. Made once; `showDraft` updates the lines in place,
/// adding or taking away only those whose count changed.
class PaymentLines : public QWidget {
    Q_OBJECT
public:
    explicit PaymentLines(QWidget* parent = nullptr);

    void showDraft(const PaymentDraft& draft);

Q_SIGNALS:
    void removeAsked(qsizetype index);

private:
    QVBoxLayout* m_column;
    QList<PaymentLine*> m_lines;
};

/// The line "pagado": what the taken payments paid and what is left to pay.
class PaidLine : public QLabel {
    Q_OBJECT
public:
    explicit PaidLine(QWidget* parent = nullptr);

    void showDraft(const PaymentDraft& draft);
};

} // namespace tepali
