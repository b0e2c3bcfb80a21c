#include "apps/tepali_pos/sale/sale_charge_road.h"

#include <exception>
#include <memory>
#include <utility>

#include <QPointer>

#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/documents/pos_customers.h"
#include "apps/tepali_pos/data/documents/pos_documents.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/context/pos_error.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/common/format/sold_message.h"
#include "apps/tepali_pos/common/windows_beeps.h"
#include "apps/tepali_pos/cash/cash_flows.h"
#include "apps/tepali_pos/common/paper_preview.h"
#include "apps/tepali_pos/checkout/checkout_sheet.h"
#include "apps/tepali_pos/sale/document_wait_dialog.h"
#include "apps/tepali_pos/common/pos_message.h"
#include "apps/tepali_pos/signin/supervisor_pin_dialog.h"
#include "tepali_data/async/signal_wait.h"
#include "tepali_data/async/task_outcome.h"

namespace tepali {

namespace {

/// "boleta" or "factura", as the messages name the document.
QString documentWord(SaleDocumentKind kind) {
    return labelOf(kind).toLower();
}

/// The message of a request that answered in time; none when its document is ready to print.
std::optional<QString> answeredMessage(const ClosedSale& answered, const QString& word) {
    const std::optional<ElectronicDocument> current = answered.currentDocument();
    if (!current || current->status() == ElectronicDocumentStatus::pending) {
        return QStringLiteral("La ") + word +
               QStringLiteral(" se emitirá en unos minutos: imprímela desde Recibos");
    }
    if (current->isPrintable()) {
        return std::nullopt;
    }
    return QStringLiteral("La ") + word + QStringLiteral(" no se emitió (") + labelOf(current->status()) +
           QStringLiteral("): corrígela en Recibos");
}

/// The answer of an authorisation that cannot be asked.
QCoro::Task<std::optional<PosWorker>> nobody() {
    co_return std::nullopt;
}

/// The payment sheet of `ticket` as the business and the worker set it up.
CheckoutSheet checkoutSheetFor(const QPointer<QWidget>& screen, PosData& data, const Ticket& ticket,
                               const PosWorker& worker, QList<PaymentMethod> methods, bool asksName,
                               const ChargeRoadHooks& hooks) {
    PosData* model = &data;
    CheckoutSheet sheet;
    sheet.total = ticket.total();
    sheet.methods = std::move(methods);
    if (!ticket.tableIds().isEmpty()) {
        sheet.label = data.tickets().tablesLabel(ticket.tableIds());
    } else if (ticket.mode() == ServiceMode::takeAway) {
        sheet.label = QStringLiteral("Para Llevar");
    }
    sheet.items = ticket.items();
    sheet.discounts = data.business().discounts();
    sheet.authorizeDiscount = [screen, model, worker] {
        // The sheet may outlive the screen it was opened from; the PIN dialog needs the screen.
        return screen ? requestAuthorization(screen, QStringLiteral("aplicar descuentos"), model->business(),
                                             model->signIn(), Permission::discountsApply, worker)
                      : nobody();
    };
    sheet.fetchAlerts = [model, worker] { return model->inbox().paymentAlerts(worker); };
    sheet.claimAlert = [model, ticketId = ticket.id(), worker](PaymentAlert alert) {
        return model->inbox().claimPaymentAlert(std::move(alert), ticketId, worker);
    };
    sheet.alertsEnabled = data.inbox().paymentAlertsActive();
    sheet.now = data.clock();
    sheet.alertsAllowed = PaymentAlertFeed::notifies(worker.permissions());
    sheet.ringAlert = [] { ringYapeNotice(); };
    if (data.printers().canPrintReceipts()) {
        sheet.receiptPrintMode = data.printers().receiptPrintMode();
    }
    sheet.documents = data.chargeDocuments();
    sheet.lookupCustomer = [model](CustomerDocType type, QString number) {
        return model->customers().lookupCustomer(type, std::move(number));
    };
    sheet.asksTakeAwayName = asksName;
    if (asksName) {
        sheet.takeAwayName = ticket.customerName();
        sheet.onTakeAwayNameChanged = [setName = hooks.setCustomerName,
                                       ticketId = ticket.id()](std::optional<QString> name) {
            setName(ticketId, std::move(name));
        };
    }
    return sheet;
}

QCoro::Task<> printSaleReceipt(QPointer<QWidget> where, QPointer<PosData> data, ClosedSale sale,
                               std::optional<QString> sold);

/// The button of a floating message that prints the sale's receipt. The message stays 8 s on the
/// window, past a worker switch that removes the screen: the button holds the model guarded and
/// tells on the window how the printing went.
PosMessageAction printAction(const QString& label, QWidget* screen, PosData* data, const ClosedSale& sale) {
    return PosMessageAction{label,
                            [window = QPointer<QWidget>(screen->window()), model = QPointer<PosData>(data),
                             sale] { printSaleReceipt(window, model, sale, std::nullopt); }};
}

/// Prints the sale's receipt and tells on `where` how it went: `sold` (when given) before the
/// preview of a paper nobody printed, the printer's name after one that came out, and a failure
/// with "Reintentar". Nothing happens once the model is gone.
QCoro::Task<> printSaleReceipt(QPointer<QWidget> where, QPointer<PosData> data, ClosedSale sale,
                               std::optional<QString> sold) {
    if (!data) {
        co_return;
    }
    std::optional<PrintResult> result;
    std::exception_ptr failure;
    try {
        auto printing = data->printers().printReceipt(sale);
        result = co_await std::move(printing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!where) {
        co_return;
    }
    if (failure) {
        const QString text = (sold ? *sold + QStringLiteral(" · ") : QString()) +
                             QStringLiteral("No se pudo imprimir el recibo: ") + describePosError(failure);
        showPosMessage(where, text, printAction(QStringLiteral("Reintentar"), where, data, sale));
        co_return;
    }
    if (result->layout && sold) {
        showPosMessage(where, *sold);
    }
    const QString label =
        (sold ? *sold + QStringLiteral(" ·") : QStringLiteral("Recibo")) + QStringLiteral(" impreso");
    auto shown = showPrintResult(where, *result, receiptPaperTitle(sale), label);
    co_await std::move(shown);
}

/// Tells that the sale is closed, printing its receipt when the sheet asked for it and the paper
/// can be printed, else offering to print it where receipts print.
QCoro::Task<> tellSold(QPointer<QWidget> screen, PosData* data, ClosedSale sale,
                       std::optional<QString> documentMessage, bool printAsked) {
    const QString sold = soldMessage(sale, documentMessage);
    const bool saleNote = sale.documentKind() == SaleDocumentKind::saleNote;
    const std::optional<ElectronicDocument> current = sale.currentDocument();
    const bool printable = saleNote || (current && current->isPrintable());
    if (printAsked && printable) {
        // A worker switch may remove the screen while the printer answers: the outcome and its retry
        // are told on the window, like the message's own print button.
        const QPointer<QWidget> window(screen ? screen->window() : nullptr);
        auto printing = printSaleReceipt(window, data, sale, sold);
        co_await std::move(printing);
        co_return;
    }
    if (printable && data->printers().canPrintReceipts() &&
        data->printers().receiptPrintMode() != ReceiptPrintMode::never) {
        const QString label = saleNote ? QStringLiteral("Imprimir recibo")
                                       : QStringLiteral("Imprimir ") + documentWord(sale.documentKind());
        showPosMessage(screen, sold, printAction(label, screen, data, sale));
        co_return;
    }
    showPosMessage(screen, sold);
}

} // namespace

QCoro::Task<> chargeTicket(QWidget* screenWidget, PosData& data, Ticket ticket, PosWorker worker,
                           ChargeRoadHooks hooks) {
    const QPointer<QWidget> screen(screenWidget);
    if (!worker.can(Permission::paymentsRegister)) {
        showPosMessage(screen,
                       QStringLiteral("Tu rol no permite cobrar. Pide a caja que cobre esta cuenta."));
        co_return;
    }
    auto cashCheck = ensureCashOpen(screen, data, worker);
    const bool cashOpen = co_await std::move(cashCheck);
    if (!screen || !cashOpen) {
        co_return;
    }
    QList<PaymentMethod> methods = data.business().paymentMethods();
    if (methods.isEmpty()) {
        showPosMessage(screen, QStringLiteral("El negocio no tiene métodos de pago activos"));
        co_return;
    }
    const bool asksName = data.tickets().takesCustomerName(ticket);
    CheckoutSheet sheet = checkoutSheetFor(screen, data, ticket, worker, std::move(methods), asksName, hooks);
    // The payment sheet sits on the window and outlives a worker switch that removes the screen; once
    // the cashier charges on it, the rest of the road is the customer's: the sale, its document and its
    // receipt go on, told on the window the screen was on.
    const QPointer<QWidget> window(screen->window());
    const QPointer<PosData> model(&data);
    const auto stillThere = [&screen, &window, &model]() -> QPointer<QWidget> {
        return model && !model->disposed() ? (screen ? screen : window) : QPointer<QWidget>();
    };
    auto asking = showCheckoutSheet(screen, std::move(sheet));
    const std::optional<CheckoutResult> result = co_await std::move(asking);
    if (!result || !stillThere()) {
        co_return;
    }
    if (asksName) {
        ticket = ticket.withCustomerName(result->takeAwayName);
    }
    if (result->customer && data.customers().customerChanged(*result->customer)) {
        try {
            auto saving = data.customers().saveCustomer(*result->customer, worker);
            co_await std::move(saving);
        } catch (...) {
            // A customer that could not be saved is asked again next time; the sale goes on.
        }
        if (!stillThere()) {
            co_return;
        }
    }

    if (screen) {
        hooks.setBusy(true);
    }
    std::optional<ClosedSale> sale;
    std::exception_ptr refusal;
    try {
        auto charging = data.charge({.ticket = ticket,
                                     .payments = result->payments,
                                     .customer = result->customer,
                                     .discount = result->discount,
                                     .discountAuthorizedBy = result->discountAuthorizedBy,
                                     .kind = result->documentKind,
                                     .worker = worker});
        sale = co_await std::move(charging);
    } catch (...) {
        refusal = std::current_exception();
    }
    QPointer<QWidget> where = stillThere();
    if (!where) {
        co_return;
    }
    if (screen) {
        hooks.setBusy(false);
    }
    if (refusal) {
        showPosMessage(where, describePosError(refusal));
        co_return;
    }
    if (screen) {
        hooks.leaveTicket();
    }

    std::optional<QString> documentMessage;
    if (sale->receipt().saleDocument() != SaleDocumentKind::saleNote) {
        auto issuing = issueSaleDocuments(where, data, *sale, hooks.documentWait);
        DocumentOutcome outcome = co_await std::move(issuing);
        where = stillThere();
        if (!where) {
            co_return;
        }
        sale = std::move(outcome.sale);
        documentMessage = std::move(outcome.message);
    }
    auto telling = tellSold(where, &data, *sale, documentMessage, result->printReceipt);
    co_await std::move(telling);
}

QCoro::Task<DocumentOutcome> issueSaleDocuments(QWidget* screenWidget, PosData& data, ClosedSale sale,
                                                std::chrono::milliseconds wait) {
    const QPointer<QWidget> screen(screenWidget);
    const QString word = documentWord(sale.receipt().saleDocument());
    QPointer<DocumentWaitDialog> dialog;
    if (screen) {
        dialog = new DocumentWaitDialog(screen, QStringLiteral("Emitiendo la ") + word + QStringLiteral("…"));
        dialog->open();
    }
    // The request runs on past the wait: its late answer still reaches the model's sales.
    auto outcome = std::make_shared<TaskOutcome<ClosedSale>>();
    settle(data.documents().issueDocuments(sale), outcome);
    if (!outcome->done) {
        auto settled = signalOf(&outcome->signal, &TaskSettled::settled, wait);
        co_await std::move(settled);
    }
    if (dialog) {
        dialog->finish();
    }
    DocumentOutcome answer{sale, std::nullopt};
    if (!outcome->done) {
        answer.message = QStringLiteral("La ") + word +
                         QStringLiteral(" se está emitiendo: imprímela desde Recibos en un momento");
    } else if (outcome->error) {
        answer.message = QStringLiteral("La ") + word +
                         QStringLiteral(" se emitirá cuando haya internet: imprímela desde Recibos");
    } else {
        answer.sale = *outcome->value;
        answer.message = answeredMessage(answer.sale, word);
    }
    co_return answer;
}

} // namespace tepali
