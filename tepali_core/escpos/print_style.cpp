/*
 * Names print sizes and alignments for debug output; both stream operators go through write(),
 * which leaves the caller's stream settings as they were.
 */
#include "tepali_core/escpos/print_style.h"

namespace tepali {
namespace {

// Indexed by the enumerator's value, so the order must match PrintSize: big is 2 and gives "big".
constexpr const char* sizeNames[] = {"normal", "tall", "big"};
constexpr const char* alignNames[] = {"left", "center", "right"};

QDebug write(QDebug debug, const QString& text) {
    QDebugStateSaver saver(debug);
    debug.noquote() << text;
    return debug;
}

} // namespace

QString toString(PrintSize size) {
    return QStringLiteral("PrintSize.") + QLatin1String(sizeNames[static_cast<int>(size)]);
}

QString toString(PrintAlign align) {
    return QStringLiteral("PrintAlign.") + QLatin1String(alignNames[static_cast<int>(align)]);
}

QDebug operator<<(QDebug debug, PrintSize size) {
    return write(debug, toString(size));
}

QDebug operator<<(QDebug debug, PrintAlign align) {
    return write(debug, toString(align));
}

} // namespace tepali
