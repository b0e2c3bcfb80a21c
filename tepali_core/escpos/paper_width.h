#pragma once

#include <QDebug>
#include <QString>

namespace tepali {

/// The width of a printer's paper roll.
enum class PaperWidth { mm58, mm80 };

/// The width in millimetres, as stored in the printer's "width_mm".
int widthMm(PaperWidth width);

/// Characters of the printer's normal font on one line: 32 or 48.
int charsPerLine(PaperWidth width);

/// The text that screens and the test page show: "57/58 mm" or "80 mm".
QString label(PaperWidth width);

/// "PaperWidth.mm58", for debugging.
QString toString(PaperWidth width);
QDebug operator<<(QDebug debug, PaperWidth width);

} // namespace tepali
