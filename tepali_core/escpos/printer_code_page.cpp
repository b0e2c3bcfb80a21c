/*
 * Maps each printer character set to its stored code and its label through one table indexed by
 * the enumerator's value.
 */
#include "tepali_core/escpos/printer_code_page.h"

namespace tepali {
namespace {

struct CodePageInfo {
    PrinterCodePage value;
    const char* code;
    const char* label;
};

// Rows must keep the enum's order, as codePageInfo() doesn't compare the value field.
constexpr CodePageInfo codePages[] = {
    {PrinterCodePage::cp850, "cp850", "Con tildes (página 850)"},
    {PrinterCodePage::ascii, "ascii", "Sin tildes"},
};

const CodePageInfo& codePageInfo(PrinterCodePage codePage) {
    return codePages[static_cast<int>(codePage)];
}

} // namespace

QString code(PrinterCodePage codePage) {
    return QLatin1String(codePageInfo(codePage).code);
}

QString label(PrinterCodePage codePage) {
    // The label holds an accented letter, so it is decoded as UTF-8; the codes are plain ASCII.
    return QString::fromUtf8(codePageInfo(codePage).label);
}

QString toString(PrinterCodePage codePage) {
    return QStringLiteral("PrinterCodePage.") + QLatin1String(codePageInfo(codePage).code);
}

QDebug operator<<(QDebug debug, PrinterCodePage codePage) {
    QDebugStateSaver saver(debug);
    debug.noquote() << toString(codePage);
    return debug;
}

} // namespace tepali
