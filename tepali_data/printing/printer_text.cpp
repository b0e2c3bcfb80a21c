/*
 * Wraps the name unchanged, so an empty one gives «».
 */
#include "tepali_data/printing/printer_text.h"

namespace tepali {

QString quotedName(const QString& name) {
    return QStringLiteral("«") + name + QStringLiteral("»");
}

} // namespace tepali
