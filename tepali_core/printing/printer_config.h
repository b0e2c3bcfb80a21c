#pragma once

#include <array>
#include <optional>

#include <QDebug>
#include <QString>
#include <QStringList>

#include "tepali_core/base/enum_table.h"
#include "tepali_core/base/json.h"
#include "tepali_core/escpos/paper_width.h"
#include "tepali_core/escpos/printer_code_page.h"

namespace tepali {

/// How a printer is reached: raw TCP, the native Bluetooth channel, or the Windows spooler.
enum class PrinterConnection { network, bluetooth, windows };

template <> struct EnumTable<PrinterConnection> {
    static constexpr std::array entries{
        CodedEntry<PrinterConnection>{PrinterConnection::network, "network"},
        CodedEntry<PrinterConnection>{PrinterConnection::bluetooth, "bluetooth"},
        CodedEntry<PrinterConnection>{PrinterConnection::windows, "windows"},
    };
};

/// "PrinterConnection.network", for debugging.
QString toString(PrinterConnection connection);
QDebug operator<<(QDebug debug, PrinterConnection connection);

/// The stored code of a printer's character set: "ascii" is plain ASCII, anything else code page 850.
PrinterCodePage printerCodePageFromCode(const std::optional<QString>& code);

/// One printer of this device, as every printing path is given it.
class PrinterConfig {
public:
    static constexpr int defaultPort = 9100;

    struct Fields {
        /// Unique among this device's printers.
        QString id{};
        /// The name the user gave; printing messages quote it between « and ».
        QString name{};
        PrinterConnection connection = PrinterConnection::network;
        /// IPv4 address of a network printer; empty for the other kinds.
        QString host{};
        int port = defaultPort;
        /// Bluetooth device address.
        std::optional<QString> mac{};
        /// The Bluetooth device's own name as paired.
        std::optional<QString> deviceName{};
        PaperWidth width = PaperWidth::mm80;
        PrinterCodePage codePage = PrinterCodePage::cp850;
        /// The printer has a cutter: papers end with a cut.
        bool cut = true;
        /// Takes kitchen orders.
        bool isDefault = false;
        /// Category ids whose kitchen lines it takes, sorted and without repeats; none means every category.
        std::optional<QStringList> categories{};
        /// The printer chosen for receipts.
        bool forReceipts = false;
        bool cashDrawer = false;
        /// The printer's name in the Windows spooler.
        std::optional<QString> windowsPrinter{};

        bool operator==(const Fields&) const = default;
    };

    /// Sorts the categories and drops repeats; an empty list means no filter.
    explicit PrinterConfig(Fields fields);

    /// Reads a stored printer with the defaults of a new one. Raises a JSON type error when "id" or
    /// "name" is missing or "host", "port", "mac", "device_name" or "windows_printer" has the wrong type.
    static PrinterConfig fromJson(const Json& object);

    /// {"id", "name", "kind", "host", "port", "mac", "device_name", "width_mm", "code_page", "cut",
    /// "default", "receipts", "categories", "cash_drawer"}, then "windows_printer" only when set.
    Json toJson() const;

    const Fields& fields() const { return m; }
    const QString& id() const { return m.id; }
    const QString& name() const { return m.name; }
    PrinterConnection connection() const { return m.connection; }
    const QString& host() const { return m.host; }
    int port() const { return m.port; }
    const std::optional<QString>& mac() const { return m.mac; }
    const std::optional<QString>& deviceName() const { return m.deviceName; }
    PaperWidth width() const { return m.width; }
    PrinterCodePage codePage() const { return m.codePage; }
    bool cut() const { return m.cut; }
    bool isDefault() const { return m.isDefault; }
    const std::optional<QStringList>& categories() const { return m.categories; }
    bool forReceipts() const { return m.forReceipts; }
    bool cashDrawer() const { return m.cashDrawer; }
    const std::optional<QString>& windowsPrinter() const { return m.windowsPrinter; }

    /// Whether this printer lists the category among the kitchen lines it takes.
    bool takesCategory(const QString& categoryId) const;

    /// `windowsPrinter` without surrounding blanks; none when that leaves nothing.
    std::optional<QString> windowsName() const;

    /// What the user sees: "192.168.1.50", "192.168.1.50:9101", "Bluetooth · …", "USB de Windows · …".
    QString address() const;

    /// The connection field its kind needs is filled.
    bool isComplete() const;

    /// A copy with the given flags replaced.
    PrinterConfig copyWith(std::optional<bool> cashDrawer = std::nullopt,
                           std::optional<bool> forReceipts = std::nullopt,
                           std::optional<bool> isDefault = std::nullopt) const;

    /// A copy taking the kitchen lines of these categories; none or an empty list takes every category.
    PrinterConfig withOrderCategories(const std::optional<QStringList>& categoryIds) const;

    bool operator==(const PrinterConfig&) const = default;

private:
    Fields m;
};

/// Whether the receipt is printed after a charge.
enum class ReceiptPrintMode { always, ask, never };

template <> struct EnumTable<ReceiptPrintMode> {
    static constexpr std::array entries{
        LabelledEntry<ReceiptPrintMode>{ReceiptPrintMode::always, "siempre", "Siempre"},
        LabelledEntry<ReceiptPrintMode>{ReceiptPrintMode::ask, "preguntar", "Preguntar"},
        LabelledEntry<ReceiptPrintMode>{ReceiptPrintMode::never, "nunca", "Nunca"},
    };
};

/// The mode with exactly this code; ask for anything else, absent included.
ReceiptPrintMode receiptPrintModeFromCode(const std::optional<QString>& code);

} // namespace tepali
