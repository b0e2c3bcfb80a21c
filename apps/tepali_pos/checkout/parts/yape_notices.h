#pragma once

#include <optional>

#include <QWidget>

#include "apps/tepali_pos/checkout/payment_draft.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_tone.h"
#include "tepali_ui/widgets/tepali_icon.h"

class QLabel;
class QPushButton;

namespace tepali {

class CheckoutBox;
class PaymentAlertsWatch;
class SilentPhoneCard;

/// The notices over the payment section: the silent phone's warning while the method takes no
/// alerts, and the notice "aviso-yape" of a Yape of the amount due with "cobrar-con-este-yape" and
/// "no-es-este". Made once; `showDraft` updates them in place and hides what has nothing to say.
class YapeNotices : public QWidget {
    Q_OBJECT
public:
    explicit YapeNotices(QWidget* parent = nullptr);

    /// `busy`: the notice's Yape is being claimed.
    void showDraft(const PaymentDraft& draft, const PaymentAlertsWatch& watch, bool busy);

Q_SIGNALS:
    void chargeAsked(const tepali::PaymentAlert& alert);
    void rejectAsked(const tepali::PaymentAlert& alert);

private:
    void _showNotice(const PaymentAlert& alert, const PaymentDraft& draft, const QDateTime& now, bool busy);

    SilentPhoneCard* m_silent;
    CheckoutBox* m_notice;
    QLabel* m_title;
    QLabel* m_badge;
    QLabel* m_detail;
    QLabel* m_status;
    QPushButton* m_charge;
    QPushButton* m_reject;
    std::optional<PaymentAlert> m_alert;
    std::optional<Tone> m_statusTone;
};

/// A button of the Yape parts, with `icon` in the colour its variant writes in.
QPushButton* alertButton(const QString& text, ButtonVariant variant,
                         std::optional<TepaliIcon> icon = std::nullopt);

} // namespace tepali
