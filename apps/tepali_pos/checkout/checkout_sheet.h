#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QMetaType>
#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/base/enum_table.h"
#include "tepali_core/base/clock.h"
#include "tepali_core/base/money.h"
#include "tepali_core/cash/payment.h"
#include "tepali_core/inbox/payment_alert.h"
#include "tepali_core/invoicing/customer.h"
#include "tepali_core/invoicing/sale_document.h"
#include "tepali_core/invoicing/sale_document_rules.h"
#include "tepali_core/printing/printer_config.h"
#include "tepali_core/sale/discount.h"
#include "tepali_core/sale/ticket.h"

class QWidget;

namespace tepali {

/// Looks a DNI or RUC up: among the business's saved customers first, then online. Never fails.
using CustomerLookup = std::function<QCoro::Task<DocumentLookup>(CustomerDocType, QString)>;

/// What the sale screen hands the payment sheet: the ticket, the business's methods and discounts,
/// and the callbacks through which the sheet reaches everything outside it. The sheet stores nothing
/// and calls no model operation itself.
struct CheckoutSheet {
    /// The ticket's total before any discount.
    Money total;
    /// The business's active payment methods in its order; never empty.
    QList<PaymentMethod> methods;
    /// The place shown after "Cobrar " in the title: table names or "Para Llevar".
    std::optional<QString> label;
    /// Every line of the ticket in order, voided ones included (the split by products reads them).
    QList<TicketItem> items;
    /// The discounts that may be applied, in the business's order.
    QList<Discount> discounts;
    /// Who authorises a discount; none when the authorisation was cancelled.
    std::function<QCoro::Task<std::optional<PosWorker>>()> authorizeDiscount;
    /// One poll of the payment-alert feed; any failure is thrown.
    std::function<QCoro::Task<PaymentAlertFeed>()> fetchAlerts;
    /// Claims an alert for this ticket; a PaymentAlertTakenException when another sale took it.
    std::function<QCoro::Task<>(PaymentAlert)> claimAlert;
    /// The active flag of the last feed the model received; none before any feed.
    std::optional<bool> alertsEnabled;
    std::chrono::milliseconds alertPollInterval{3000};
    /// The only source of the time the sheet reads.
    std::shared_ptr<const Clock> now;
    /// The signed-in worker may see payment alerts.
    bool alertsAllowed = false;
    /// Plays the Yape notice sound once and returns at once.
    std::function<void()> ringAlert;
    /// None on a linked device without a receipt printer.
    std::optional<ReceiptPrintMode> receiptPrintMode;
    DocumentSettings documents{false, false, SaleDocumentKind::saleNote};
    CustomerLookup lookupCustomer;
    /// The sheet shows and edits the take-away name for the kitchen ticket.
    bool asksTakeAwayName = false;
    std::optional<QString> takeAwayName;
    /// Told at once of every name edited in the sheet, with none for a removed name.
    std::function<void(std::optional<QString>)> onTakeAwayNameChanged;
};

/// What a confirmed payment sheet returns; the caller closes the sale with it.
struct CheckoutResult {
    /// In the order taken; empty when nothing was due.
    QList<Payment> payments;
    std::optional<Discount> discount;
    std::optional<PosWorker> discountAuthorizedBy;
    bool printReceipt = false;
    SaleDocumentKind documentKind = SaleDocumentKind::saleNote;
    std::optional<CustomerSnapshot> customer;
    std::optional<QString> takeAwayName;
};

/// How the bill is split.
enum class BillSplit { none, equal, byItems };

template <> struct EnumTable<BillSplit> {
    static constexpr std::array entries{
        LabelledEntry<BillSplit>{BillSplit::none, "none", "Sin dividir"},
        LabelledEntry<BillSplit>{BillSplit::equal, "equal", "Partes iguales"},
        LabelledEntry<BillSplit>{BillSplit::byItems, "byItems", "Por productos"},
    };
};

/// Opens the payment sheet over `context`'s window (a centred dialog from 720 × 500, else a bottom
/// sheet) and answers its result, or none when it was dismissed.
QCoro::Task<std::optional<CheckoutResult>> showCheckoutSheet(QWidget* context, CheckoutSheet sheet);

} // namespace tepali

Q_DECLARE_METATYPE(tepali::CheckoutResult)
