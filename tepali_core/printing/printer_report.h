#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "tepali_core/base/json.h"
#include "tepali_core/escpos/paper_width.h"
#include "tepali_core/printing/printer_config.h"

namespace tepali {

/// One printer as the back office sees it.
class ReportedPrinter {
public:
    struct Fields {
        QString name{};
        PrinterConnection kind = PrinterConnection::network;
        std::optional<QString> host{};
        std::optional<int> port{};
        std::optional<QString> bluetooth{};
        PaperWidth width = PaperWidth::mm80;
        /// Takes kitchen orders.
        bool orders = false;
        std::optional<QStringList> categories{};
        /// The device's receipt printer.
        bool receipts = false;
        /// The device's kitchen printer.
        bool isDefault = false;
        std::optional<QString> windows{};

        bool operator==(const Fields&) const = default;
    };

    explicit ReportedPrinter(Fields fields);

    const Fields& fields() const { return m; }

    /// {"name", "kind", "host", "port", "bluetooth"}, "windows" for a Windows printer only, then
    /// {"width_mm", "orders", "categories", "receipts", "default"}; absent values as null.
    Json toJson() const;

    bool operator==(const ReportedPrinter&) const = default;

private:
    Fields m;
};

/// The summary of this device's printer settings that the backend keeps for the back office.
class PrinterReport {
public:
    /// At most this many printers are reported.
    static constexpr int maxPrinters = 20;

    PrinterReport(ReceiptPrintMode mode, QList<ReportedPrinter> printers);

    /// The report of the device's printer list, receipt mode and the catalogue's category names
    /// (category id to name).
    static PrinterReport fromDevice(const QList<PrinterConfig>& printers, ReceiptPrintMode mode,
                                    const QHash<QString, QString>& categoryNames);

    ReceiptPrintMode mode() const { return m_mode; }
    const QList<ReportedPrinter>& printers() const { return m_printers; }

    /// Each printer's JSON, in order.
    Json printersJson() const;
    /// Compact JSON of {"receipt_mode", "printers"}: two reports with the same content have the
    /// same fingerprint.
    QString fingerprint() const;
    /// SHA-256 of the fingerprint's UTF-8 bytes, as 64 lower-case hexadecimal digits.
    QString hash() const;

    bool operator==(const PrinterReport&) const = default;

private:
    ReceiptPrintMode m_mode;
    QList<ReportedPrinter> m_printers;
};

} // namespace tepali
