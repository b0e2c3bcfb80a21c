#pragma once

#include <optional>
#include <utility>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/printing/printers_backend.h"
#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/data/printing/bluetooth_printer_choice.h"
#include "apps/tepali_pos/data/printing/print_result.h"
#include "tepali_core/cash/cash_report.h"
#include "tepali_core/escpos/escpos_builder.h"
#include "tepali_core/inbox/delivery_order.h"
#include "tepali_core/kitchen/kitchen.h"
#include "tepali_core/printing/printer_config.h"
#include "tepali_core/sale/closed_sale.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {

class BusinessBackend;
class ModelContext;
class PosCash;
class PosKitchen;
class PosTickets;

/// This device's printers and what they print: the printer list with its roles and settings, the
/// receipt print mode, the papers of the receipt printer, the kitchen reprints and the cash drawer.
/// What it needs of the rest of the model (names, labels, the open session, audit) it is handed in
/// its constructor, and the model's back end sends, stores and lists (`PrintersBackend`).
class PosPrinters : public QObject {
    Q_OBJECT

public:
    /// The printers in `context`, asking `backend`; all of them outlive them.
    PosPrinters(ModelContext& context, BusinessBackend& business, PrintersBackend& backend, PosCash& cash,
                PosKitchen& kitchen, PosTickets& tickets);

    /// This device's printers, in the order they were added.
    const QList<PrinterConfig>& list() const { return m_printers; }
    ReceiptPrintMode receiptPrintMode() const { return m_receiptPrintMode; }

    // Papers on this device's receipt printer, printed outside the queue; the papers of one printer
    // come out in the order they were sent.

    /// Prints the sale's receipt and remembers its electronic document as printed.
    QCoro::Task<PrintResult> printReceipt(ClosedSale sale);
    /// Prints the receipt again marked as a copy, on the authority of `authoriser` (the worker himself
    /// or a supervisor), and audits the reprint once the paper went out.
    QCoro::Task<PrintResult> reprintReceipt(ClosedSale sale, PosWorker authoriser, PosWorker worker);
    /// Prints the pre-bill of an open ticket as its account stands when the queue's turn comes
    /// (`PosTickets::accountInTurn`); the waiter is its opener, else `worker`.
    QCoro::Task<PrintResult> printPreBill(Ticket copy, PosWorker worker);
    /// Prints the slip of a link order charged as `sale`.
    QCoro::Task<PrintResult> printDeliverySlip(DeliveryOrder order, ClosedSale sale);
    QCoro::Task<PrintResult> printCashReport(CashReport report, PosWorker worker);
    /// Why the sale's electronic document cannot be printed yet.
    QString unprintableReason(const ClosedSale& sale) const;
    /// The place line of a pre-bill: the ticket's kitchen label when it has tables or is a loaded link
    /// order, else "PARA LLEVAR" or "SIN MESA".
    QString preBillPlace(const Ticket& ticket) const;
    /// Whether the sale's current electronic document was printed on this device.
    bool documentPrinted(const ClosedSale& sale) const;
    /// The ids of the electronic documents printed here, oldest first.
    const QStringList& printedDocumentIds() const { return m_printedDocumentIds; }

    // This device's printers and their roles.

    /// The first printer flagged for receipts, else `kitchenPrinter`.
    std::optional<PrinterConfig> receiptPrinter() const;
    /// The first order printer without a category limit, else the first order printer.
    std::optional<PrinterConfig> kitchenPrinter() const;
    /// The printers that take kitchen orders: those marked, else the first printer.
    QList<PrinterConfig> orderPrinters() const;
    /// A linked device needs a receipt printer; the demonstration previews every paper.
    bool canPrintReceipts() const;
    /// The receipt printer when it has the cash drawer, else the first printer with one.
    std::optional<PrinterConfig> drawerPrinter() const;
    bool hasCashDrawer() const;
    bool canOpenCashDrawer(const PosWorker& worker) const;

    // Printer settings, run outside the queue one at a time; each refuses without `printersManage`.

