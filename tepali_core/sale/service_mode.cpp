/*
 * Both functions look up the mode's table entry and decode its UTF-8 text.
 */
#include "tepali_core/sale/service_mode.h"

namespace tepali {

QString actionLabelOf(ServiceMode mode) {
    return QString::fromUtf8(entryOf(mode).actionLabel);
}

QString nameOf(ServiceMode mode) {
    return QString::fromUtf8(entryOf(mode).name);
}

} // namespace tepali
