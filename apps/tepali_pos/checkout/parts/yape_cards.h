#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include "apps/tepali_pos/checkout/parts/checkout_box.h"
#include "tepali_core/inbox/payment_alert.h"

class QLabel;

namespace tepali {

/// The badge "Prueba" of an alert that only tried the link.
QLabel* testBadge();

/// The warning that the business's phone sent no signals lately. Made once; `showText` shows each
/// new warning in place.
class SilentPhoneCard : public CheckoutBox {
    Q_OBJECT
public:
    explicit SilentPhoneCard(const QString& key, QWidget* parent = nullptr);

    void showText(const QString& text);

private:
    QLabel* m_text;
};

/// One alert in the Yape section: its amount, sender, age and code, with `action` at its end, under
/// `header` when given. Made once; `showAlert` shows each alert in place.
class AlertCard : public CheckoutBox {
    Q_OBJECT
public:
    AlertCard(QWidget* action, bool highlighted, const std::optional<QString>& header,
              QWidget* parent = nullptr);

    void showAlert(const PaymentAlert& alert, const QDateTime& now);
    const std::optional<PaymentAlert>& alert() const { return m_alert; }

private:
    std::optional<PaymentAlert> m_alert;
    QLabel* m_amount;
    QLabel* m_badge;
    QLabel* m_sender;
    QLabel* m_code;
};

} // namespace tepali
