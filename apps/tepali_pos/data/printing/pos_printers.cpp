/*
 * Keeps the device's printer list and receipt mode and decides which printer serves receipts,
 * kitchen orders and the cash drawer. Stored settings come in from the backend on its change
 * notice. Each edit checks the worker's permission, builds a new list and passes it to
 * keepPrinters, which normalizes it, stores it and only then replaces the list in memory and
 * signals the change. A failed store therefore leaves the old settings in force.
 */
#include "apps/tepali_pos/data/printing/pos_printers.h"

#include <algorithm>
#include <utility>

#include <QPointer>

#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/context/model_context.h"
#include "apps/tepali_pos/data/context/pos_refusals.h"
#include "tepali_core/base/errors.h"

namespace tepali {

namespace {

// The isDefault flag is what marks a printer as taking kitchen orders throughout this code;
// several printers may carry it at once.
int orderPrinterCount(const QList<PrinterConfig>& printers) {
    return static_cast<int>(std::count_if(printers.cbegin(), printers.cend(),
                                          [](const PrinterConfig& p) { return p.isDefault(); }));
}

/// Whether some printer other than `printerId` takes kitchen orders.
bool anotherTakesOrders(const QList<PrinterConfig>& printers, const QString& printerId) {
    return std::any_of(printers.cbegin(), printers.cend(),
                       [&printerId](const PrinterConfig& p) { return p.id() != printerId && p.isDefault(); });
}

// The network case breaks out to the final return, so the function has an answer after the switch
// without a default label.
QString missingTarget(PrinterConnection connection) {
    switch (connection) {
    case PrinterConnection::windows:
        return QStringLiteral("Elige la impresora de Windows");
    case PrinterConnection::bluetooth:
        return QStringLiteral("Elige la impresora Bluetooth");
    case PrinterConnection::network:
        break;
    }
    return QStringLiteral("Escribe la dirección IP de la impresora");
}

} // namespace

PosPrinters::PosPrinters(ModelContext& context, BusinessBackend& business, PrintersBackend& backend,
                         PosCash& cash, PosKitchen& kitchen, PosTickets& tickets)
    : m_context(context)
    , m_business(business)
    , m_cash(cash)
    , m_kitchen(kitchen)
    , m_tickets(tickets)
    , m_backend(backend) {
    connect(&m_backend.storedPrintersChanged(), &ChangeNotice::changed, this, &PosPrinters::loadStored);
}

// The printers pass through normalization on the way in, so a stored list without an order printer
// is corrected in memory but not written back.
void PosPrinters::loadStored() {
    restorePrinters(m_backend.storedPrinters());
    restoreReceiptMode(m_backend.storedReceiptMode());
    restorePrintedDocuments(m_backend.storedPrintedDocuments());
}

void PosPrinters::notifyChanged() {
    if (!m_context.disposed()) {
        Q_EMIT changed();
    }
}

// The first printer marked for receipts wins. Without one, the kitchen printer serves, so a device
// with a single printer can print both; an empty list gives no printer.
std::optional<PrinterConfig> PosPrinters::receiptPrinter() const {
    for (const PrinterConfig& printer : m_printers) {
        if (printer.forReceipts()) {
            return printer;
        }
    }
    return kitchenPrinter();
}

// Prefers a printer without a category list, as it takes everything the others do not claim. If
// all have lists, the first order printer serves.
std::optional<PrinterConfig> PosPrinters::kitchenPrinter() const {
    const QList<PrinterConfig> printers = orderPrinters();
    for (const PrinterConfig& printer : printers) {
        if (!printer.categories()) {
            return printer;
        }
    }
    if (printers.isEmpty()) {
        return std::nullopt;
    }
    return printers.first();
}

QList<PrinterConfig> PosPrinters::orderPrinters() const {
    return KitchenRouting::orderPrinters(m_printers);
}

bool PosPrinters::canPrintReceipts() const {
    return m_business.isDemo() || receiptPrinter().has_value();
}

// The receipt printer's drawer comes first, even when that printer is only the kitchen fallback;
// otherwise the first printer with a drawer is used.
std::optional<PrinterConfig> PosPrinters::drawerPrinter() const {
    const std::optional<PrinterConfig> receipts = receiptPrinter();
    if (receipts && receipts->cashDrawer()) {
        return receipts;
    }
    for (const PrinterConfig& printer : m_printers) {
        if (printer.cashDrawer()) {
            return printer;
        }
    }
    return std::nullopt;
}

bool PosPrinters::hasCashDrawer() const {
    return drawerPrinter().has_value();
}

bool PosPrinters::canOpenCashDrawer(const PosWorker& worker) const {
    return hasCashDrawer() && worker.can(Permission::paymentsRegister);
}

// Keeps two rules for a list that is not empty: at least one printer takes orders, and a sole
// order printer has no category list, or dishes outside it would have nowhere to print.
QList<PrinterConfig> PosPrinters::_normalized(const QList<PrinterConfig>& printers) {
    if (printers.isEmpty()) {
        return printers;
    }
    QList<PrinterConfig> list = printers;
    if (orderPrinterCount(list) == 0) {
        list[0] = list[0].copyWith(std::nullopt, std::nullopt, true);
    }
    // Counted again after the step above, because a printer just promoted may still carry
    // categories. One promoted with "c-bebidas" alone loses that list here and takes everything.
    if (orderPrinterCount(list) == 1) {
        for (PrinterConfig& printer : list) {
            if (printer.isDefault() && printer.categories()) {
                printer = printer.withOrderCategories(std::nullopt);
            }
        }
    }
    return list;
}

void PosPrinters::restorePrinters(const QList<PrinterConfig>& printers) {
    m_printers = _normalized(printers);
}

void PosPrinters::restoreReceiptMode(ReceiptPrintMode mode) {
    m_receiptPrintMode = mode;
}

QCoro::Task<> PosPrinters::keepPrinters(QList<PrinterConfig> printers) {
    const QList<PrinterConfig> list = _normalized(printers);
    const QPointer<PosPrinters> self(this);
    auto stored = m_backend.storePrinters(list);
    co_await std::move(stored);
    // The model may be disposed or this object destroyed during the wait, so neither may be
    // touched before this check.
    if (!self || m_context.disposed()) {
        co_return;
    }
    restorePrinters(list);
    notifyChanged();
}

QCoro::Task<> PosPrinters::savePrinter(PrinterConfig printer, PosWorker worker) {
    ModelContext::_require(worker, Permission::printersManage, refusals::configurePrinters());
    if (printer.name().trimmed().isEmpty()) {
        throw PosActionException(QStringLiteral("Ponle un nombre a la impresora, por ejemplo «Cocina»"));
    }
    if (!printer.isComplete()) {
        throw PosActionException(missingTarget(printer.connection()));
    }
    // When no other printer takes orders, this one is made to, whatever the caller chose.
    const bool takesOrders = printer.isDefault() || !anotherTakesOrders(m_printers, printer.id());
    const PrinterConfig saved = printer.copyWith(std::nullopt, std::nullopt, takesOrders);
    QList<PrinterConfig> list;
    bool replaced = false;
    for (const PrinterConfig& other : m_printers) {
        if (other.id() == saved.id()) {
            list.append(saved);
            replaced = true;
            continue;
        }
        // Receipts and the drawer belong to one printer at a time: saving one with a role clears
        // it from the others, while an empty optional leaves theirs alone.
        const std::optional<bool> noReceipts =
            saved.forReceipts() ? std::optional<bool>(false) : std::nullopt;
        const std::optional<bool> noDrawer = saved.cashDrawer() ? std::optional<bool>(false) : std::nullopt;
        list.append(other.copyWith(noDrawer, noReceipts));
    }
    if (!replaced) {
        list.append(saved);
    }
    auto kept = keepPrinters(std::move(list));
    co_await std::move(kept);
}

QCoro::Task<> PosPrinters::removePrinter(QString printerId, PosWorker worker) {
    ModelContext::_require(worker, Permission::printersManage, refusals::configurePrinters());
    QList<PrinterConfig> list = m_printers;
    // If the last order printer is removed, normalization hands the orders to the first one
    // remaining.
    list.removeIf([&printerId](const PrinterConfig& printer) { return printer.id() == printerId; });
    auto kept = keepPrinters(std::move(list));
    co_await std::move(kept);
}

QCoro::Task<> PosPrinters::setPrinterOrders(QString printerId, std::optional<QStringList> categories,
                                            bool takesOrders, PosWorker worker) {
    ModelContext::_require(worker, Permission::printersManage, refusals::configurePrinters());
    // An absent list means everything not claimed by others, whereas an empty one would match no
    // dish, so it is refused.
    if (categories && categories->isEmpty()) {
        throw PosActionException(QStringLiteral("Elige al menos una categoría, o «Todo lo demás»"));
    }
    if (!takesOrders && !anotherTakesOrders(m_printers, printerId)) {
        throw PosActionException(
            QStringLiteral("Es la única impresora de comandas: marca otra antes de quitarle las comandas"));
    }
    QList<PrinterConfig> list = m_printers;
    for (PrinterConfig& printer : list) {
        if (printer.id() == printerId) {
            printer =
                printer.copyWith(std::nullopt, std::nullopt, takesOrders).withOrderCategories(categories);
        }
    }
    auto kept = keepPrinters(std::move(list));
    co_await std::move(kept);
}

QCoro::Task<> PosPrinters::setReceiptPrinter(QString printerId, PosWorker worker) {
    ModelContext::_require(worker, Permission::printersManage, refusals::configurePrinters());
    QList<PrinterConfig> list = m_printers;
    for (PrinterConfig& printer : list) {
        // Sets the flag on the match and clears it on the others. An unknown id clears them all,
        // and receipts fall back to the kitchen printer.
        printer = printer.copyWith(std::nullopt, printer.id() == printerId);
    }
    auto kept = keepPrinters(std::move(list));
    co_await std::move(kept);
}

QCoro::Task<> PosPrinters::setReceiptPrintMode(ReceiptPrintMode mode, PosWorker worker) {
    ModelContext::_require(worker, Permission::printersManage, refusals::configurePrinters());
    const QPointer<PosPrinters> self(this);
    // Stored before it is kept in memory, as with the printers, so a failed write leaves the old
    // mode.
    auto stored = m_backend.storeReceiptMode(mode);
    co_await std::move(stored);
    if (!self || m_context.disposed()) {
        co_return;
    }
    m_receiptPrintMode = mode;
    notifyChanged();
}

} // namespace tepali
