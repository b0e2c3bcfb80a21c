#pragma once

#include <compare>
#include <cstddef>
#include <optional>

#include <QHashFunctions>
#include <QList>
#include <QString>

namespace tepali {

/// An amount in whole céntimos of the Peruvian sol. Never a floating-point value; arithmetic that
/// would leave the signed 64-bit range raises a state error instead of wrapping.
class Money {
public:
    constexpr Money() = default;
    constexpr explicit Money(qint64 cents)
        : m_cents(cents) {}

    static const Money zero;

    constexpr qint64 cents() const { return m_cents; }

    Money operator+(Money other) const;
    Money operator-(Money other) const;
    Money operator-() const;
    /// Times a whole quantity; there is no division and no fraction.
    Money operator*(qint64 quantity) const;

    constexpr bool operator==(const Money&) const = default;
    constexpr auto operator<=>(const Money&) const = default;

    /// Negative, zero or positive by céntimos.
    int compareTo(Money other) const {
        return m_cents < other.m_cents ? -1 : (m_cents > other.m_cents ? 1 : 0);
    }

    /// Sign, symbol, one space, soles with "," every three digits, ".", two-digit céntimos:
    /// "S/ 9,876.54", "-S/ 0.05". Printouts pass an empty symbol and trim.
    QString format(const QString& symbol = QStringLiteral("S/")) const;
    QString toString() const { return format(); }

    /// Input-field text: "1.50", "-0.05", "1000.50" (no grouping), readable by tryParse.
    QString toInput() const;

    /// Reads a typed amount ("12", "12,5", "S/ 12.05", "4 567"); no value for anything else.
    /// At most nine whole digits and two decimals; no sign, no thousands separator.
    static std::optional<Money> tryParse(const QString& text);

    /// `parts` amounts adding up exactly to this one, the extra céntimos going to the first parts.
    QList<Money> splitEqually(int parts) const;

private:
    qint64 m_cents = 0;
};

inline constexpr Money Money::zero{0};

/// The sum of a sequence of amounts; zero when empty.
struct MoneySum {
    template <typename Range> static Money sum(const Range& amounts) {
        Money total;
        for (const Money& amount : amounts) {
            total = total + amount;
        }
        return total;
    }
};

inline size_t qHash(Money money, size_t seed = 0) noexcept {
    return ::qHash(money.cents(), seed);
}

} // namespace tepali

template <> struct std::hash<tepali::Money> {
    size_t operator()(tepali::Money money) const noexcept { return std::hash<qint64>()(money.cents()); }
};
