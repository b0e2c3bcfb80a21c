/*
 * Ties Yape payment alerts to the checkout sheet, either through a notice that charges the amount
 * due in one tap or through alerts attached to payments and claimed at the end. Both paths raise
 * the busy flag before they wait on the watch, and check afterwards that the sheet still exists
 * and is shown before touching its state. A refused claim keeps the sheet open with an error, and
 * a refusal because the alert was taken also asks for a new poll.
 */
#include "apps/tepali_pos/checkout/checkout_sheet_state.h"

#include <algorithm>

#include <QPointer>

#include "apps/tepali_pos/data/context/pos_error.h"
#include "apps/tepali_pos/checkout/payment_alerts_watch.h"

namespace tepali {

void CheckoutSheetState::_syncNotice() {
    if (m_watch->update(m_draft, m_busy)) {
        _refresh();
    }
}

QCoro::Task<> CheckoutSheetState::_chargeNotice(PaymentAlert alert) {
    const std::optional<PaymentMethod> yape = m_draft.yapeMethod();
    const std::optional<PaymentAlert> candidate = m_watch->noticeCandidate(m_draft);
    // The notice may be out of date by the time it is tapped, so the alert must still be the
    // current candidate, with the same id, and no claim or missing document may stand in the way.
    if (!yape || m_busy || m_draft.documentProblem() || !candidate || candidate->id() != alert.id() ||
        !m_watch->canClaim()) {
        co_return;
    }
    // Fixed before the wait, so that the amount charged is the one due when the cashier tapped.
    const Payment payment(*yape, m_draft.due());
    _changeState([&] {
        m_busy = true;
        m_draft = m_draft.withMethod(*yape);
        m_error.reset();
    });
    QPointer<CheckoutSheetState> self(this);
    std::optional<ClaimRefusal> refusal;
    try {
        auto claiming = m_watch->claim(alert);
        refusal = co_await std::move(claiming);
    } catch (...) {
        // An exception takes the same path as a refusal that is not "taken": the sheet stays open
        // and the cashier is told to confirm by hand.
        refusal = ClaimRefusal{false, describePosError(std::current_exception())};
    }
    if (!self || !_shown()) {
        co_return;
    }
    if (!refusal) {
        _close(m_draft.result({payment}));
        co_return;
    }
    const QString failure =
        refusal->taken ? refusal->reason + QStringLiteral(": no era de este cliente. Revisa cómo pagó.")
                       : QStringLiteral("No se pudo confirmar el Yape con la alerta (") + refusal->reason +
                             QStringLiteral("). Confírmalo en el teléfono del negocio y cobra a mano.");
    _changeState([&] {
        m_busy = false;
        // Set aside after either kind of refusal, so that the notice does not propose this alert
        // again.
        m_watch->setAside(alert.id());
        m_error = failure;
    });
    if (refusal->taken) {
        m_watch->poll();
    }
}

void CheckoutSheetState::_rejectNotice(const PaymentAlert& alert) {
    _changeState([&] {
        m_watch->setAside(alert.id());
        m_error.reset();
    });
}

void CheckoutSheetState::_useAlert(const PaymentAlert& alert) {
    if (m_busy) {
        return;
    }
    const Money remaining = m_draft.remaining();
    // An alert equal to what remains is accepted: with S/ 26.00 left, one of 26.00 passes and one
    // of 39.00 is refused without changing the draft.
    if (remaining < alert.amount()) {
        _changeState([&] {
            m_error = QStringLiteral("Ese Yape (") + alert.amount().format() +
                      QStringLiteral(") es mayor que lo que falta cobrar (") + remaining.format() +
                      QStringLiteral(")");
        });
        return;
    }
    _changeState([&] {
        m_draft = m_draft.usingAlert(alert);
        _showEntry();
        m_showOtherAlerts = false;
        m_error.reset();
    });
}

// Answers true when the charge may go on, which includes a list with no alerts at all. False means
// that a claim was refused or the sheet went away during the wait.
QCoro::Task<bool> CheckoutSheetState::_claimAlerts(QList<std::optional<PaymentAlert>> alerts) {
    if (std::none_of(alerts.begin(), alerts.end(), [](const auto& alert) { return alert.has_value(); })) {
        co_return true;
    }
    _changeState([this] {
        m_busy = true;
        m_error.reset();
    });
    QPointer<CheckoutSheetState> self(this);
    std::optional<RefusedClaim> refused;
    try {
        auto claiming = m_watch->claimEach(std::move(alerts));
        refused = co_await std::move(claiming);
    } catch (...) {
        if (self && _shown()) {
            // The sheet is freed before the error goes on to the caller; otherwise it would stay
            // busy.
            _changeState([this] { m_busy = false; });
        }
        throw;
    }
    if (!self || !_shown()) {
        co_return false;
    }
    if (!refused) {
        _changeState([this] { m_busy = false; });
        co_return true;
    }
    const bool taken = refused->refusal.taken;
    _changeState([&] {
        // The index finds the payment whose claim was refused. A taken alert costs that payment,
        // and the entry fields are rewritten; after another failure it stays as a Yape without an
        // alert, so the next charge can go through by hand.
        m_draft = m_draft.afterRefusedClaim(refused->index, taken);
        if (taken) {
            _showEntry();
            m_error =
                refused->refusal.reason + QStringLiteral(". Se quitó ese pago: revisa cómo pagó el cliente.");
        } else {
            m_error =
                QStringLiteral("No se pudo confirmar el Yape con la alerta (") + refused->refusal.reason +
                QStringLiteral("). Quedó como Yape sin alerta: confírmalo en el teléfono del negocio y toca "
                               "Cobrar otra vez.");
        }
        m_busy = false;
    });
    if (taken) {
        m_watch->poll();
    }
    co_return false;
}

} // namespace tepali
