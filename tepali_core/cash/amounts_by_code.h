#pragma once

#include <utility>

#include <QList>
#include <QString>
#include <QStringList>

#include "tepali_core/base/money.h"

namespace tepali {

/// Amounts summed per code (a payment method's code), kept in the order each code first appeared.
class AmountsByCode {
public:
    using Entry = std::pair<QString, Money>;

    /// Adds `amount` to the code's sum, appending the code when it is new.
    void add(const QString& code, Money amount);

    /// The code's sum; zero when the code never appeared.
    Money value(const QString& code) const;
    bool contains(const QString& code) const;
    /// The codes with their sums, in order of first appearance.
    const QList<Entry>& entries() const { return m_entries; }
    QStringList codes() const;
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }

    bool operator==(const AmountsByCode&) const = default;

private:
    QList<Entry> m_entries;
};

} // namespace tepali
