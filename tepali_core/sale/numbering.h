#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>

#include <QDate>
#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include "tepali_core/base/json.h"

namespace tepali {

/// The number of a sale note: the device's receipt series (a capital letter and two digits) and a
/// sequence from 1, written "B07-000257".
class ReceiptNumber {
public:
    /// Checks the series ("Serie inválida (ejemplo: P01)") before the sequence ("Debe ser mayor que cero").
    ReceiptNumber(QString series, qint64 sequence);

    /// Sequence 1 of a series.
    static ReceiptNumber first(const QString& series);

    /// Reads "P01-000421" (spaces around allowed, at least six digits); anything else raises the
    /// format error "Número de recibo inválido".
    static ReceiptNumber parse(const QString& text);

    const QString& series() const { return m_series; }
    qint64 sequence() const { return m_sequence; }

    /// The same series, one further on.
    ReceiptNumber next() const;

    /// Series, "-", the sequence padded with zeros to six digits (longer sequences whole).
    QString format() const;
    QString toString() const { return format(); }

    /// By series text first, then by sequence: negative, zero or positive.
    int compareTo(const ReceiptNumber& other) const;

    bool operator==(const ReceiptNumber&) const = default;
    std::strong_ordering operator<=>(const ReceiptNumber& other) const { return compareTo(other) <=> 0; }

private:
    QString m_series;
    qint64 m_sequence;
};

inline size_t qHash(const ReceiptNumber& number, size_t seed = 0) noexcept {
    return qHashMulti(seed, number.series(), number.sequence());
}

/// The daily order number shown to the kitchen and the customer, such as "A-17".
class OrderNumber {
public:
    OrderNumber(QString letter, int number);

    const QString& letter() const { return m_letter; }
    int number() const { return m_number; }

    /// Letter, "-", the number without padding.
    QString format() const;
    QString toString() const { return format(); }

    bool operator==(const OrderNumber&) const = default;

private:
    QString m_letter;
    int m_number;
};

/// Hands out order numbers that start again at 1 every business day; the day turns at 05:00 local time.
class OrderNumberCounter {
public:
    static constexpr int cutoffHours = 5;

    /// A counter that has given no number yet.
    explicit OrderNumberCounter(QString letter);
    OrderNumberCounter(QString letter, std::optional<QDate> day, int last);

    const QString& letter() const { return m_letter; }
    /// The business day of the last number; none before the first.
    const std::optional<QDate>& day() const { return m_day; }
    /// The last number given on that day; 0 before the first.
    int last() const { return m_last; }

    /// The calendar date of the local time five hours earlier: 01:30 on the 16th belongs to the 15th.
    static QDate businessDayOf(const QDateTime& time);

    /// The counter after taking a number at `now`, and that number.
    std::pair<OrderNumberCounter, OrderNumber> next(const QDateTime& now) const;

    /// The stored form {"letter", "day" (local midnight, no zone), "last"}; none before the first number.
    std::optional<Json> toJson() const;

    /// The counter to resume from the stored text: kept only when it is such an object for the
    /// device's current letter; anything else gives a fresh counter for that letter.
    static OrderNumberCounter restore(const std::optional<QString>& stored, const QString& letter);

    bool operator==(const OrderNumberCounter&) const = default;

private:
    QString m_letter;
    std::optional<QDate> m_day;
    int m_last = 0;
};

} // namespace tepali

template <> struct std::hash<tepali::ReceiptNumber> {
    size_t operator()(const tepali::ReceiptNumber& number) const noexcept { return tepali::qHash(number); }
};
