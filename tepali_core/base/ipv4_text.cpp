/*
 * Splits at the dots, rewrites each numeric group and joins them again, without checking ranges,
 * so 300 stays 300.
 */
#include "tepali_core/base/ipv4_text.h"

#include <QStringList>

namespace tepali {

QString plainDecimalIPv4(const QString& dotted) {
    QStringList groups = dotted.split(u'.');
    for (QString& group : groups) {
        bool ok = false;
        const uint value = group.toUInt(&ok, 10);
        if (ok) {
            group = QString::number(value);
        }
    }
    return groups.join(u'.');
}

} // namespace tepali
