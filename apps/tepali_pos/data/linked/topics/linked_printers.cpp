/*
 * Hands the printing requests of a linked device to a `PosPrinting` that exists only after
 * `attach`; the methods that forward to it, and `printing`, must not be called earlier. The
 * constructor prepares the parts with the device's database and business, and `attach` passes them
 * on together with the model. Platform support, the paper header and the settings read at start
 * are answered here without that object.
 */
#include "apps/tepali_pos/data/linked/topics/linked_printers.h"

#include <utility>

#include "apps/tepali_pos/data/linked/linked_context.h"
#include "apps/tepali_pos/data/linked/sync/linked_configuration.h"

namespace tepali {

namespace {

PosPrintingParts printingOf(PosPrintingParts parts, const std::shared_ptr<TepaliLocalDatabase>& database,
                            const QString& businessId) {
    // Whatever database and business the caller put into `parts` are replaced; the other parts
    // stay as given.
    parts.database = database;
    parts.businessId = businessId;
    return parts;
}

} // namespace

PrinterPlatform PrinterPlatform::current() {
#if defined(Q_OS_WIN)
    // The platform is chosen when the program is built, so exactly one of these returns exists in
    // a given build.
    return {.windows = true, .bluetooth = false};
#elif defined(Q_OS_ANDROID)
    return {.windows = false, .bluetooth = true};
#else
    return {};
#endif
}

LinkedPrinters::LinkedPrinters(const LinkedContext& context, const LinkedConfiguration& configuration,
                               PosPrintingParts parts, PrinterPlatform platform)
    : m_configuration(configuration)
    , m_platform(platform)
    , m_parts(printingOf(std::move(parts), context.database, context.identity.businessId())) {}

void LinkedPrinters::attach(PosData& model) {
    // The parts are moved out, so this is meant to be called once; a second call would build from
    // what the move left behind.
    m_printing = std::make_unique<PosPrinting>(model, std::move(m_parts));
}

bool LinkedPrinters::supportsWindowsPrinters() const {
    return m_platform.windows;
}

bool LinkedPrinters::supportsBluetoothPrinters() const {
    return m_platform.bluetooth;
}

ReceiptHeader LinkedPrinters::paperHeader() const {
    const std::optional<ReceiptHeader>& header = m_configuration.receiptHeader();
    // Until the configuration has a receipt header, papers carry one with just the business name
    // filled in.
    return header ? *header : ReceiptHeader(ReceiptHeader::Fields{.name = m_configuration.businessName()});
}

QCoro::Task<PrintResult> LinkedPrinters::sendPaper(PrinterConfig printer, EscPosBuilder paper) {
    return m_printing->sendPaper(std::move(printer), std::move(paper));
}

void LinkedPrinters::storePrintedDocuments(QStringList ids) {
    m_printing->storePrintedDocuments(std::move(ids));
}

QCoro::Task<> LinkedPrinters::storePrinters(QList<PrinterConfig> printers) {
    // This does not change `m_storedPrinters`, which keeps the list last given to
    // `keepStoredPrinters`; the same holds for the receipt mode below.
    return m_printing->storePrinters(std::move(printers));
}

QCoro::Task<> LinkedPrinters::storeReceiptMode(ReceiptPrintMode mode) {
    return m_printing->storeReceiptMode(mode);
}

void LinkedPrinters::kitchenReprint(const KitchenOrder& order, const QList<PrinterShare>& split) {
    m_printing->kitchenReprint(order, split);
}

void LinkedPrinters::keepStoredPrinters(QList<PrinterConfig> printers, ReceiptPrintMode mode,
                                        QStringList printedDocuments) {
    m_storedPrinters = std::move(printers);
    m_storedReceiptMode = mode;
    m_storedPrintedDocuments = std::move(printedDocuments);
    // Announced after all three values are set, so a listener that reads them back does not meet a
    // mix of old and new.
    m_storedPrintersChanged.announce();
}

QCoro::Task<> LinkedPrinters::sendCashDrawerPulse(PrinterConfig printer) {
    return m_printing->sendCashDrawerPulse(std::move(printer));
}

QCoro::Task<QStringList> LinkedPrinters::installedWindowsPrinters() {
    return m_printing->installedWindowsPrinters();
}

QCoro::Task<QList<BluetoothPrinterChoice>> LinkedPrinters::pairedBluetoothPrinters() {
    return m_printing->pairedBluetoothPrinters();
}

QCoro::Task<> LinkedPrinters::testPrinter(PrinterConfig printer) {
    return m_printing->testPrinter(std::move(printer));
}

QCoro::Task<> LinkedPrinters::retryPrints() {
    return m_printing->retryPrints();
}

int LinkedPrinters::pendingPrints() const {
    return m_printing->pendingPrints();
}

int LinkedPrinters::failedPrints() const {
    return m_printing->failedPrints();
}

} // namespace tepali
