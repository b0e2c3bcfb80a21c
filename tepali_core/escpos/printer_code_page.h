#pragma once

#include <QDebug>
#include <QString>

namespace tepali {

/// The character set a printer is set to: code page 850 prints Spanish accents, plain ASCII prints
/// the letters without them.
enum class PrinterCodePage { cp850, ascii };

/// The stored code, the printer setting "code_page": "cp850" or "ascii".
QString code(PrinterCodePage codePage);

/// The text shown to users: "Con tildes (página 850)" or "Sin tildes".
QString label(PrinterCodePage codePage);

/// "PrinterCodePage.cp850", for debugging.
QString toString(PrinterCodePage codePage);
QDebug operator<<(QDebug debug, PrinterCodePage codePage);

} // namespace tepali
