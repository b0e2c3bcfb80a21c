/*
 * Models one sale being paid as a value: the methods that change something return an altered copy
 * and leave the original as it was. The money is derived on demand, from the total less the
 * discount to the due, then less the payments taken to what remains, then to the part now being
 * paid. `_resetEntry` copies that part into the typed amount and the cash received, so it has to
 * run after whatever changes the part. The constructor does not fill the entry; `resetEntry` does.
 * `takingEntry` moves an entry into the payments taken, and `result` gathers the choices for the
 * finished sale.
 */
#include "apps/tepali_pos/checkout/payment_draft.h"

#include <algorithm>

#include "apps/tepali_pos/checkout/checkout_amounts.h"

namespace tepali {

namespace {

// The first cash method wins wherever it stands in the list; without cash the first method is
// used, and an empty list gives the unknown method.
PaymentMethod draftStartMethod(const QList<PaymentMethod>& methods) {
    for (const PaymentMethod& method : methods) {
        if (method.isCash()) {
            return method;
        }
    }
    return methods.isEmpty() ? PaymentMethod::unknown() : methods.first();
}

} // namespace

// `_printsByDefault` reads the print mode while the members are still being initialised, so
// `m_receiptPrintMode` and `m_kind` have to be declared before `m_printReceipt`.
PaymentDraft::PaymentDraft(const CheckoutSheet& sheet)
    : m_total(sheet.total)
    , m_items(sheet.items)
    , m_methods(sheet.methods)
    , m_documents(sheet.documents)
    , m_receiptPrintMode(sheet.receiptPrintMode)
    , m_asksTakeAwayName(sheet.asksTakeAwayName)
    , m_givenTakeAwayName(sheet.takeAwayName)
    , m_method(draftStartMethod(sheet.methods))
    , m_kind(sheet.documents.defaultDocument())
    , m_takeAwayName(sheet.takeAwayName)
    , m_printReceipt(_printsByDefault(m_kind)) {}

QList<Payment> PaymentDraft::payments() const {
    QList<Payment> payments;
    payments.reserve(m_taken.size());
    for (const TakenPayment& taken : m_taken) {
        payments.append(taken.payment);
    }
    return payments;
}

Money PaymentDraft::discountAmount() const {
    return m_discount ? m_discount->amountFor(m_total) : Money::zero;
}

Money PaymentDraft::due() const {
    return m_total - discountAmount();
}

Money PaymentDraft::paid() const {
    Money paid;
    for (const TakenPayment& taken : m_taken) {
        paid = paid + taken.payment.amount();
    }
    return paid;
}

Money PaymentDraft::remaining() const {
    return due() - paid();
}

QList<TicketItem> PaymentDraft::splittable() const {
    QList<TicketItem> lines;
    for (const TicketItem& item : m_items) {
        if (item.status() != ItemStatus::voided) {
            lines.append(item);
        }
    }
    return lines;
}

// A line counts as paid when any payment taken recorded its id; removing that payment makes the
// line unpaid again.
QList<TicketItem> PaymentDraft::unpaidLines() const {
    QSet<QString> paid;
    for (const TakenPayment& taken : m_taken) {
        paid.unite(taken.lines);
    }
    QList<TicketItem> lines;
    for (const TicketItem& item : splittable()) {
        if (!paid.contains(item.id())) {
            lines.append(item);
        }
    }
    return lines;
}

Money PaymentDraft::partAmount() const {
    const Money left = remaining();
    switch (m_split) {
    case BillSplit::none:
        return left;
    case BillSplit::equal: {
        const qsizetype taken = m_taken.size();
        // The number of payments taken is the index of the next share. The cap covers earlier
        // parts typed larger: with 30.00 in three parts and 25.00 already paid, the second part is
        // 5.00, not 10.00. The last part takes whatever is left, so the parts add up to the due.
        if (taken < m_parts - 1) {
            return std::min(due().splitEqually(m_parts).at(taken), left);
        }
        return left;
    }
    case BillSplit::byItems: {
        // Zero here becomes an empty amount in `_resetEntry`.
        if (m_chosenLines.isEmpty()) {
            return Money::zero;
        }
        const QList<TicketItem> unpaid = unpaidLines();
        // When every unpaid line is ticked, this part closes the bill, so it takes the exact
        // remainder and no rounding difference stays behind.
        if (std::all_of(unpaid.begin(), unpaid.end(),
                        [this](const TicketItem& item) { return m_chosenLines.contains(item.id()); })) {
            return left;
        }
        // The ticked lines are summed at their prices before the discount, which is why the due
        // and the total are both needed to turn the sum into a share of the due.
        Money ticked;
        for (const TicketItem& item : splittable()) {
            if (m_chosenLines.contains(item.id())) {
                ticked = ticked + item.unitTotal() * item.quantity();
            }
        }
        return std::min(shareOfDue(ticked, due(), m_total), left);
    }
    }
    return left;
}

Money PaymentDraft::change() const {
    // With 39.00 to pay and 50.00 received the change is 11.00. Too little received gives zero,
    // not a negative sum; `entryProblem` reports that case.
    if (m_method.isCash() && m_amount && m_received && *m_received >= *m_amount) {
        return *m_received - *m_amount;
    }
    return Money::zero;
}

bool PaymentDraft::showsAmount() const {
    if (nothingDue()) {
        return false;
    }
    // An emptied amount also differs from the part, so the field does not vanish while the cashier
    // is retyping it.
    return m_twoMethods || m_split != BillSplit::none || !m_taken.isEmpty() || m_amount != partAmount();
}

QString PaymentDraft::chargeLabel() const {
    if (nothingDue()) {
        return QStringLiteral("Cerrar venta sin cobro");
    }
    // Only an entry that leaves something to pay is labelled as a part. With 39.00 due and 20.00
    // paid, an entry of 19.00 is the last one and the label names the whole 39.00.
    if (m_amount && *m_amount > Money::zero && *m_amount < remaining()) {
        return QStringLiteral("Agregar ") + m_amount->format() + QStringLiteral(" y seguir");
    }
    return QStringLiteral("Cobrar ") + due().format();
}

// Returns the first problem found, and the order matters: the amount is known to be present before
// it is compared, and the cash received before it is read.
std::optional<QString> PaymentDraft::entryProblem() const {
    if (m_split == BillSplit::byItems && m_chosenLines.isEmpty()) {
        return QStringLiteral("Elige los productos de esta parte");
    }
    if (!m_amount || *m_amount <= Money::zero) {
        return QStringLiteral("Escribe el monto a pagar");
    }
    if (*m_amount > remaining()) {
        return QStringLiteral("El monto supera lo que falta cobrar (") + remaining().format() +
               QStringLiteral(")");
    }
    if (m_method.isCash() && !m_received) {
        return QStringLiteral("Escribe el importe recibido");
    }
    if (m_method.isCash() && *m_received < *m_amount) {
        return QStringLiteral("El importe recibido es menor que el monto");
    }
    return std::nullopt;
}

// Does not validate: a missing amount becomes zero, so `entryProblem` has to be asked first.
Payment PaymentDraft::entry() const {
    return Payment(m_method, m_amount.value_or(Money::zero), m_method.isCash() ? m_received : std::nullopt);
}

std::optional<PaymentMethod> PaymentDraft::yapeMethod() const {
    for (const PaymentMethod& method : m_methods) {
        if (method.kind() == PaymentKind::yape) {
            return method;
        }
    }
    return std::nullopt;
}

bool PaymentDraft::usesAlerts() const {
    return m_method.kind() == PaymentKind::yape && !nothingDue();
}

bool PaymentDraft::nothingDue() const {
    return due() == Money::zero;
}

bool PaymentDraft::takesCash() const {
    return m_method.isCash() && !nothingDue();
}

bool PaymentDraft::takesOtherMethod() const {
    return !m_method.isCash() && !nothingDue();
}

bool PaymentDraft::showsReceivedLine() const {
    return takesCash() && m_received && change() > Money::zero;
}

QList<QuickCash> PaymentDraft::quickCash() const {
    if (!m_amount || *m_amount <= Money::zero) {
        return {};
    }
    QList<QuickCash> offers;
    for (const Money quick : Checkout::quickCashAmounts(*m_amount)) {
        // The two flags mark the offer equal to the amount and the one that matches the cash
        // received now.
        offers.append({quick, quick == *m_amount, m_received == quick});
    }
    return offers;
}

bool PaymentDraft::canSplit() const {
    // A split can start only before the first payment is taken.
    return m_split == BillSplit::none && !nothingDue() && !splittable().isEmpty() && m_taken.isEmpty();
}

qsizetype PaymentDraft::partNumber() const {
    return m_taken.size() + 1;
}

bool PaymentDraft::canHaveFewerParts() const {
    // The number of parts is fixed once a payment is taken, because `partAmount` uses the count of
    // payments as an index into the shares.
    return m_taken.isEmpty() && m_parts > kFewestParts;
}

bool PaymentDraft::canHaveMoreParts() const {
    return m_taken.isEmpty() && m_parts < kMostParts;
}

bool PaymentDraft::offersTwoMethods() const {
    return !showsAmount() && !nothingDue() && m_methods.size() >= 2;
}

QString PaymentDraft::customerRequirement() const {
    if (m_kind == SaleDocumentKind::factura) {
        return QStringLiteral("Obligatorio en la factura");
    }
    // `Money` counts cents, so 70000 is S/ 700.00: exactly that sum is still optional and S/
    // 700.01 is not. This is only the hint; `documentProblem` does the check.
    return due() <= Money(70000) ? QStringLiteral("Opcional")
                                 : QStringLiteral("Obligatorio en boletas de más de S/ 700");
}

bool PaymentDraft::offersDocuments() const {
    return m_documents.emitsElectronic() && !nothingDue();
}

SaleDocumentKind PaymentDraft::document() const {
    // `m_kind` keeps the cashier's choice while no document is offered, so it applies again if a
    // full discount is removed.
    return offersDocuments() ? m_kind : SaleDocumentKind::saleNote;
}

std::optional<CustomerSnapshot> PaymentDraft::saleCustomer() const {
    if (offersDocuments() && m_kind != SaleDocumentKind::saleNote) {
        return m_customer;
    }
    return std::nullopt;
}

bool PaymentDraft::offersReceipt() const {
    return m_receiptPrintMode && *m_receiptPrintMode != ReceiptPrintMode::never;
}

std::optional<QString> PaymentDraft::documentProblem() const {
    // Judges the effective document and customer, not the stored choices, so a factura chosen
    // earlier does not matter when nothing is due.
    return SaleDocumentRules::problem(saleCustomer(), document(), due());
}

CheckoutResult PaymentDraft::result(const QList<Payment>& payments) const {
    CheckoutResult result;
    // The payments come from the argument, not from `m_taken`.
    result.payments = payments;
    result.discount = m_discount;
    result.discountAuthorizedBy = m_discountAuthorizedBy;
    result.printReceipt = offersReceipt() && m_printReceipt;
    result.documentKind = document();
    result.customer = saleCustomer();
    // When the sheet does not ask for the name, the one it was given passes through unchanged.
    result.takeAwayName = m_asksTakeAwayName ? m_takeAwayName : m_givenTakeAwayName;
    return result;
}

void PaymentDraft::_resetEntry() {
    const Money part = partAmount();
    // A part of zero leaves the field empty instead of showing 0.00, and the cash received is
    // emptied with it.
    m_amount = part == Money::zero ? std::nullopt : std::optional<Money>(part);
    m_received = m_amount;
    m_receivedFollowsAmount = true;
}

bool PaymentDraft::_printsByDefault(SaleDocumentKind kind) const {
    // Documents other than a sale note print by default in any mode, but `result` still requires
    // `offersReceipt`, so the mode `never` prints nothing.
    return m_receiptPrintMode == ReceiptPrintMode::always || kind != SaleDocumentKind::saleNote;
}

PaymentDraft PaymentDraft::resetEntry() const {
    PaymentDraft next = *this;
    next._resetEntry();
    return next;
}

PaymentDraft PaymentDraft::withMethod(const PaymentMethod& method) const {
    PaymentDraft next = *this;
    next.m_method = method;
    // The alert belonged to the former method; the typed amounts are kept.
    next.m_chosenAlert.reset();
    return next;
}

PaymentDraft PaymentDraft::withAmountTyped(std::optional<Money> amount) const {
    PaymentDraft next = *this;
    next.m_amount = amount;
    // The cash received follows the amount until it is set by hand. Clearing the amount leaves it
    // as it was, ready to follow the next figure.
    if (m_receivedFollowsAmount && amount) {
        next.m_received = amount;
    }
    // An alert goes only with its exact amount: typing 20.00 over a chosen alert of 39.00 drops
    // it.
    if (m_chosenAlert && (!amount || m_chosenAlert->amount() != *amount)) {
        next.m_chosenAlert.reset();
    }
    return next;
}

PaymentDraft PaymentDraft::withReceivedTyped(std::optional<Money> received) const {
    PaymentDraft next = *this;
    next.m_received = received;
    // From here on a new amount no longer overwrites the sum received, and `noticeCandidate`
    // proposes nothing while the method is cash.
    next.m_receivedFollowsAmount = false;
    return next;
}

PaymentDraft PaymentDraft::withReceived(Money received) const {
    PaymentDraft next = *this;
    next.m_received = received;
    // Choosing the exact amount makes the sum received follow again; a larger note does not.
    next.m_receivedFollowsAmount = m_amount == received;
    return next;
}

PaymentDraft PaymentDraft::withDiscount(std::optional<Discount> discount,
                                        std::optional<PosWorker> authorizedBy) const {
    PaymentDraft next = *this;
    next.m_discount = std::move(discount);
    next.m_discountAuthorizedBy = std::move(authorizedBy);
    // A new discount changes the due, so payments, ticked lines and the alert based on the old one
    // are dropped. The reset comes last because it computes the part from what is left.
    next.m_taken.clear();
    next.m_chosenAlert.reset();
    next.m_chosenLines.clear();
    next._resetEntry();
    return next;
}

PaymentDraft PaymentDraft::withSplit(BillSplit split) const {
    PaymentDraft next = *this;
    next.m_split = split;
    next.m_chosenLines.clear();
    next._resetEntry();
    return next;
}

PaymentDraft PaymentDraft::withParts(int count) const {
    PaymentDraft next = *this;
    next.m_parts = std::clamp(count, kFewestParts, kMostParts);
    next._resetEntry();
    return next;
}

PaymentDraft PaymentDraft::withLineTicked(const QString& lineId, bool ticked) const {
    PaymentDraft next = *this;
    if (ticked) {
        next.m_chosenLines.insert(lineId);
    } else {
        next.m_chosenLines.remove(lineId);
    }
    next._resetEntry();
    return next;
}

PaymentDraft PaymentDraft::withTwoMethods() const {
    PaymentDraft next = *this;
    next.m_twoMethods = true;
    return next;
}

PaymentDraft PaymentDraft::takingEntry(const Payment& payment,
                                       const std::optional<PaymentAlert>& alert) const {
    PaymentDraft next = *this;
    // The ticked lines are stored with the payment before they are cleared; `unpaidLines` relies
    // on them. The reset then counts this payment: with 39.00 due and 20.00 taken, the next entry
    // starts at 19.00 when the bill is not split.
    next.m_taken.append(TakenPayment{payment, m_chosenLines, alert});
    next.m_chosenAlert.reset();
    next.m_chosenLines.clear();
    next._resetEntry();
    return next;
}

PaymentDraft PaymentDraft::withoutPayment(qsizetype index) const {
    PaymentDraft next = *this;
    // `index` must be that of a payment taken. The reset discards a typed amount, since what
    // remains has grown.
    next.m_taken.removeAt(index);
    next._resetEntry();
    return next;
}

PaymentDraft PaymentDraft::usingAlert(const PaymentAlert& alert) const {
    PaymentDraft next = *this;
    // The method is left alone. `withMethod` clears the chosen alert, so a change of method has to
    // come before this call.
    next.m_amount = alert.amount();
    next.m_received = alert.amount();
    next.m_chosenAlert = alert;
    return next;
}

PaymentDraft PaymentDraft::withoutChosenAlert() const {
    PaymentDraft next = *this;
    next.m_chosenAlert.reset();
    return next;
}

PaymentDraft PaymentDraft::afterRefusedClaim(qsizetype index, bool taken) const {
    PaymentDraft next = *this;
    // An index past the payments taken means the entry still being typed. Otherwise an alert held
    // by another sale takes its payment away with it, while any other refusal keeps the payment
    // and only detaches the alert.
    if (index >= m_taken.size()) {
        next.m_chosenAlert.reset();
    } else if (taken) {
        next.m_taken.removeAt(index);
    } else {
        next.m_taken[index].alert.reset();
    }
    // Only this case can remove money already counted, so only here is the entry computed again;
    // other refusals keep what was typed.
    if (taken) {
        next._resetEntry();
        // The next part has a new amount: a Yape of another amount no longer goes with it.
        if (next.m_chosenAlert && next.m_amount != next.m_chosenAlert->amount()) {
            next.m_chosenAlert.reset();
        }
    }
    return next;
}

PaymentDraft PaymentDraft::withKind(SaleDocumentKind kind) const {
    PaymentDraft next = *this;
    next.m_kind = kind;
    // A factura keeps only a customer with a RUC; one with another document, or none, leaves the
    // field empty.
    if (kind == SaleDocumentKind::factura && (!m_customer || m_customer->docType() != CustomerDocType::ruc)) {
        next.m_customer.reset();
    }
    // Changing the document replaces an earlier choice made through `withPrintReceipt`.
    next.m_printReceipt = _printsByDefault(kind);
    return next;
}

PaymentDraft PaymentDraft::withCustomer(std::optional<CustomerSnapshot> customer) const {
    PaymentDraft next = *this;
    next.m_customer = std::move(customer);
    return next;
}

PaymentDraft PaymentDraft::withPrintReceipt(bool print) const {
    PaymentDraft next = *this;
    next.m_printReceipt = print;
    return next;
}

PaymentDraft PaymentDraft::withTakeAwayName(std::optional<QString> name) const {
    PaymentDraft next = *this;
    next.m_takeAwayName = std::move(name);
    return next;
}

} // namespace tepali
