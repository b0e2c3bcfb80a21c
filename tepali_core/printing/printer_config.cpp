/*
 * Turns a saved printer from JSON into a PrinterConfig and back, and answers where it is reached,
 * whether it is set up and which categories it takes. Reading is strict about id and name and
 * falls back to defaults for many other values. Reading and the copying methods all end in the
 * constructor, which brings the categories into one form that the rest relies on. Keys written by
 * toJson must stay the same as those fromJson looks up, or saved printers lose settings.
 */
#include "tepali_core/printing/printer_config.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/json_fields.h"

namespace tepali {
namespace {

constexpr const char* kName = "una impresora guardada";
// The two records differ only in the message for a wrong type. In the messages %1 is the key and
// %2 the record's name.
constexpr JsonRecord kTexts{kName, JsonErrorKind::type, "Falta «%1» en %2", JsonErrorKind::type,
                            "«%1» no es un texto en %2"};
constexpr JsonRecord kNumbers{kName, JsonErrorKind::type, "Falta «%1» en %2", JsonErrorKind::type,
                              "«%1» no es un número en %2"};

/// A text that must be there: saved printers tell a missing one ("Falta «id» en una impresora guardada")
/// from one of another type ("«id» no es un texto en una impresora guardada").
QString presentText(const JsonFields& printer, std::string_view key) {
    const auto text = printer.optionalText(key);
    if (!text) {
        // missing() has to leave by throwing, because the return below dereferences the optional.
        printer.missing(key);
    }
    return *text;
}

int portOf(const Json& object) {
    // The bounds are those of int, so the cast below can't overflow. They don't check that the
    // number is a usable port.
    const auto port = JsonFields(object, kNumbers)
                          .number("port", {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
                                  Fraction::truncated);
    return port ? int(*port) : PrinterConfig::defaultPort;
}

std::optional<QStringList> categoriesOf(const Json& object) {
    const auto it = object.find("categories");
    // An absent key, null or any other value that isn't an array means no categories, without an
    // error.
    if (it == object.end() || !it->is_array()) {
        return std::nullopt;
    }
    QStringList categories;
    for (const Json& element : *it) {
        categories.append(textOf(element));
    }
    return categories;
}

std::optional<QStringList> normalised(std::optional<QStringList> categories) {
    // An empty list and no list are the same from here on, so code that finds a list can rely on
    // at least one entry.
    if (!categories || categories->isEmpty()) {
        return std::nullopt;
    }
    // Sorting has to come first, as std::unique only drops equal neighbours: {b, a, b} becomes {a,
    // b, b} and then {a, b}. Lists with the same ids in another order also end up equal.
    std::sort(categories->begin(), categories->end());
    categories->erase(std::unique(categories->begin(), categories->end()), categories->end());
    return categories;
}

Json textOrJsonNull(const std::optional<QString>& text) {
    return text ? Json(*text) : Json(nullptr);
}

} // namespace

QString toString(PrinterConnection connection) {
    return QStringLiteral("PrinterConnection.") + codeOf(connection);
}

QDebug operator<<(QDebug debug, PrinterConnection connection) {
    // Restores the stream's settings on return, so noquote doesn't affect what the caller prints
    // next.
    QDebugStateSaver saver(debug);
    debug.noquote() << toString(connection);
    return debug;
}

PrinterCodePage printerCodePageFromCode(const std::optional<QString>& code) {
    // An empty optional never equals the text, so a missing code ends up as cp850, just like an
    // unknown one.
    return code == u"ascii" ? PrinterCodePage::ascii : PrinterCodePage::cp850;
}

ReceiptPrintMode receiptPrintModeFromCode(const std::optional<QString>& code) {
    // A missing code and an unknown one both mean ask.
    return code ? tryFromCode<ReceiptPrintMode>(*code).value_or(ReceiptPrintMode::ask)
                : ReceiptPrintMode::ask;
}

PrinterConfig::PrinterConfig(Fields fields)
    : m(std::move(fields)) {
    // Done here so that no way of building a config can skip it.
    m.categories = normalised(std::move(m.categories));
}

PrinterConfig PrinterConfig::fromJson(const Json& object) {
    if (!object.is_object()) {
        throw JsonTypeError(QStringLiteral("Una impresora guardada no es un objeto"));
    }
    const JsonFields printer(object, kTexts);
    Fields fields;
    fields.id = presentText(printer, "id");
    fields.name = presentText(printer, "name");
    const auto kind = optionalText(object, "kind");
    // Any kind other than these two is taken as a network printer.
    fields.connection = kind == u"bluetooth" ? PrinterConnection::bluetooth
                        : kind == u"windows" ? PrinterConnection::windows
                                             : PrinterConnection::network;
    fields.host = printer.optionalText("host").value_or(QString());
    fields.port = portOf(object);
    fields.mac = printer.optionalText("mac");
    fields.deviceName = printer.optionalText("device_name");
    const auto width = object.find("width_mm");
    // Compared as a double, so 58 and 58.0 both match. A missing width, a text or any other number
    // gives 80 mm.
    fields.width = width != object.end() && width->is_number() && width->get<double>() == 58.0
                       ? PaperWidth::mm58
                       : PaperWidth::mm80;
    const auto codePage = object.find("code_page");
    fields.codePage = printerCodePageFromCode(
        codePage != object.end() && codePage->is_string()
            ? std::optional<QString>(QString::fromStdString(codePage->get<std::string>()))
            : std::nullopt);
    // Cutting is on unless it is switched off explicitly, whereas the three flags below are off
    // unless switched on.
    fields.cut = isNotFalse(object, "cut");
    fields.isDefault = isTrue(object, "default");
    fields.forReceipts = isTrue(object, "receipts");
    fields.cashDrawer = isTrue(object, "cash_drawer");
    fields.categories = categoriesOf(object);
    fields.windowsPrinter = printer.optionalText("windows_printer");
    return PrinterConfig(std::move(fields));
}

Json PrinterConfig::toJson() const {
    Json json = {
        {"id", m.id},
        {"name", m.name},
        {"kind", codeOf(m.connection)},
        {"host", m.host},
        {"port", m.port},
        {"mac", textOrJsonNull(m.mac)},
        {"device_name", textOrJsonNull(m.deviceName)},
        {"width_mm", widthMm(m.width)},
        {"code_page", code(m.codePage)},
        {"cut", m.cut},
        {"default", m.isDefault},
        {"receipts", m.forReceipts},
        {"categories", m.categories ? Json(*m.categories) : Json(nullptr)},
        {"cash_drawer", m.cashDrawer},
    };
    // Unlike the other optional values, which are written as null, this key is left out when there
    // is no value.
    if (m.windowsPrinter) {
        json["windows_printer"] = *m.windowsPrinter;
    }
    return json;
}

bool PrinterConfig::takesCategory(const QString& categoryId) const {
    // Without a category list the answer is false for every category, not true.
    return m.categories && m.categories->contains(categoryId);
}

std::optional<QString> PrinterConfig::windowsName() const {
    // A name of blanks counts as none. The stored text keeps its blanks and is saved that way;
    // only this result is trimmed.
    if (!m.windowsPrinter || m.windowsPrinter->trimmed().isEmpty()) {
        return std::nullopt;
    }
    return m.windowsPrinter->trimmed();
}

QString PrinterConfig::address() const {
    const QString unchosen = QStringLiteral("sin elegir");
    switch (m.connection) {
    case PrinterConnection::bluetooth:
        // The device name is preferred, then the MAC, then the "sin elegir" text.
        return QStringLiteral("Bluetooth · ") + m.deviceName.value_or(m.mac.value_or(unchosen));
    case PrinterConnection::windows:
        return QStringLiteral("USB de Windows · ") + windowsName().value_or(unchosen);
    case PrinterConnection::network:
        break;
    }
    // The port is shown only when it differs from the default.
    return m.port == defaultPort ? m.host : m.host + u':' + QString::number(m.port);
}

bool PrinterConfig::isComplete() const {
    switch (m.connection) {
    case PrinterConnection::bluetooth:
        // The MAC is what counts: a printer with only a device name shows that name in address()
        // but is still incomplete.
        return m.mac && !m.mac->trimmed().isEmpty();
    case PrinterConnection::windows:
        return windowsName().has_value();
    case PrinterConnection::network:
        break;
    }
    return !m.host.trimmed().isEmpty();
}

PrinterConfig PrinterConfig::copyWith(std::optional<bool> cashDrawer, std::optional<bool> forReceipts,
                                      std::optional<bool> isDefault) const {
    // An empty argument keeps the current value, while an explicit false replaces it. The three
    // parameters have the same type, so swapped arguments would compile unnoticed.
    Fields fields = m;
    fields.cashDrawer = cashDrawer.value_or(m.cashDrawer);
    fields.forReceipts = forReceipts.value_or(m.forReceipts);
    fields.isDefault = isDefault.value_or(m.isDefault);
    return PrinterConfig(std::move(fields));
}

PrinterConfig PrinterConfig::withOrderCategories(const std::optional<QStringList>& categoryIds) const {
    Fields fields = m;
    // Replaces the list instead of adding to it. Both nullopt and an empty list leave the printer
    // with no categories, as the constructor treats them alike.
    fields.categories = categoryIds;
    return PrinterConfig(std::move(fields));
}

} // namespace tepali
