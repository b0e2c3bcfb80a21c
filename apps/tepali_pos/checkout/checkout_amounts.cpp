#include "apps/tepali_pos/checkout/checkout_amounts.h"

#include <algorithm>

#include <QLineEdit>

#include "apps/tepali_pos/checkout/checkout_sheet_state.h"
#include "apps/tepali_pos/common/money_field.h"

namespace tepali {

namespace {

__extension__ using Wide = __int128;

} // namespace

Money shareOfDue(Money ticked, Money due, Money total) {
    if (total.cents() == 0) {
        return Money::zero;
    }
    const Wide share = (Wide(ticked.cents()) * due.cents() + total.cents() / 2) / total.cents();
    return Money(static_cast<qint64>(share));
}

Money CheckoutSheetState::_discountAmount() const {
    return m_discount ? m_discount->amountFor(m_sheet.total) : Money::zero;
}

Money CheckoutSheetState::_due() const {
    return m_sheet.total - _discountAmount();
}

Money CheckoutSheetState::_paid() const {
    Money paid;
    for (const Payment& payment : m_payments) {
        paid = paid + payment.amount();
    }
    return paid;
}

Money CheckoutSheetState::_remaining() const {
    return _due() - _paid();
}

QList<TicketItem> CheckoutSheetState::_splittable() const {
    QList<TicketItem> lines;
    for (const TicketItem& item : m_sheet.items) {
        if (item.status() != ItemStatus::voided) {
            lines.append(item);
        }
    }
    return lines;
}

QSet<QString> CheckoutSheetState::_paidItems() const {
    QSet<QString> paid;
    for (const QSet<QString>& lines : m_itemsPerPayment) {
        paid.unite(lines);
    }
    return paid;
}

QList<TicketItem> CheckoutSheetState::_unpaidItems() const {
    const QSet<QString> paid = _paidItems();
    QList<TicketItem> lines;
    for (const TicketItem& item : _splittable()) {
        if (!paid.contains(item.id())) {
            lines.append(item);
        }
    }
    return lines;
}

std::optional<Money> CheckoutSheetState::_amountValue() const {
    return MoneyField::valueOf(*m_amountInput);
}

std::optional<Money> CheckoutSheetState::_receivedValue() const {
    return MoneyField::valueOf(*m_receivedInput);
}

Money CheckoutSheetState::_change() const {
    const std::optional<Money> amount = _amountValue();
    const std::optional<Money> received = _receivedValue();
    if (m_method.isCash() && amount && received && *received >= *amount) {
        return *received - *amount;
    }
    return Money::zero;
}

bool CheckoutSheetState::_showsAmount() const {
    if (_due() == Money::zero) {
        return false;
    }
    return m_twoMethods || m_split != BillSplit::none || !m_payments.isEmpty() ||
           _amountValue() != _partAmount();
}

bool CheckoutSheetState::_receivedShown() const {
    return m_method.isCash() && _due() != Money::zero && m_receivedGroup && !m_receivedGroup->isHidden();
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
    if (_due() == Money::zero) {
        return QStringLiteral("Cerrar venta sin cobro");
    }
    const std::optional<Money> amount = _amountValue();
    if (amount && *amount > Money::zero && *amount < _remaining()) {
        return QStringLiteral("Agregar ") + amount->format() + QStringLiteral(" y seguir");
    }
    return QStringLiteral("Cobrar ") + _due().format();
}

Money CheckoutSheetState::_partAmount() const {
    const Money remaining = _remaining();
    switch (m_split) {
    case BillSplit::none:
        return remaining;
    case BillSplit::equal: {
        const qsizetype taken = m_payments.size();
        if (taken < m_parts - 1) {
            return std::min(_due().splitEqually(m_parts).at(taken), remaining);
        }
        return remaining;
    }
    case BillSplit::byItems: {
        if (m_chosenItems.isEmpty()) {
            return Money::zero;
        }
        const QList<TicketItem> unpaid = _unpaidItems();
        if (std::all_of(unpaid.begin(), unpaid.end(),
                        [this](const TicketItem& item) { return m_chosenItems.contains(item.id()); })) {
            return remaining;
        }
        Money ticked;
        for (const TicketItem& item : _splittable()) {
            if (m_chosenItems.contains(item.id())) {
                ticked = ticked + item.unitTotal() * item.quantity();
            }
        }
        return std::min(shareOfDue(ticked, _due(), m_sheet.total), remaining);
    }
    }
    return remaining;
}

void CheckoutSheetState::_resetAmounts() {
    const Money part = _partAmount();
    const QString text = part == Money::zero ? QString() : part.toInput();
    m_writingFields = true;
    m_amountInput->setText(text);
    m_receivedInput->setText(text);
    m_writingFields = false;
    m_receivedFollowsAmount = true;
}

std::optional<Payment> CheckoutSheetState::_currentPayment() {
    const std::optional<Money> amount = _amountValue();
    const std::optional<Money> received = _receivedValue();
    if (m_split == BillSplit::byItems && m_chosenItems.isEmpty()) {
        m_error = QStringLiteral("Elige los productos de esta parte");
    } else if (!amount || *amount <= Money::zero) {
        m_error = QStringLiteral("Escribe el monto a pagar");
    } else if (*amount > _remaining()) {
        m_error = QStringLiteral("El monto supera lo que falta cobrar (") + _remaining().format() +
                  QStringLiteral(")");
    } else if (m_method.isCash() && !received) {
        m_error = QStringLiteral("Escribe el importe recibido");
    } else if (m_method.isCash() && *received < *amount) {
        m_error = QStringLiteral("El importe recibido es menor que el monto");
    } else {
        return Payment(m_method, *amount, m_method.isCash() ? received : std::nullopt);
    }
    return std::nullopt;
}

void CheckoutSheetState::_chooseMethod(const PaymentMethod& method) {
    _changeState([&] {
        m_method = method;
        m_chosenAlert.reset();
        m_error.reset();
    });
    _focusSoon();
}

void CheckoutSheetState::_onAmountChanged(std::optional<Money> value) {
    _changeState([&] {
        if (m_receivedFollowsAmount && value) {
            m_writingFields = true;
            m_receivedInput->setText(value->toInput());
            m_writingFields = false;
        }
        m_error.reset();
        if (m_chosenAlert && (!value || m_chosenAlert->amount() != *value)) {
            m_chosenAlert.reset();
        }
    });
}

void CheckoutSheetState::_onReceivedEdited() {
    _changeState([this] {
        m_receivedFollowsAmount = false;
        m_error.reset();
    });
}

void CheckoutSheetState::_setReceived(Money amount) {
    _changeState([&] {
        m_writingFields = true;
        m_receivedInput->setText(amount.toInput());
        m_writingFields = false;
        m_receivedFollowsAmount = _amountValue() == amount;
        m_error.reset();
    });
    _focusSoon();
}

void CheckoutSheetState::_startReceived(const QString& digit) {
    _changeState([&] {
        m_writingFields = true;
        m_receivedInput->setText(digit);
        m_writingFields = false;
        m_receivedInput->setCursorPosition(static_cast<int>(digit.size()));
        m_receivedInput->setFocus(Qt::OtherFocusReason);
        m_receivedFollowsAmount = false;
        m_error.reset();
    });
}

void CheckoutSheetState::_applyDiscount(std::optional<Discount> discount,
                                        std::optional<PosWorker> authorizedBy) {
    _changeState([&] {
        m_discount = std::move(discount);
        m_discountAuthorizedBy = std::move(authorizedBy);
        m_payments.clear();
        m_itemsPerPayment.clear();
        m_alertsPerPayment.clear();
        m_chosenAlert.reset();
        m_chosenItems.clear();
        m_error.reset();
        _resetAmounts();
    });
}

void CheckoutSheetState::_removeDiscount() {
    _applyDiscount(std::nullopt, std::nullopt);
}

void CheckoutSheetState::_setSplit(BillSplit mode) {
    _changeState([&] {
        m_split = mode;
        m_chosenItems.clear();
        m_error.reset();
        _resetAmounts();
    });
    _focusSoon();
}

void CheckoutSheetState::_setParts(int count) {
    _changeState([&] {
        m_parts = std::clamp(count, 2, 20);
        m_error.reset();
        _resetAmounts();
    });
}

void CheckoutSheetState::_toggleItem(const QString& lineId, bool ticked) {
    _changeState([&] {
        if (ticked) {
            m_chosenItems.insert(lineId);
        } else {
            m_chosenItems.remove(lineId);
        }
        m_error.reset();
        _resetAmounts();
    });
}

void CheckoutSheetState::_payWithTwoMethods() {
    _changeState([this] {
        m_twoMethods = true;
        m_error.reset();
    });
}

void CheckoutSheetState::_dropPayment(qsizetype index) {
    m_payments.removeAt(index);
    if (index < m_itemsPerPayment.size()) {
        m_itemsPerPayment.removeAt(index);
    }
    if (index < m_alertsPerPayment.size()) {
        m_alertsPerPayment.removeAt(index);
    }
}

void CheckoutSheetState::_removePayment(qsizetype index) {
    _changeState([&] {
        _dropPayment(index);
        m_error.reset();
        _resetAmounts();
    });
}

} // namespace tepali
