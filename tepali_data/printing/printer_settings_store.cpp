/*
 * Translates between printer settings and the texts held in the device settings. Reading is
 * forgiving, so damaged text costs as little as possible: a bad entry is logged and skipped, and a
 * text that is no list gives no printers. Writing replaces the whole text.
 */
#include "tepali_data/printing/printer_settings_store.h"

#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"

namespace tepali {
namespace {

// An absent setting, text that is not JSON and JSON that is not an array all give an empty list,
// without a warning.
QList<PrinterConfig> printersOf(const std::optional<QString>& stored) {
    QList<PrinterConfig> printers;
    const auto list = stored ? parseJson(*stored) : std::nullopt;
    if (!list || !list->is_array()) {
        return printers;
    }
    for (const Json& entry : *list) {
        // A damaged entry is left out; the others still print.
        if (!entry.is_object()) {
            qCWarning(printingLog).noquote() << "Left out a saved printer that is not an object";
            continue;
        }
        try {
            printers.append(PrinterConfig::fromJson(entry));
        } catch (const TepaliError& error) {
            qCWarning(printingLog).noquote()
                << "Left out a saved printer that does not read:" << failureReason(error);
        }
    }
    return printers;
}

} // namespace

PrinterSettingsStore::PrinterSettingsStore(DeviceSettingsStore settings)
    : m_settings(std::move(settings)) {}

QCoro::Task<QList<PrinterConfig>> PrinterSettingsStore::load() const {
    co_return printersOf(co_await m_settings.read(device_setting::printers));
}

// Replaces the whole list, so entries that load left out are gone once a loaded list is saved
// back.
QCoro::Task<> PrinterSettingsStore::save(QList<PrinterConfig> printers) const {
    Json list = Json::array();
    for (const PrinterConfig& printer : printers) {
        list.push_back(printer.toJson());
    }
    co_await m_settings.write(device_setting::printers, dumpJson(list));
}

QCoro::Task<ReceiptPrintMode> PrinterSettingsStore::loadReceiptMode() const {
    co_return receiptPrintModeFromCode(co_await m_settings.read(device_setting::receiptPrintMode));
}

QCoro::Task<> PrinterSettingsStore::saveReceiptMode(ReceiptPrintMode mode) const {
    co_await m_settings.write(device_setting::receiptPrintMode, codeOf(mode));
}

} // namespace tepali
