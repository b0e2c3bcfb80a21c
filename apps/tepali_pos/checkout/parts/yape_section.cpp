/*
 * Shows the state of the Yape alerts for the payment being made, and the alerts the cashier can
 * use for it. showDraft tests the special cases in order, and the first that holds is shown alone:
 * a chosen alert, a failed feed, a missing or inactive feed, a role without permission. Otherwise
 * it collects the parts that apply, fills their cards with _showCards and passes the list to
 * _showOnly. Taps leave as signals, and whether the other alerts are open is told by the caller on
 * each call.
 */
#include "apps/tepali_pos/checkout/parts/yape_section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/checkout/parts/kept_rows.h"
#include "apps/tepali_pos/checkout/parts/section_label.h"
#include "apps/tepali_pos/checkout/parts/shown_part.h"
#include "apps/tepali_pos/checkout/parts/yape_cards.h"
#include "apps/tepali_pos/checkout/parts/yape_notices.h"
#include "apps/tepali_pos/checkout/payment_alerts_watch.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

namespace {

QVBoxLayout* yapeColumn(QWidget* widget) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Space::s);
    return layout;
}

// Returns the label it was given, so that it can be used inside the constructor's initializer
// list.
QLabel* wrappedYapeText(QLabel* label) {
    label->setWordWrap(true);
    return label;
}

} // namespace

QString manualNoteText(const PaymentMethod& method) {
    return QStringLiteral("Confirma el pago en ") + method.name() +
           QStringLiteral(" antes de continuar. Tepali solo lo registra.");
}

YapeSection::YapeSection(QWidget* parent)
    : QWidget(parent)
    , m_offline(wrappedYapeText(tepali::label(
          QStringLiteral(
              "Sin conexión con las alertas de Yape: confirma el pago en el teléfono del negocio."),
          TextRole::bodyStrong, Tone::danger, QStringLiteral("yape-sin-conexion"))))
    , m_manual(wrappedYapeText(tepali::label(QString(), TextRole::labelLarge, Tone::muted)))
    , m_refused(wrappedYapeText(tepali::label(
          QStringLiteral("Tu rol no puede ver las alertas de pago: confirma el Yape como siempre."),
          TextRole::labelLarge, Tone::muted)))
    , m_silent(new SilentPhoneCard(QStringLiteral("celular-sin-senales")))
    , m_heading(wrappedYapeText(
          tepali::label(QString(), TextRole::bodyStrong, Tone::success, QStringLiteral("yape-encabezado"))))
    , m_matching{new QWidget, nullptr, {}, QStringLiteral("Es este pago"), true}
    , m_waiting(new QWidget)
    , m_waitingText(
          tepali::label(QString(), TextRole::lineStrong, Tone::neutral, QStringLiteral("yape-esperando")))
    , m_help(wrappedYapeText(
          tepali::label(QStringLiteral("Aparece aquí cuando llegue al teléfono del negocio. Si no "
                                       "llega, confirma el pago en el teléfono y cobra igual."),
                        TextRole::noteMedium, Tone::muted)))
    , m_toggle(alertButton(QString(), ButtonVariant::text))
    , m_others{new QWidget, nullptr, {}, QStringLiteral("Usar"), false} {
    QPushButton* remove = alertButton(QStringLiteral("Quitar"), ButtonVariant::text);
    remove->setObjectName(QStringLiteral("quitar-yape"));
    connect(remove, &QPushButton::clicked, this, &YapeSection::chosenRemoved);
    // Made here rather than in the initializer list because the card needs its finished button.
    m_chosen = new AlertCard(remove, true, QStringLiteral("Yape confirmado"));
    m_chosen->setObjectName(QStringLiteral("yape-elegido"));
    // Both groups start with a null column; it has to be set before _showCards adds a card to it.
    m_matching.column = yapeColumn(m_matching.holder);
    m_others.column = yapeColumn(m_others.holder);
    auto* waiting = new QHBoxLayout(m_waiting);
    waiting->setContentsMargins(0, 0, 0, 0);
    waiting->setSpacing(Space::s);
    waiting->addWidget(new IconView(TepaliIcon::hourglass, 20, QColor::fromRgba(TepaliColors::kMuted)));
    waiting->addWidget(m_waitingText, 1);
    m_toggle->setObjectName(QStringLiteral("otros-yape"));
    connect(m_toggle, &QPushButton::clicked, this, &YapeSection::othersToggled);

    QVBoxLayout* layout = yapeColumn(this);
    // The section's title is not among m_states, so it stays visible in every state.
    layout->addWidget(sectionLabel(QStringLiteral("Yape")));
    // This order is the order on screen, from top to bottom. A new part has to be added here, or
    // it would be neither placed in the column nor switched by _showOnly.
    m_states = {m_chosen,          m_offline, m_manual, m_refused, m_silent,       m_heading,
                m_matching.holder, m_waiting, m_help,   m_toggle,  m_others.holder};
    for (QWidget* part : m_states) {
        // Aligned left, the toggle keeps its natural width; the other parts fill the column.
        layout->addWidget(part, 0, part == m_toggle ? Qt::AlignLeft : Qt::Alignment());
    }
}

