/*
 * Turns the device's printer list into the report for the back office, its JSON and a hash of that
 * JSON. fromDevice first settles, over the whole list, which printers take orders, which one is
 * the kitchen printer and which prints receipts; then it fills one entry per printer, cleaning the
 * texts and setting just the connection fields of its kind. printersJson, fingerprint and hash
 * build on one another, so a changed key, key order or label gives another hash.
 */
#include "tepali_core/printing/printer_report.h"

#include <algorithm>
#include <utility>

#include <QCryptographicHash>

#include "tepali_core/printing/kitchen_routing.h"

namespace tepali {

namespace {

constexpr qsizetype nameLength = 60;
constexpr qsizetype addressLength = 64;
constexpr qsizetype categoryLength = 40;
// Includes the closing "y N más" line, so a longer list shows seven names and that line.
constexpr qsizetype listedCategories = 8;

/// Control characters become blanks, blanks at both ends go, and the rest is cut to `length`
/// characters (never inside a character that takes two UTF-16 units).
QString cleaned(const QString& text, qsizetype length) {
    QString result = text;
    for (auto& unit : result) {
        if (unit.unicode() < 32 || unit.unicode() == 127) {
            unit = QLatin1Char(' ');
        }
    }
    result = result.trimmed();
    qsizetype characters = 0;
    for (qsizetype i = 0; i < result.size(); ++i) {
        // A low surrogate belongs to the character counted just before it, so it is neither
        // counted nor a place to cut. The limit is tested only when another character starts, so a
        // text of exactly `length` characters comes back whole.
        if (result.at(i).isLowSurrogate()) {
            continue;
        }
        if (characters == length) {
            // The cut can leave a blank at the end, hence the second trim.
            return result.left(i).trimmed();
        }
        ++characters;
    }
    return result;
}

std::optional<QString> cleanedOrNone(const std::optional<QString>& text, qsizetype length) {
    if (!text) {
        return std::nullopt;
    }
    const QString result = cleaned(*text, length);
    return result.isEmpty() ? std::nullopt : std::optional(result);
}

std::optional<QStringList> categoryLabels(const PrinterConfig& printer, qsizetype orderPrinterCount,
                                          const QHash<QString, QString>& categoryNames) {
    // No labels means null in the JSON: either the printer has no filter, or fewer than two
    // printers take orders and the filter isn't reported.
    if (!printer.categories() || orderPrinterCount < 2) {
        return std::nullopt;
    }
    QStringList names;
    for (const auto& categoryId : *printer.categories()) {
        if (const auto name = categoryNames.find(categoryId); name != categoryNames.end()) {
            names.append(cleaned(*name, categoryLength));
        }
    }
    // The config holds its categories sorted by id; sorting the cleaned names makes the order
    // depend on what is shown.
    std::sort(names.begin(), names.end());
    if (names.isEmpty()) {
        return QStringList{QStringLiteral("categorías que ya no están en la carta")};
    }
    if (names.size() <= listedCategories) {
        return names;
    }
    // Twelve names give 12 - 7 = 5 others: seven names, then "y 5 más". Nine names give 2, so the
    // line never speaks of a single one.
    const qsizetype others = names.size() - (listedCategories - 1);
    names = names.first(listedCategories - 1);
    names.append(QStringLiteral("y %1 más").arg(others));
    return names;
}

} // namespace

ReportedPrinter::ReportedPrinter(Fields fields)
    : m(std::move(fields)) {}

Json ReportedPrinter::toJson() const {
    Json json = Json::object();
    json["name"] = m.name;
    json["kind"] = codeOf(m.kind);
    json["host"] = textOrNull(m.host);
    json["port"] = m.port ? Json(*m.port) : Json(nullptr);
    json["bluetooth"] = textOrNull(m.bluetooth);
    if (m.kind == PrinterConnection::windows) {
        json["windows"] = textOrNull(m.windows);
    }
    json["width_mm"] = widthMm(m.width);
    json["orders"] = m.orders;
    if (m.categories) {
        Json categories = Json::array();
        for (const auto& category : *m.categories) {
            categories.push_back(category);
        }
        json["categories"] = std::move(categories);
    } else {
        json["categories"] = nullptr;
    }
    json["receipts"] = m.receipts;
    json["default"] = m.isDefault;
    return json;
}

PrinterReport::PrinterReport(ReceiptPrintMode mode, QList<ReportedPrinter> printers)
    : m_mode(mode)
    , m_printers(std::move(printers)) {}

PrinterReport PrinterReport::fromDevice(const QList<PrinterConfig>& printers, ReceiptPrintMode mode,
                                        const QHash<QString, QString>& categoryNames) {
    const auto orderPrinters = KitchenRouting::orderPrinters(printers);
    QStringList orderIds;
    for (const auto& printer : orderPrinters) {
        orderIds.append(printer.id());
    }
    std::optional<QString> kitchenId;
    // The first order printer without a category filter becomes the kitchen printer; when they all
    // have one, the first order printer does.
    const auto unfiltered = std::find_if(orderPrinters.begin(), orderPrinters.end(),
                                         [](const PrinterConfig& printer) { return !printer.categories(); });
    if (unfiltered != orderPrinters.end()) {
        kitchenId = unfiltered->id();
    } else if (!orderPrinters.isEmpty()) {
        kitchenId = orderPrinters.constFirst().id();
    }
    // Without a printer marked for receipts, the kitchen printer is reported as the receipt
    // printer. The search covers all printers, not just those that take orders.
    std::optional<QString> receiptId = kitchenId;
    const auto forReceipts = std::find_if(printers.begin(), printers.end(),
                                          [](const PrinterConfig& printer) { return printer.forReceipts(); });
    if (forReceipts != printers.end()) {
        receiptId = forReceipts->id();
    }

    QList<ReportedPrinter> reported;
    // The roles above are settled before the list is cut, so a printer beyond the first 20 can
    // hold one and appear nowhere in the report. The minimum also keeps `first` within the size of
    // the list.
    for (const auto& printer : printers.first(std::min<qsizetype>(printers.size(), maxPrinters))) {
        ReportedPrinter::Fields fields;
        fields.name = cleaned(printer.name(), nameLength);
        if (fields.name.isEmpty()) {
            fields.name = QStringLiteral("Impresora");
        }
        fields.kind = printer.connection();
        switch (printer.connection()) {
        case PrinterConnection::network:
            fields.host = cleanedOrNone(printer.host(), addressLength);
            fields.port = printer.port();
            break;
        case PrinterConnection::bluetooth:
            fields.bluetooth = cleanedOrNone(printer.deviceName(), addressLength);
            // A device name that is absent or blank after cleaning gives way to the device
            // address.
            if (!fields.bluetooth) {
                fields.bluetooth = cleanedOrNone(printer.mac(), addressLength);
            }
            break;
        case PrinterConnection::windows:
            fields.windows = cleanedOrNone(printer.windowsName(), addressLength);
            break;
        }
        fields.width = printer.width();
        fields.orders = orderIds.contains(printer.id());
        if (fields.orders) {
            fields.categories = categoryLabels(printer, orderPrinters.size(), categoryNames);
        }
        // Roles are matched by id, so ids must be unique; an unset receiptId or kitchenId equals
        // no id.
        fields.receipts = receiptId == printer.id();
        fields.isDefault = kitchenId == printer.id();
        reported.append(ReportedPrinter(std::move(fields)));
    }
    return PrinterReport(mode, std::move(reported));
}

Json PrinterReport::printersJson() const {
    Json list = Json::array();
    for (const auto& printer : m_printers) {
        list.push_back(printer.toJson());
    }
    return list;
}

QString PrinterReport::fingerprint() const {
    Json json = Json::object();
    json["receipt_mode"] = codeOf(m_mode);
    json["printers"] = printersJson();
    return dumpJson(json);
}

QString PrinterReport::hash() const {
    return QString::fromLatin1(
        QCryptographicHash::hash(fingerprint().toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace tepali
