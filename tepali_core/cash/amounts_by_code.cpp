/*
 * Sums amounts per code in a list searched from the front, which keeps the order of first
 * appearance. Since add never stores a code twice, the lookups can stop at the first match.
 */
#include "tepali_core/cash/amounts_by_code.h"

#include <QStringList>

namespace tepali {

void AmountsByCode::add(const QString& code, Money amount) {
    for (Entry& entry : m_entries) {
        if (entry.first == code) {
            entry.second = entry.second + amount;
            return;
        }
    }
    m_entries.append({code, amount});
}

Money AmountsByCode::value(const QString& code) const {
    for (const Entry& entry : m_entries) {
        if (entry.first == code) {
            return entry.second;
        }
    }
    // A stored sum can be zero as well; contains tells the two cases apart.
    return Money::zero;
}

bool AmountsByCode::contains(const QString& code) const {
    for (const Entry& entry : m_entries) {
        if (entry.first == code) {
            return true;
        }
    }
    return false;
}

QStringList AmountsByCode::codes() const {
    QStringList codes;
    for (const Entry& entry : m_entries) {
        codes.append(entry.first);
    }
    return codes;
}

} // namespace tepali