// Takes the complete list of what is to be seen, not a change to it: a part left out is hidden,
// even if it was visible before.
void YapeSection::_showOnly(const QList<QWidget*>& shown) {
    for (QWidget* part : m_states) {
        showPart(part, shown.contains(part));
    }
}

void YapeSection::showDraft(const PaymentDraft& draft, const PaymentAlertsWatch& watch, bool showOthers) {
    const QDateTime now = watch.now();
    // Comes first so that a Yape already chosen stays on show whatever the feed's state.
    if (const std::optional<PaymentAlert>& chosen = draft.chosenAlert()) {
        m_chosen->showAlert(*chosen, now);
        _showOnly({m_chosen});
        return;
    }
    const std::optional<PaymentAlertFeed>& feed = watch.feed();
    // Tested before the feed's content, so that after a failure no cards are shown even if the
    // watch still holds a feed.
    if (watch.feedFailed() && watch.active()) {
        _showOnly({m_offline});
        return;
    }
    // Covers a feed that has not arrived as well as one that is not active; both leave the cashier
    // to confirm by hand.
    if (!feed || !feed->active()) {
        m_manual->setText(manualNoteText(draft.method()));
        _showOnly({m_manual});
        return;
    }
    if (!feed->allowed()) {
        _showOnly({m_refused});
        return;
    }
    QList<QWidget*> shown;
    if (const std::optional<QString>& silentPhone = watch.silentPhone()) {
        m_silent->showText(*silentPhone);
        shown << m_silent;
    }
    const std::optional<Money> amount = draft.amount();
    QList<PaymentAlert> matching;
    QList<PaymentAlert> others;
    // Sorts by exact equality: with 25.00 to pay, an alert of 25.00 goes to `matching` and one of
    // 24.90 to `others`. While the draft has no amount, each alert goes to `others`.
    for (const PaymentAlert& alert : watch.freeAlerts(draft)) {
        (amount && alert.amount() == *amount ? matching : others).append(alert);
    }
    if (!matching.isEmpty()) {
        // One match is simply announced; with 3 the heading gives the number and asks the cashier
        // to pick the customer's, since the amount alone cannot tell them apart.
        m_heading->setText(matching.size() == 1
                               ? QStringLiteral("Llegó un Yape de este monto")
                               : QStringLiteral("Llegaron ") + QString::number(matching.size()) +
                                     QStringLiteral(" Yape de este monto: elige el del cliente"));
        shown << m_heading << m_matching.holder;
    } else {
        // A missing or zero amount is not named, so the text does not wait for a Yape of nothing.
        m_waitingText->setText(amount && *amount > Money::zero ? QStringLiteral("Esperando un Yape de ") +
                                                                     amount->format() + QStringLiteral("…")
                                                               : QStringLiteral("Esperando el Yape…"));
        shown << m_waiting << m_help;
    }
    // Also called with an empty list, which takes away the cards of alerts that no longer match.
    _showCards(m_matching, matching, now);
    if (!others.isEmpty()) {
        m_toggle->setText(showOthers ? QStringLiteral("Ocultar otros Yape")
                                     : QStringLiteral("Otros Yape recientes (") +
                                           QString::number(others.size()) + QStringLiteral(")"));
        m_toggle->setIcon(iconOf(showOthers ? TepaliIcon::collapse : TepaliIcon::expand, 18,
                                 QColor::fromRgba(TepaliColors::kBrandPurple)));
        shown << m_toggle;
        if (showOthers) {
            shown << m_others.holder;
        }
    }
    // While closed, the group gets an empty list and so holds no cards, though the toggle above
    // still gives the count from `others`.
    _showCards(m_others, showOthers ? others : QList<PaymentAlert>{}, now);
    // Left for last so that a part is filled before it first appears.
    _showOnly(shown);
}

void YapeSection::_showCards(Cards& cards, const QList<PaymentAlert>& alerts, const QDateTime& now) {
    // The index is ignored here, unlike in the split lines: the click handler holds the card
    // itself and asks it for its alert when tapped. A card reused for another alert therefore
    // sends the one it shows now.
    keepRows(cards.cards, alerts.size(), [this, &cards](qsizetype) {
        QPushButton* use =
            alertButton(cards.action, cards.filled ? ButtonVariant::filled : ButtonVariant::text);
        auto* card = new AlertCard(use, false, std::nullopt);
        connect(use, &QPushButton::clicked, this, [this, card] {
            if (card->alert()) {
                Q_EMIT alertUsed(*card->alert());
            }
        });
        cards.column->addWidget(card);
        return card;
    });
    for (qsizetype i = 0; i < alerts.size(); ++i) {
        // Set on each call because a reused card may stand for another alert: id "a1" gives
        // "yape-a1".
        cards.cards[i]->setObjectName(QStringLiteral("yape-") + alerts[i].id());
        cards.cards[i]->showAlert(alerts[i], now);
    }
}

} // namespace tepali