    /// Adds the printer, or replaces the one with its id. A receipt or cash-drawer flag moves to it.
    QCoro::Task<> savePrinter(PrinterConfig printer, PosWorker worker);
    QCoro::Task<> removePrinter(QString printerId, PosWorker worker);
    /// Whether the printer takes kitchen orders, and of which categories (none: every category).
    QCoro::Task<> setPrinterOrders(QString printerId, std::optional<QStringList> categories, bool takesOrders,
                                   PosWorker worker);
    /// Flags that printer alone for receipts; an unknown id clears every flag.
    QCoro::Task<> setReceiptPrinter(QString printerId, PosWorker worker);
    QCoro::Task<> setReceiptPrintMode(ReceiptPrintMode mode, PosWorker worker);
    QCoro::Task<QStringList> installedWindowsPrinters() { return m_backend.installedWindowsPrinters(); }
    QCoro::Task<QList<BluetoothPrinterChoice>> pairedBluetoothPrinters() {
        return m_backend.pairedBluetoothPrinters();
    }
    QCoro::Task<> testPrinter(PrinterConfig printer) { return m_backend.testPrinter(std::move(printer)); }
    bool supportsWindowsPrinters() const { return m_backend.supportsWindowsPrinters(); }
    bool supportsBluetoothPrinters() const { return m_backend.supportsBluetoothPrinters(); }

    // Kitchen papers and the cash drawer.

    /// A linked device whose kitchen orders go to paper at all, with an order printer.
    bool canReprintKitchen() const;
    /// The display's categories as kitchen routing takes them: none when every order goes to paper.
    std::optional<QStringList> paperScreenCategories() const;
    /// Prints the order's active lines again on the printers that print them, as the order stands when
    /// the queue's turn comes; refused once its account was charged or voided. Queued.
    QCoro::Task<> reprintKitchenOrder(KitchenOrder order, PosWorker worker);
    QCoro::Task<> retryPrints() { return m_backend.retryPrints(); }
    int pendingPrints() const { return m_backend.pendingPrints(); }
    int failedPrints() const { return m_backend.failedPrints(); }
    /// Pulses the drawer and answers the text to show.
    QCoro::Task<QString> openCashDrawer(PosWorker worker);
    /// After a sale with a cash payment, pulses the drawer without waiting; the charge calls it once
    /// the sale is kept.
    void openDrawerAfterSale(const ClosedSale& sale);
    /// Emits `printProblem(text)` and notifies.
    void notifyPrintProblem(const QString& text);

Q_SIGNALS:
    /// The printers, their roles or the receipt print mode changed; silent once the model is disposed.
    void changed();
    /// A one-time event of the model: a kitchen paper, a link order's slip or the cash drawer failed
    /// (`notifyPrintProblem`). Emitted before that step's `changed()`, never once the model was
    /// disposed; nothing keeps it for a later listener.
    void printProblem(const QString& text);

private:
    /// Emits `changed()` unless the model was disposed.
    void notifyChanged();
    /// Takes over the printers, the receipt print mode and the printed documents the back end read,
    /// each time it announces them. It tells nobody: the start that read them notifies once it is done.
    void loadStored();
    /// Takes a printer list over, normalised.
    void restorePrinters(const QList<PrinterConfig>& printers);
    void restoreReceiptMode(ReceiptPrintMode mode);
    void restorePrintedDocuments(const QStringList& ids);

    /// The preview printer of the demonstration: 58 mm, code page 850, no cutter and no role.
    static PrinterConfig previewPrinter();
    /// The printer for papers; the demonstration previews on `previewPrinter` when it has none.
    PrinterConfig _paperPrinter() const;
    /// The body of `reprintKitchenOrder`, in the queue's turn.
    void _reprintStoredKitchenOrder(const KitchenOrder& order);
    /// The receipt paper of the sale: the nota de venta, or the copy of its printable electronic
    /// document; raises the `unprintableReason` otherwise.
    EscPosBuilder _receiptPaper(const ClosedSale& sale, const PrinterConfig& printer, bool copy = false,
                                const std::optional<QString>& copyBy = std::nullopt) const;
    EscPosBuilder _saleNotePaper(const ClosedSale& sale, const PrinterConfig& printer, bool copy = false,
                                 const std::optional<QString>& copyBy = std::nullopt) const;
    /// Adds the sale's electronic document to the printed ones, the oldest leaving after 500.
    void _rememberPrinted(const ClosedSale& sale);
    /// The list with its order printer and category limits set right; the order never changes.
    static QList<PrinterConfig> _normalized(const QList<PrinterConfig>& printers);
    /// Stores the list normalised, then takes it over and notifies; a failed store changes nothing.
    QCoro::Task<> keepPrinters(QList<PrinterConfig> printers);
    /// Pulses the drawer; a failure becomes a print problem.
    QCoro::Task<> _pulseAfterSale(PrinterConfig printer);

    ModelContext& m_context;
    BusinessBackend& m_business;
    PosCash& m_cash;
    PosKitchen& m_kitchen;
    PosTickets& m_tickets;
    PrintersBackend& m_backend;
    QList<PrinterConfig> m_printers;
    ReceiptPrintMode m_receiptPrintMode = ReceiptPrintMode::ask;
    /// Oldest first.
    QStringList m_printedDocumentIds;
};

} // namespace tepali
