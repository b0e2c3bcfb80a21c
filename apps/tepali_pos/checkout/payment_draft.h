#pragma once

#include <optional>

#include <QList>
#include <QSet>
#include <QString>

#include "apps/tepali_pos/checkout/checkout_sheet.h"

namespace tepali {

/// A payment already taken on the sheet, before the one that closes the sale.
struct TakenPayment {
    Payment payment;
    /// The lines it paid when the bill is split by products.
    QSet<QString> lines;
    /// The Yape alert it is to claim on confirming.
    std::optional<PaymentAlert> alert;

    bool operator==(const TakenPayment&) const = default;
};

/// A quick amount of received cash the sheet offers.
struct QuickCash {
    Money amount;
    /// It is the amount being paid: shown as "Exacto".
    bool exact = false;
    /// It is the cash received now.
    bool chosen = false;

    bool operator==(const QuickCash&) const = default;
};

/// What the payment sheet is working on: the payments taken and the one being entered, the split,
/// the discount and the sale document, with every figure the sheet shows worked out from them. A
/// value: each edit returns a new draft, so the sheet only shows one and swaps it for the next.
class PaymentDraft {
public:
    static constexpr int kFewestParts = 2;
    static constexpr int kMostParts = 20;

    /// On cash (or the first method), without discount or split, the amount not yet proposed and
    /// the business's default document.
    explicit PaymentDraft(const CheckoutSheet& sheet);

    // What was chosen.
    Money total() const { return m_total; }
    const PaymentMethod& method() const { return m_method; }
    const QList<PaymentMethod>& methods() const { return m_methods; }
    const std::optional<Discount>& discount() const { return m_discount; }
    BillSplit split() const { return m_split; }
    int parts() const { return m_parts; }
    const QSet<QString>& chosenLines() const { return m_chosenLines; }
    const QList<TakenPayment>& taken() const { return m_taken; }
    QList<Payment> payments() const;
    /// The amount being entered: none while the field holds no amount.
    const std::optional<Money>& amount() const { return m_amount; }
    /// The cash the customer hands over: none while the field holds no amount.
    const std::optional<Money>& received() const { return m_received; }
    /// The received cash follows the amount until the cashier writes it apart.
    bool receivedFollowsAmount() const { return m_receivedFollowsAmount; }
    /// The Yape alert chosen for the payment being entered.
    const std::optional<PaymentAlert>& chosenAlert() const { return m_chosenAlert; }
    bool twoMethods() const { return m_twoMethods; }
    /// The document chosen, whether or not the sale offers documents.
    SaleDocumentKind kind() const { return m_kind; }
    const std::optional<CustomerSnapshot>& customer() const { return m_customer; }
    bool printReceipt() const { return m_printReceipt; }
    const std::optional<QString>& takeAwayName() const { return m_takeAwayName; }

    // The figures.
    Money discountAmount() const;
    /// The total less the discount.
    Money due() const;
    Money paid() const;
    Money remaining() const;
    /// The ticket's lines that a split by products offers: all but the voided ones.
    QList<TicketItem> splittable() const;
    QList<TicketItem> unpaidLines() const;
    /// What the part being paid comes to: the rest when not split, the next equal part (the extra
    /// céntimos first, the last part whatever remains), or the ticked lines' share of the due amount.
    Money partAmount() const;
    /// Received less the amount, for cash received in full; zero otherwise.
    Money change() const;
    /// The amount is shown once the payment may differ from the whole rest.
    bool showsAmount() const;
    /// The main button's label while no claim waits.
    QString chargeLabel() const;
    /// Why the payment being entered cannot be taken; none when it can.
    std::optional<QString> entryProblem() const;
    /// The payment being entered; only when it has no problem.
    Payment entry() const;
    std::optional<PaymentMethod> yapeMethod() const;
    /// The payment being entered is a Yape and something is due.
    bool usesAlerts() const;

