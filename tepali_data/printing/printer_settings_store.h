#pragma once

#include <QList>

#include <qcoro/qcorotask.h>

#include "tepali_core/printing/printer_config.h"
#include "tepali_data/device/device_settings_store.h"

namespace tepali {

/// This device's printer list and receipt print mode, kept in its device settings.
class PrinterSettingsStore {
public:
    explicit PrinterSettingsStore(DeviceSettingsStore settings);

    /// The stored printers in order. Text that is not a JSON list reads as no printers; an entry that
    /// does not read as a printer is skipped alone, so one damaged entry never loses the others. The
    /// stored text is never rewritten here. A failing settings read passes on.
    QCoro::Task<QList<PrinterConfig>> load() const;

    /// Stores the list as a JSON array of each printer's JSON, in order.
    QCoro::Task<> save(QList<PrinterConfig> printers) const;

    /// The stored mode; ask when absent or unknown.
    QCoro::Task<ReceiptPrintMode> loadReceiptMode() const;
    QCoro::Task<> saveReceiptMode(ReceiptPrintMode mode) const;

private:
    DeviceSettingsStore m_settings;
};

} // namespace tepali
