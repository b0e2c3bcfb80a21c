/*
 * Cleans the names first and sorts them afterwards, carrying a lower-cased copy and a virtual mark
 * with each entry so that both are computed once.
 */
#include "tepali_data/printing/windows/windows_printer_list.h"

#include <algorithm>

#include <QSet>

namespace tepali {

namespace {

// Expects a lower-cased name. The markers match anywhere, so even a real printer with "fax" inside
// its name is placed in the second group.
bool looksVirtual(const QString& lowered) {
    for (const auto* marker : {"pdf", "xps", "onenote", "fax"}) {
        if (lowered.contains(QLatin1String(marker))) {
            return true;
        }
    }
    return false;
}

} // namespace

QStringList WindowsPrinterList::sorted(const QStringList& names) {
    struct Entry {
        QString name;
        QString lowered;
        bool isVirtual;
    };
    QList<Entry> entries;
    QSet<QString> taken;
    for (const auto& raw : names) {
        const QString name = raw.trimmed();
        const QString lowered = name.toLower();
        if (name.isEmpty() || taken.contains(lowered)) {
            continue;
        }
        // Remembering the lower-cased form lets the first spelling win: after "POS-80", a later
        // "pos-80" is skipped.
        taken.insert(lowered);
        entries.append({name, lowered, looksVirtual(lowered)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.isVirtual != b.isVirtual) {
            return !a.isVirtual;
        }
        return a.lowered < b.lowered;
    });
    QStringList result;
    for (const auto& entry : entries) {
        result.append(entry.name);
    }
    return result;
}

} // namespace tepali
