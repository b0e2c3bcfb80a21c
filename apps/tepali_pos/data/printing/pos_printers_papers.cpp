/*
 * Builds the papers of the receipt printer and sends them through the back end: receipts and their
 * copies, pre-bills, delivery slips and cash reports. Each print method takes its printer from
 * `_paperPrinter`, builds the whole paper and then awaits `sendPaper`, so a refusal while building
 * leaves nothing sent. After a receipt or a reprint went out, `_rememberPrinted` adds the
 * electronic document to a bounded list that the back end stores and `documentPrinted` reads.
 */
#include "apps/tepali_pos/data/printing/pos_printers.h"

#include <utility>

#include <QPointer>

#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/context/model_context.h"
#include "apps/tepali_pos/data/context/pos_refusals.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "tepali_core/base/enum_table.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/printing/papers/cash_report_printout.h"
#include "tepali_core/printing/papers/receipt_printout.h"

namespace tepali {

namespace {

/// The most electronic documents remembered as printed; the oldest leave first.
constexpr qsizetype kMaxPrintedDocuments = 500;

// The copy mark of a receipt: an original gets none, and `copyBy` is then ignored.
std::optional<ReceiptCopy> copyOf(bool copy, const QDateTime& now, const std::optional<QString>& copyBy) {
    if (!copy) {
        return std::nullopt;
    }
    return ReceiptCopy{.at = now, .by = copyBy};
}

} // namespace

PrinterConfig PosPrinters::previewPrinter() {
    return PrinterConfig(PrinterConfig::Fields{
        .id = QStringLiteral("vista"),
        .name = QStringLiteral("Vista previa"),
        .connection = PrinterConnection::network,
        .host = QString(),
        .port = PrinterConfig::defaultPort,
        .width = PaperWidth::mm58,
        .codePage = PrinterCodePage::cp850,
        .cut = false,
        .isDefault = false,
        .forReceipts = false,
        .cashDrawer = false,
    });
}

// A configured receipt printer wins even in the demonstration. A linked device without one is
// refused here, before any paper is built.
PrinterConfig PosPrinters::_paperPrinter() const {
    if (const std::optional<PrinterConfig> printer = receiptPrinter()) {
        return *printer;
    }
    if (m_business.isDemo()) {
        return previewPrinter();
    }
    throw PosActionException(QStringLiteral("Agrega una impresora en Configuración → Impresoras"));
}

EscPosBuilder PosPrinters::_receiptPaper(const ClosedSale& sale, const PrinterConfig& printer, bool copy,
                                         const std::optional<QString>& copyBy) const {
    // A sale note has no electronic document to wait for, so it is handled before the document is
    // looked at.
    if (sale.documentKind() == SaleDocumentKind::saleNote) {
        return _saleNotePaper(sale, printer, copy, copyBy);
    }
    const std::optional<ElectronicDocument> document = sale.currentDocument();
    if (!document || !document->isPrintable()) {
        throw PosActionException(unprintableReason(sale));
    }
    return ReceiptPrintout::electronic(
        sale, *document, m_backend.paperHeader(), printer, m_business.workerName(sale.receipt().workerId()),
        m_tickets.kitchenLabel(sale.ticket()), copyOf(copy, m_context.clock()->now(), copyBy),
        sale.creditNoteFor(*document));
}

EscPosBuilder PosPrinters::_saleNotePaper(const ClosedSale& sale, const PrinterConfig& printer, bool copy,
                                          const std::optional<QString>& copyBy) const {
    return ReceiptPrintout::receipt(
        sale, m_backend.paperHeader(), printer, m_business.workerName(sale.receipt().workerId()),
        m_tickets.kitchenLabel(sale.ticket()), copyOf(copy, m_context.clock()->now(), copyBy));
}

// Reads the status and not whether the document is printable, so it is meant for a sale already
// found unprintable. A missing document counts as pending.
QString PosPrinters::unprintableReason(const ClosedSale& sale) const {
    const QString word = sale.documentKind() == SaleDocumentKind::factura ? QStringLiteral("factura")
                                                                          : QStringLiteral("boleta");
    const std::optional<ElectronicDocument> document = sale.currentDocument();
    if (document && document->status() != ElectronicDocumentStatus::pending) {
        QString state = labelOf(document->status());
        // The message follows the status label inside the brackets: a label X with the message Y
        // reads "(X: Y)", and without a message just "(X)".
        if (document->message() && !document->message()->isEmpty()) {
            state += QStringLiteral(": ") + *document->message();
        }
        return QStringLiteral("La ") + word + QStringLiteral(" no se emitió (") + state +
               QStringLiteral("). Corrígela en Recibos → Emitir de nuevo");
    }
    return QStringLiteral("La ") + word +
           QStringLiteral(" todavía no se emite: se imprime cuando se emita (Recibos → Imprimir)");
}

QString PosPrinters::preBillPlace(const Ticket& ticket) const {
    // A loaded link order may have no table, yet its kitchen label still says more than the
    // service mode, so it is tested first.
    if (!ticket.tableIds().isEmpty() || m_tickets.deliveryPlace(ticket.id())) {
        return m_tickets.kitchenLabel(ticket);
    }
    return ticket.mode() == ServiceMode::takeAway ? QStringLiteral("PARA LLEVAR")
                                                  : QStringLiteral("SIN MESA");
}

bool PosPrinters::documentPrinted(const ClosedSale& sale) const {
    const std::optional<ElectronicDocument> document = sale.currentDocument();
    return document && m_printedDocumentIds.contains(document->id());
}

void PosPrinters::restorePrintedDocuments(const QStringList& ids) {
    m_printedDocumentIds = ids;
}

void PosPrinters::_rememberPrinted(const ClosedSale& sale) {
    if (sale.documentKind() == SaleDocumentKind::saleNote) {
        return;
    }
    const std::optional<ElectronicDocument> document = sale.currentDocument();
    // A document already listed keeps its place, so printing it again neither makes it newer nor
    // stores the list again.
    if (!document || m_printedDocumentIds.contains(document->id())) {
        return;
    }
    m_printedDocumentIds.append(document->id());
    // With 500 ids kept, the 501st pushes out the first. It is a loop because a restored list is
    // taken as it comes: 503 ids plus a new one lose four.
    while (m_printedDocumentIds.size() > kMaxPrintedDocuments) {
        m_printedDocumentIds.removeFirst();
    }
    m_backend.storePrintedDocuments(m_printedDocumentIds);
}

QCoro::Task<PrintResult> PosPrinters::printReceipt(ClosedSale sale) {
    const PrinterConfig printer = _paperPrinter();
    EscPosBuilder paper = _receiptPaper(sale, printer);
    const QPointer<PosPrinters> self(this);
    auto sent = m_backend.sendPaper(printer, std::move(paper));
    PrintResult result = co_await std::move(sent);
    // A failed send throws at the await, so a document is remembered only once `sendPaper` has
    // returned. `self` is tested first because `m_context` is itself a member of the object that
    // may be gone.
    if (self && !m_context.disposed()) {
        _rememberPrinted(sale);
    }
    co_return result;
}

QCoro::Task<PrintResult> PosPrinters::reprintReceipt(ClosedSale sale, PosWorker authoriser,
                                                     PosWorker worker) {
    ModelContext::_require(authoriser, Permission::receiptsReprint,
                           refusals::reprintNotAllowed(authoriser.name()));
    const PrinterConfig printer = _paperPrinter();
    EscPosBuilder paper = _receiptPaper(sale, printer, true, authoriser.name());
    const QPointer<PosPrinters> self(this);
    auto sent = m_backend.sendPaper(printer, std::move(paper));
    PrintResult result = co_await std::move(sent);
    // The paper is already out, so the result is still returned when the model is gone; only the
    // remembering and the audit are left out.
    if (!self || m_context.disposed()) {
        co_return result;
    }
    _rememberPrinted(sale);
    const Receipt& receipt = sale.receipt();
    // Left empty when the worker authorised the reprint himself, so the audit names an authoriser
    // only when it was somebody else.
    const std::optional<QString> authorizedBy =
        authoriser.id() == worker.id() ? std::nullopt : std::optional<QString>(authoriser.id());
    m_context.audit(AuditEntry::receiptReprinted(m_context.newId(), m_context.clock()->now(), receipt.id(),
                                                 receipt.number().format(), receipt.total(), worker.id(),
                                                 authorizedBy));
    co_return result;
}

QCoro::Task<PrintResult> PosPrinters::printPreBill(Ticket copy, PosWorker worker) {
    // A line voided by an action queued before the pre-bill is billed no more, and an account closed
    // since is not billed at all.
    auto reading = m_tickets.accountInTurn(std::move(copy));
    const Ticket ticket = co_await std::move(reading);
    // Chosen after the wait for the queue, so a printer changed meanwhile is the one used.
    const PrinterConfig printer = _paperPrinter();
    const QString waiter = ticket.openedBy() ? m_business.workerName(*ticket.openedBy()) : worker.name();
    EscPosBuilder paper = ReceiptPrintout::preBill(ticket, m_backend.paperHeader(), printer,
                                                   preBillPlace(ticket), waiter, m_context.clock()->now());
    auto sent = m_backend.sendPaper(printer, std::move(paper));
    co_return co_await std::move(sent);
}

QCoro::Task<PrintResult> PosPrinters::printDeliverySlip(DeliveryOrder order, ClosedSale sale) {
    const PrinterConfig printer = _paperPrinter();
    const std::optional<ElectronicDocument> document = sale.currentDocument();
    const QString receiptNumber = sale.receipt().number().format();
    // The receipt number stands in whenever there is no printable electronic document, or when
    // that document has no number.
    const QString documentNumber =
        sale.documentKind() == SaleDocumentKind::saleNote || !document || !document->isPrintable()
            ? receiptNumber
            : document->number().value_or(receiptNumber);
    // Sums the cash payments and lists each method name once, in order of first use. Cash of 2000
    // cents, a card payment of 1500 and cash of 500 give 2500 to collect and two names joined by "
    // + ".
    Money cash(0);
    QStringList methods;
    for (const Payment& payment : sale.payments()) {
        if (payment.method().isCash()) {
            cash = cash + payment.amount();
        }
        if (!methods.contains(payment.method().name())) {
            methods.append(payment.method().name());
        }
    }
    // Without cash the slip gets no amount to collect, rather than a zero.
    const std::optional<Money> toCollect = cash.cents() >= 1 ? std::optional<Money>(cash) : std::nullopt;
    EscPosBuilder paper = ReceiptPrintout::deliverySlip(order, m_backend.paperHeader(), printer,
                                                        methods.join(QStringLiteral(" + ")), toCollect,
                                                        documentNumber, m_context.clock()->now());
    auto sent = m_backend.sendPaper(printer, std::move(paper));
    co_return co_await std::move(sent);
}

QCoro::Task<PrintResult> PosPrinters::printCashReport(CashReport report, PosWorker worker) {
    // Checked before the printer is looked up, so a worker without the permission gets that
    // refusal even on a device with no printer.
    ModelContext::_require(worker, Permission::cashView, refusals::cashAccess());
    const PrinterConfig printer = _paperPrinter();
    EscPosBuilder paper = CashReportPrintout::build(m_business.deviceNameOf(std::nullopt),
                                                    m_context.clock()->now(), worker.name(), printer, report);
    auto sent = m_backend.sendPaper(printer, std::move(paper));
    co_return co_await std::move(sent);
}

} // namespace tepali
