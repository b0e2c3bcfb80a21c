/*
 * Carries out what a worker chooses for a closed sale on the receipts screen: void and refund,
 * reprint, print, issue a document, send it, or print the delivery slip. Each action is a
 * coroutine that takes the sale by value, asks any questions in dialogs, calls the model and
 * reports in a message or a print result. Once an awaited answer is back, it goes on only if there
 * is one and the screen still exists and is still shown. Failures of these calls pass through one
 * helper that shows them and gives back nothing, which ends the action.
 */
#include "apps/tepali_pos/receipts/receipt_actions.h"

#include <utility>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/documents/pos_customers.h"
#include "apps/tepali_pos/data/documents/pos_documents.h"
#include "apps/tepali_pos/data/inbox/delivery_charges.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/context/pos_error.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/common/format/time_format.h"
#include "apps/tepali_pos/receipts/receipts_screen.h"
#include "apps/tepali_pos/common/paper_preview.h"
#include "apps/tepali_pos/checkout/issue_document_dialog.h"
#include "apps/tepali_pos/common/button_row.h"
#include "apps/tepali_pos/common/void_reason_dialog.h"
#include "apps/tepali_pos/common/pos_message.h"
#include "apps/tepali_pos/signin/supervisor_pin_dialog.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

namespace {

QString lowerLabel(SaleDocumentKind kind) {
    return labelOf(kind).toLower();
}

bool voided(const ClosedSale& sale) {
    return sale.receipt().status() == ReceiptStatus::voided;
}

/// The printable current document of an electronic sale, if it has one.
std::optional<ElectronicDocument> printableDocument(const ClosedSale& sale) {
    const std::optional<ElectronicDocument> current = sale.currentDocument();
    if (!sale.isElectronic() || !current || !current->isPrintable()) {
        return std::nullopt;
    }
    return current;
}

/// One refund row per method name, amounts summed, in order of first appearance.
QList<VoidReasonDialog::SummaryRow> refundRows(const ClosedSale& sale) {
    // The two lists run in parallel: `amounts[at]` belongs to `names[at]`. Payments of 10 in cash,
    // 20 by card and 5 in cash give two rows, 15 for cash and then 20 for the card.
    QList<QString> names;
    QList<Money> amounts;
    for (const Payment& payment : sale.payments()) {
        const qsizetype at = names.indexOf(payment.method().name());
        if (at < 0) {
            names.append(payment.method().name());
            amounts.append(payment.amount());
        } else {
            amounts[at] = amounts[at] + payment.amount();
        }
    }
    QList<VoidReasonDialog::SummaryRow> rows;
    for (qsizetype i = 0; i < names.size(); ++i) {
        rows.append({QStringLiteral("Devolver en ") + names[i], amounts[i].format()});
    }
    return rows;
}

/// Waits for a model call; a failure is shown over `context` while it is shown, and answers none.
template <typename T>
QCoro::Task<std::optional<T>> answerOrShowFailure(QPointer<QWidget> context, QCoro::Task<T> call) {
    std::optional<T> answer;
    std::exception_ptr failure;
    // Awaiting inside the `try` turns an error thrown by the call into an empty answer, so the
    // callers test one optional instead of catching.
    try {
        answer = co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    // `context` is a QPointer, so it reads null if the widget was deleted while the call ran. The
    // failure is then dropped without a message, as it is when the widget is hidden.
    if (failure && context && context->isVisible()) {
        showPosMessage(context, describePosError(failure));
    }
    co_return answer;
}

} // namespace

// Each button stores its outcome before it accepts, so the outcome is already set when the dialog
// finishes. Closing the dialog any other way leaves it empty, which `_voidReceipt` takes as giving
// up the void.
FiscalVoidDialog::FiscalVoidDialog(QWidget* context, const QString& kind, const QString& document)
    : PosDialog(context, PosDialogOptions{}) {
    setObjectName(QStringLiteral("anulacion-fiscal"));
    column()->addWidget(label(QStringLiteral("¿El cliente se llevó la ") + document + u'?',
                              TepaliTheme::light().text(TextRole::titleLarge),
                              QStringLiteral("titulo-alerta")));
    column()->addSpacing(Space::s + Space::xxs);
    column()->addWidget(
        label(QStringLiteral("Si no se la llevó, se da de baja y en SUNAT queda anulada. Si se la "
                             "llevó (o no sabes), se anula con una nota de crédito: la ") +
                  kind + QStringLiteral(" sigue aceptada en SUNAT y la nota aparece aparte."),
              mutedText(TextRole::bodyMedium), QStringLiteral("texto-alerta")));
    column()->addSpacing(Space::l + Space::xs);
    QPushButton* withdraw =
        button(QStringLiteral("No se la llevó"), QStringLiteral("no-se-la-llevo"), ButtonVariant::text);
    connect(withdraw, &QPushButton::clicked, this, [this] {
        m_outcome = FiscalVoidMode::withdrawal;
        accept();
    });
    QPushButton* credit =
        button(QStringLiteral("Sí, se la llevó"), QStringLiteral("se-la-llevo"), ButtonVariant::filled);
    connect(credit, &QPushButton::clicked, this, [this] {
        m_outcome = FiscalVoidMode::creditNote;
        accept();
    });
    column()->addWidget(new ButtonRow({withdraw, credit}));
}

// An open cash session is required because a cash refund leaves the session that is open now,
// which need not be the one that took the sale. The permission to void is not tested here, since
// `_voidReceipt` asks for that authorisation itself and another worker may give it.
bool ReceiptsScreen::_canVoid(const ClosedSale& sale) const {
    const std::optional<CashSession>& session = m_data.cash().cashSession();
    return !voided(sale) && m_worker.can(Permission::paymentsRegister) && session && session->isOpen();
}

bool ReceiptsScreen::_canIssue(const ClosedSale& sale) const {
    const DocumentSettings documents = m_data.chargeDocuments();
    if (voided(sale) || !m_worker.can(Permission::paymentsRegister) ||
        !(documents.boletaEnabled() || documents.facturaEnabled()) || sale.receipt().total() <= Money()) {
        return false;
    }
    // A sale note that passed the checks above can be turned into a boleta or factura whatever
    // else it holds.
    if (sale.documentKind() == SaleDocumentKind::saleNote) {
        return true;
    }
    const std::optional<ElectronicDocument> current = sale.currentDocument();
    // An electronic sale without a document is still waiting for its first one, so there is
    // nothing to issue again.
    if (!current) {
        return false;
    }
    // These documents can be replaced at once. A printable one, tested below, can be replaced only
    // while no void is recorded on it, because `_issue` announces that it will be undone with a
    // credit note.
    if (needsAction(current->status()) || current->status() == ElectronicDocumentStatus::cancelled) {
        return true;
    }
    return current->isPrintable() && !current->voidMode() &&
           current->status() != ElectronicDocumentStatus::voided;
}

// Asks in order for the reason, for how to undo a printable document, and for authorisation. The
// sale goes to the model only after all of them, so a dismissed dialog ends the action before
// anything is voided.
QCoro::Task<> ReceiptsScreen::_voidReceipt(ClosedSale sale) {
    // The coroutine can outlive the screen, whose members must not be touched once it is deleted.
    // The pointer turns null in that case and is tested after the waits.
    const QPointer<ReceiptsScreen> alive(this);
    Money cash;
    QStringList others;
    // Cash is summed because its amount leaves the open cash session. The other methods are only
    // named, each once, because their money goes back outside the till.
    for (const Payment& payment : sale.payments()) {
        if (payment.method().isCash()) {
            cash = cash + payment.amount();
        } else if (!others.contains(payment.method().name())) {
            others.append(payment.method().name());
        }
    }
    QStringList note;
    if (const std::optional<PreviousCashSales> previous = m_data.cash().previousCashOf(sale)) {
        note.append(QStringLiteral("Es una venta de la caja del ") + formatShortDateTime(previous->openedAt) +
                    QStringLiteral(", ya cerrada: esa caja no cambia."));
    }
    // A sale paid with 30 in cash and 20 by card gets both of the next two sentences: 30 leaves
    // the open cash, and the card part is returned through the card.
    if (cash > Money()) {
        note.append(cash.format() + QStringLiteral(" en efectivo salen de la caja abierta."));
    }
    if (!others.isEmpty()) {
        note.append(QStringLiteral("Lo pagado con ") + others.join(QStringLiteral(" y ")) +
                    QStringLiteral(" se devuelve por ese medio; Tepali solo lo registra."));
    }
    // Added in every case, so the note is not empty even for a sale without payments.
    note.append(QStringLiteral("El recibo queda anulado y no se puede reactivar."));
    QList<VoidReasonDialog::SummaryRow> summary{{QStringLiteral("Recibo"), sale.receipt().number().format()},
                                                {QStringLiteral("Total"), sale.receipt().total().format()}};
    summary.append(refundRows(sale));
    auto asking = awaitDialog(new VoidReasonDialog(
        this, QStringLiteral("Anular recibo"), QStringLiteral("Anular y devolver"),
        {QStringLiteral("Error en el cobro"), QStringLiteral("El cliente devolvió el pedido"),
         QStringLiteral("Pedido no entregado")},
        summary, note.join(u' ')));
    const std::optional<QString> reason = co_await std::move(asking);
    // `alive` is tested before `stillShown()`, a member call that must not run on a deleted
    // screen. The same order holds in the other actions.
    if (!reason || !alive || !stillShown()) {
        co_return;
    }
    // Stays empty for a sale without a printable document. The question is then skipped and the
    // model receives no mode.
    std::optional<FiscalVoidMode> mode;
    const std::optional<ElectronicDocument> printable = printableDocument(sale);
    if (printable) {
        const QString kind = lowerLabel(sale.documentKind());
        auto askingMode = awaitDialog(
            new FiscalVoidDialog(this, kind, kind + u' ' + printable->number().value_or(QString())));
        mode = co_await std::move(askingMode);
        if (!mode || !alive || !stillShown()) {
            co_return;
        }
    }
    // The answer is the worker who authorised the void, who may be `m_worker` or someone else.
    // Both are passed to the model, and the closing message names the authoriser only when the two
    // ids differ.
    auto authorising = requestAuthorization(this, QStringLiteral("anular recibos"), m_data.business(),
                                            m_data.signIn(), Permission::ordersVoid, m_worker);
    const std::optional<PosWorker> authoriser = co_await std::move(authorising);
    if (!authoriser || !alive || !stillShown()) {
        co_return;
    }
    auto voiding = m_data.cash().voidReceipt(
        {.sale = sale, .authoriser = *authoriser, .mode = mode, .worker = m_worker, .reason = *reason});
    auto guarded = answerOrShowFailure<ClosedSale>(this, std::move(voiding));
    const std::optional<ClosedSale> done = co_await std::move(guarded);
    if (!done || !alive || !stillShown()) {
        co_return;
    }
    // The texts below read the receipt and document from `sale` as it was before the void. The
    // sale returned by the model only tells that the call succeeded.
    QString message =
        QStringLiteral("Recibo ") + sale.receipt().number().format() + QStringLiteral(" anulado");
    // A mode is chosen only when `printable` holds a document, so it can be dereferenced in this
    // branch.
    if (mode == FiscalVoidMode::withdrawal) {
        message += QStringLiteral(" · La ") + lowerLabel(sale.documentKind()) + u' ' +
                   printable->number().value_or(QString()) + QStringLiteral(" se da de baja");
    } else if (mode == FiscalVoidMode::creditNote) {
        message += QStringLiteral(" · Se emite la nota de crédito");
    }
    if (cash >= Money(1)) {
        message += QStringLiteral(" · Devuelve ") + cash.format() + QStringLiteral(" en efectivo");
    }
    if (authoriser->id() != m_worker.id()) {
        message += QStringLiteral(" · Autorizó ") + authoriser->name();
    }
    showPosMessage(this, message);
}

// Unlike `_print`, this first asks for authorisation under the reprint permission, and hands the
// printers both the authoriser and the worker who asked for the copy.
QCoro::Task<> ReceiptsScreen::_reprint(ClosedSale sale) {
    const QPointer<ReceiptsScreen> alive(this);
    auto authorising = requestAuthorization(this, QStringLiteral("reimprimir recibos"), m_data.business(),
                                            m_data.signIn(), Permission::receiptsReprint, m_worker);
    const std::optional<PosWorker> authoriser = co_await std::move(authorising);
    if (!authoriser || !alive || !stillShown()) {
        co_return;
    }
    auto printing = m_data.printers().reprintReceipt(sale, *authoriser, m_worker);
    auto guarded = answerOrShowFailure<PrintResult>(this, std::move(printing));
    const std::optional<PrintResult> result = co_await std::move(guarded);
    if (!result || !alive || !stillShown()) {
        co_return;
    }
    const QString title = QStringLiteral("Copia del recibo ") + sale.receipt().number().format();
    auto showing = showPrintResult(this, *result, title, title + QStringLiteral(" impresa"));
    co_await std::move(showing);
}

// `_issue` also awaits this for a document it has just issued, so the print result is shown the
// same way from either path.
QCoro::Task<> ReceiptsScreen::_print(ClosedSale sale) {
    const QPointer<ReceiptsScreen> alive(this);
    auto printing = m_data.printers().printReceipt(sale);
    auto guarded = answerOrShowFailure<PrintResult>(this, std::move(printing));
    const std::optional<PrintResult> result = co_await std::move(guarded);
    if (!result || !alive || !stillShown()) {
        co_return;
    }
    const std::optional<ElectronicDocument> current = sale.currentDocument();
    QString title = labelOf(sale.documentKind());
    // A document numbered B001-1 is titled with its kind and that number. Without a document, or
    // before it has a number, the kind stands alone.
    if (current && current->number()) {
        title += u' ' + *current->number();
    }
    auto showing = showPrintResult(this, *result, title, title + QStringLiteral(" impresa"));
    co_await std::move(showing);
}

// Asks for the kind and customer, saves the customer if it changed, has the model issue the
// document, then prints it or reports its state. Dismissing the dialog ends it before anything is
// saved or issued.
QCoro::Task<> ReceiptsScreen::_issue(ClosedSale sale) {
    const QPointer<ReceiptsScreen> alive(this);
    const std::optional<ElectronicDocument> current = sale.currentDocument();
    std::optional<QString> message = current ? current->message() : std::nullopt;
    // The dialog shows the current document's own message, if any, unless that document is
    // printable. In that case the text warns that the document will be undone with a credit note.
    if (const std::optional<ElectronicDocument> printable = printableDocument(sale)) {
        message = QStringLiteral("La ") + lowerLabel(sale.documentKind()) + u' ' +
                  printable->number().value_or(QString()) +
                  QStringLiteral(" se anula con una nota de crédito cuando SUNAT la acepte.");
    }
    // The lookup captures the model rather than the screen, so a lookup made from the dialog does
    // not reach through `this`.
    PosData* model = &m_data;
    // A sale note is not a fiscal kind, so the dialog receives none; otherwise it receives the
    // sale's kind. The customer comes from the current document first and from the receipt when
    // the document has none.
    IssueDocumentDialog dialog{
        .documents = m_data.chargeDocuments(),
        .total = sale.receipt().total(),
        .lookupCustomer = [model](CustomerDocType type,
                                  QString number) { return model->customers().lookupCustomer(type, number); },
        .title = sale.documentKind() == SaleDocumentKind::saleNote ? QStringLiteral("Emitir boleta o factura")
                                                                   : QStringLiteral("Emitir de nuevo"),
        .message = message,
        .kind = sale.documentKind() == SaleDocumentKind::saleNote ? std::nullopt
                                                                  : std::optional(sale.documentKind()),
        .customer = current && current->customer() ? current->customer() : sale.receipt().customer(),
    };
    auto asking = askIssueDocument(this, std::move(dialog));
    const std::optional<IssueDocumentChoice> choice = co_await std::move(asking);
    if (!choice || !alive || !stillShown()) {
        co_return;
    }
    if (choice->customer && m_data.customers().customerChanged(*choice->customer)) {
        try {
            auto saving = m_data.customers().saveCustomer(*choice->customer, m_worker);
            co_await std::move(saving);
        } catch (...) {
            // A customer that could not be saved still gets the document.
        }
        // Only a deleted screen stops the action here, because its members are needed next. The
        // worker has already confirmed the dialog, so a screen that is merely hidden still gets
        // the document issued.
        if (!alive) {
            co_return;
        }
    }
    // The receipt may have been voided, here or on another device, while the dialog was open.
    auto issuing =
        m_data.documents().reissueDocument(_current(sale), choice->customer, choice->kind, m_worker);
    auto guarded = answerOrShowFailure<ClosedSale>(this, std::move(issuing));
    const std::optional<ClosedSale> updated = co_await std::move(guarded);
    if (!updated || !alive || !stillShown()) {
        co_return;
    }
    const std::optional<ElectronicDocument> issued = updated->currentDocument();
    // A printable document goes to the printer when receipts can be printed. Having none yet means
    // it waits for a connection. Anything else is reported by its state, including a printable
    // document on a device that cannot print receipts.
    if (issued && issued->isPrintable() && m_data.printers().canPrintReceipts()) {
        auto printing = _print(*updated);
        co_await std::move(printing);
    } else if (!issued) {
        showPosMessage(this, QStringLiteral("Pedido: se emite cuando haya internet"));
    } else {
        showPosMessage(this,
                       labelOf(updated->documentKind()) + QStringLiteral(": ") + labelOf(issued->status()));
    }
}

// Asks nothing and has the model issue the sale's documents now. What comes back picks the
// message: no document means the sale has not reached the server, a registered one is shown with
// its number and state, and any other with its state alone.
QCoro::Task<> ReceiptsScreen::_send(ClosedSale sale) {
    const QPointer<ReceiptsScreen> alive(this);
    auto sending = m_data.documents().issueDocuments(sale);
    auto guarded = answerOrShowFailure<ClosedSale>(this, std::move(sending));
    const std::optional<ClosedSale> updated = co_await std::move(guarded);
    if (!updated || !alive || !stillShown()) {
        co_return;
    }
    const std::optional<ElectronicDocument> current = updated->currentDocument();
    const QString kind = labelOf(updated->documentKind());
    if (!current) {
        showPosMessage(this,
                       QStringLiteral("Todavía no llegó al servidor: se envía sola cuando haya internet"));
    } else if (current->isRegistered()) {
        showPosMessage(this, kind + u' ' + current->number().value_or(QString()) + QStringLiteral(" · ") +
                                 labelOf(current->status()));
    } else {
        showPosMessage(this, kind + QStringLiteral(": ") + labelOf(current->status()));
    }
}

QCoro::Task<> ReceiptsScreen::_printDeliverySlip(ClosedSale sale) {
    const QPointer<ReceiptsScreen> alive(this);
    const std::optional<DeliveryOrder> order = m_data.inbox().deliveryCharges().deliveryOrderForSale(sale);
    // A sale without a delivery order ends here silently, since the slip is printed from the order
    // and the sale together.
    if (!order) {
        co_return;
    }
    auto printing = m_data.printers().printDeliverySlip(*order, sale);
    auto guarded = answerOrShowFailure<PrintResult>(this, std::move(printing));
    const std::optional<PrintResult> result = co_await std::move(guarded);
    if (!result || !alive || !stillShown()) {
        co_return;
    }
    auto showing = showPrintResult(this, *result, QStringLiteral("Hoja del pedido ") + order->number(),
                                   QStringLiteral("Hoja del pedido impresa"));
    co_await std::move(showing);
}

} // namespace tepali