    // What the sheet offers.
    /// The discount covers the whole bill: the sheet says so instead of offering payments, and closes
    /// the sale without one.
    bool nothingDue() const;
    /// The payment being entered is cash and something is due: the received cash and the change show.
    bool takesCash() const;
    /// The payment being entered is not cash and something is due: its note or its Yape alerts show.
    bool takesOtherMethod() const;
    /// The summary shows the cash received: only when it leaves change.
    bool showsReceivedLine() const;
    /// The quick amounts offered for the received cash: none while no amount is to be paid.
    QList<QuickCash> quickCash() const;
    /// The bill may still be split: not yet split, something due, lines to split and nothing taken.
    bool canSplit() const;
    /// The number of the part being paid, from 1.
    qsizetype partNumber() const;
    bool canHaveFewerParts() const;
    bool canHaveMoreParts() const;
    /// A second method may be added while the amount is hidden.
    bool offersTwoMethods() const;
    /// What the chosen document asks of the customer, shown while none is chosen.
    QString customerRequirement() const;

    // The sale document.
    bool offersDocuments() const;
    /// The document the sale closes with: the note when documents are not offered.
    SaleDocumentKind document() const;
    /// The customer the document names, only on an invoice or boleta.
    std::optional<CustomerSnapshot> saleCustomer() const;
    bool offersReceipt() const;
    /// What the document still lacks for the amount due.
    std::optional<QString> documentProblem() const;
    /// What the sheet returns when it closes with `payments`.
    CheckoutResult result(const QList<Payment>& payments) const;

    // The edits.
    /// The amount proposed again: the part to pay, received as much.
    PaymentDraft resetEntry() const;
    PaymentDraft withMethod(const PaymentMethod& method) const;
    /// The cashier typed the amount; the received cash follows it when it still does.
    PaymentDraft withAmountTyped(std::optional<Money> amount) const;
    /// The cashier wrote the received cash apart from the amount.
    PaymentDraft withReceivedTyped(std::optional<Money> received) const;
    /// The received cash from a quick amount: it follows the amount again when it is the amount.
    PaymentDraft withReceived(Money received) const;
    /// A new discount starts the payments over.
    PaymentDraft withDiscount(std::optional<Discount> discount, std::optional<PosWorker> authorizedBy) const;
    PaymentDraft withSplit(BillSplit split) const;
    /// Between `kFewestParts` and `kMostParts`.
    PaymentDraft withParts(int count) const;
    PaymentDraft withLineTicked(const QString& lineId, bool ticked) const;
    PaymentDraft withTwoMethods() const;
    /// Takes the entry as a payment, with the lines ticked and `alert`, and proposes the next part.
    PaymentDraft takingEntry(const Payment& payment, const std::optional<PaymentAlert>& alert) const;
    PaymentDraft withoutPayment(qsizetype index) const;
    /// The Yape alert for the payment being entered, with its amount.
    PaymentDraft usingAlert(const PaymentAlert& alert) const;
    PaymentDraft withoutChosenAlert() const;
    /// The claim of the alert at `index` (one a taken payment, then the entry's) was refused: an alert
    /// another sale holds takes its payment away, any other refusal leaves the payment without alert.
    PaymentDraft afterRefusedClaim(qsizetype index, bool taken) const;
    /// A factura keeps only a customer with a RUC; printing follows the kind again.
    PaymentDraft withKind(SaleDocumentKind kind) const;
    PaymentDraft withCustomer(std::optional<CustomerSnapshot> customer) const;
    PaymentDraft withPrintReceipt(bool print) const;
    PaymentDraft withTakeAwayName(std::optional<QString> name) const;

private:
    void _resetEntry();
    bool _printsByDefault(SaleDocumentKind kind) const;

    Money m_total;
    QList<TicketItem> m_items;
    QList<PaymentMethod> m_methods;
    DocumentSettings m_documents;
    std::optional<ReceiptPrintMode> m_receiptPrintMode;
    bool m_asksTakeAwayName;
    std::optional<QString> m_givenTakeAwayName;

    PaymentMethod m_method;
    QList<TakenPayment> m_taken;
    std::optional<Money> m_amount;
    std::optional<Money> m_received;
    bool m_receivedFollowsAmount = true;
    std::optional<PaymentAlert> m_chosenAlert;
    bool m_twoMethods = false;
    std::optional<Discount> m_discount;
    std::optional<PosWorker> m_discountAuthorizedBy;
    BillSplit m_split = BillSplit::none;
    int m_parts = 2;
    QSet<QString> m_chosenLines;
    SaleDocumentKind m_kind;
    std::optional<CustomerSnapshot> m_customer;
    std::optional<QString> m_takeAwayName;
    bool m_printReceipt;
};

} // namespace tepali
