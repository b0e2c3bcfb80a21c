/*
 * Answers every question about a roll width from one constant table, which the public functions
 * read through info().
 */
#include "tepali_core/escpos/paper_width.h"

namespace tepali {
namespace {

struct PaperWidthInfo {
    PaperWidth value;
    const char* name;
    int widthMm;
    int charsPerLine;
    const char* label;
};

constexpr PaperWidthInfo paperWidths[] = {
    {PaperWidth::mm58, "mm58", 58, 32, "57/58 mm"},
    {PaperWidth::mm80, "mm80", 80, 48, "80 mm"},
};

const PaperWidthInfo& info(PaperWidth width) {
    // The enumerator's value is the row index, so the table must keep the enum's order: mm80 is 1
    // and reads the second row.
    return paperWidths[static_cast<int>(width)];
}

} // namespace

int widthMm(PaperWidth width) {
    return info(width).widthMm;
}

int charsPerLine(PaperWidth width) {
    return info(width).charsPerLine;
}

QString label(PaperWidth width) {
    return QString::fromUtf8(info(width).label);
}

QString toString(PaperWidth width) {
    return QStringLiteral("PaperWidth.") + QLatin1String(info(width).name);
}

QDebug operator<<(QDebug debug, PaperWidth width) {
    // Restores the caller's quoting and spacing on return.
    QDebugStateSaver saver(debug);
    debug.noquote() << toString(width);
    return debug;
}

} // namespace tepali
