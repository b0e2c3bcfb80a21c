#pragma once

#include <QList>
#include <QWidget>

#include "apps/tepali_pos/checkout/payment_draft.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tepali {

class AlertCard;
class PaymentAlertsWatch;
class SilentPhoneCard;

/// The section "Yape" of a method that takes payment alerts: the alert chosen, else why there are
/// none to show, else the alerts of the amount (or the wait for one) and, folded, the other recent
/// ones. Made once; `showDraft` updates it in place, adding or taking away only the cards whose
/// count changed.
class YapeSection : public QWidget {
    Q_OBJECT
public:
    explicit YapeSection(QWidget* parent = nullptr);

    /// `showOthers`: the other recent alerts are unfolded.
    void showDraft(const PaymentDraft& draft, const PaymentAlertsWatch& watch, bool showOthers);

Q_SIGNALS:
    void alertUsed(const tepali::PaymentAlert& alert);
    void chosenRemoved();
    void othersToggled();

private:
    /// Cards of one kind, kept from one draft to the next.
    struct Cards {
        QWidget* holder;
        QVBoxLayout* column;
        QList<AlertCard*> cards;
        QString action;
        bool filled;
    };
    void _showCards(Cards& cards, const QList<PaymentAlert>& alerts, const QDateTime& now);
    /// Shows the parts of one state only: the section label always, then `shown`.
    void _showOnly(const QList<QWidget*>& shown);

    AlertCard* m_chosen;
    QLabel* m_offline;
    QLabel* m_manual;
    QLabel* m_refused;
    SilentPhoneCard* m_silent;
    QLabel* m_heading;
    Cards m_matching;
    QWidget* m_waiting;
    QLabel* m_waitingText;
    QLabel* m_help;
    QPushButton* m_toggle;
    Cards m_others;
    QList<QWidget*> m_states;
};

/// The note of a method the sheet only registers: the cashier confirms the payment.
QString manualNoteText(const PaymentMethod& method);

} // namespace tepali
