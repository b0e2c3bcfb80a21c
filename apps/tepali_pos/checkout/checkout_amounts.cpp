/*
 * Holds the amounts side of the checkout sheet: the share due for ticked lines, the labels, and
 * the handlers for typing, discounts, splits and payments. A handler replaces the draft with a new
 * one inside _changeState and clears the last error. Where the draft decides new amounts, the
 * entry fields are rewritten after the replacement, since they are filled from it. Typing goes the
 * other way, from the field to the draft, and leaves the edited field alone.
 */
#include "apps/tepali_pos/checkout/checkout_amounts.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include "apps/tepali_pos/checkout/checkout_sheet_state.h"
#include "apps/tepali_pos/common/money_field.h"
#include "tepali_ui/input/whole_text_focus.h"
#include "tepali_ui/widgets/page_scroll.h"

namespace tepali {

namespace {

// The product of two 64-bit amounts can exceed 64 bits, so it is worked out in 128.
__extension__ using Wide = __int128;

} // namespace

Money shareOfDue(Money ticked, Money due, Money total) {
    if (total.cents() == 0) {
        return Money::zero;
    }
    // Adding half the total before dividing rounds to the nearest cent. With 1300 ticked of 3900
    // and 3500 due: (4550000 + 1950) / 3900 gives 1167, where plain division would give 1166. The
    // rounding holds for amounts that are not negative.
    const Wide share = (Wide(ticked.cents()) * due.cents() + total.cents() / 2) / total.cents();
    return Money(static_cast<qint64>(share));
}

QString CheckoutSheetState::_title() const {
    if (m_sheet.label && !m_sheet.label->isEmpty()) {
        return QStringLiteral("Cobrar ") + *m_sheet.label;
    }
    return QStringLiteral("Cobrar");
}

QString CheckoutSheetState::_buttonLabel() const {
    if (m_busy) {
        return QStringLiteral("Confirmando el Yape…");
    }
    return m_draft.chargeLabel();
}

void CheckoutSheetState::_showEntry() {
    m_amountField->showAmount(m_draft.amount());
    _showReceived();
}

void CheckoutSheetState::_showReceived() {
    const std::optional<Money> received = m_draft.received();
    // Raised just around the sheet's own write to the field and lowered before returning; an early
    // return in between would leave it up.
    m_writingFields = true;
    showWritten(m_receivedInput, received ? received->toInput() : QString());
    m_writingFields = false;
}

// Changes the draft without calling _changeState, unlike the handlers below.
void CheckoutSheetState::_resetAmounts() {
    m_draft = m_draft.resetEntry();
    _showEntry();
}

void CheckoutSheetState::_chooseMethod(const PaymentMethod& method) {
    _changeState([&] {
        m_draft = m_draft.withMethod(method);
        // The cash typed before stays, yet the next digit starts anew, as after the sheet wrote it.
        showWritten(m_receivedInput, m_receivedInput->text());
        m_error.reset();
    });
    _focusSoon(true);
}

void CheckoutSheetState::_onAmountChanged(std::optional<Money> value) {
    _changeState([&] {
        // Read from the old draft, before the typed amount replaces it. When the amount is empty
        // or unreadable, the received field keeps its text.
        const bool receivedFollows = m_draft.receivedFollowsAmount() && value;
        m_draft = m_draft.withAmountTyped(value);
        if (receivedFollows) {
            _showReceived();
        }
        m_error.reset();
    });
}

void CheckoutSheetState::_onReceivedEdited() {
    _changeState([this] {
        // The field is not rewritten here, as that would disturb the text and cursor under the
        // cashier's typing.
        m_draft = m_draft.withReceivedTyped(MoneyField::valueOf(*m_receivedInput));
        m_error.reset();
    });
}

void CheckoutSheetState::_setReceived(Money amount) {
    _changeState([&] {
        m_draft = m_draft.withReceived(amount);
        _showReceived();
        m_error.reset();
    });
    _focusSoon();
}

void CheckoutSheetState::_startReceived(QKeyEvent* digit) {
    // The field takes the key as the cashier's own typing, over its whole text: what follows goes on
    // from it, and a tap in it places the cursor.
    m_receivedInput->setFocus(Qt::OtherFocusReason);
    // With everything selected the digit replaces the old text: 5 typed over "20.00" leaves "5".
    // Focus comes first, and sendEvent delivers the key before it returns.
    m_receivedInput->selectAll();
    QCoreApplication::sendEvent(m_receivedInput, digit);
    // What is typed shows where it goes.
    scrollIntoSight(m_receivedInput);
}

// The arguments are taken by value because they must survive the wait for the cashier's reply. If
// the reply is no, or the sheet is gone by then, the draft stays untouched.
QCoro::Task<> CheckoutSheetState::_applyDiscount(std::optional<Discount> discount,
                                                 std::optional<PosWorker> authorizedBy,
                                                 QString confirmWords) {
    // The amounts change, so the payments taken go: never without the cashier's word.
    const QPointer<CheckoutSheetState> self(this);
    auto asking = _mayDropPayments(std::move(confirmWords));
    const bool drops = co_await std::move(asking);
    if (!self || !drops) {
        co_return;
    }
    _changeState([&] {
        m_draft = m_draft.withDiscount(std::move(discount), std::move(authorizedBy));
        _showEntry();
        m_error.reset();
    });
}

QCoro::Task<> CheckoutSheetState::_removeDiscount() {
    // Removal is a discount of none with nobody authorizing it, so it passes through the same
    // question, with its own wording on the confirmation.
    auto removing = _applyDiscount(std::nullopt, std::nullopt, QStringLiteral("Quitar y borrar"));
    co_await std::move(removing);
}

void CheckoutSheetState::_setSplit(BillSplit mode) {
    _changeState([&] {
        m_draft = m_draft.withSplit(mode);
        _showEntry();
        m_error.reset();
    });
    _focusSoon();
}

void CheckoutSheetState::_setParts(int count) {
    _changeState([&] {
        m_draft = m_draft.withParts(count);
        _showEntry();
        m_error.reset();
    });
}

void CheckoutSheetState::_toggleItem(const QString& lineId, bool ticked) {
    _changeState([&] {
        m_draft = m_draft.withLineTicked(lineId, ticked);
        _showEntry();
        m_error.reset();
    });
}

void CheckoutSheetState::_payWithTwoMethods() {
    // Unlike the split and discount changes, this leaves the entry fields as they are.
    _changeState([this] {
        m_draft = m_draft.withTwoMethods();
        m_error.reset();
    });
}

void CheckoutSheetState::_removePayment(qsizetype index) {
    _changeState([&] {
        // The index is the payment's place in the draft's list. The entry is then shown again,
        // because what remains to be paid has changed.
        m_draft = m_draft.withoutPayment(index);
        _showEntry();
        m_error.reset();
    });
}

} // namespace tepali
