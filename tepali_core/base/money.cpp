/*
 * Calculates with, formats and parses amounts held as signed 64-bit cents. The operators throw
 * instead of wrapping on overflow, and texts are built from the unsigned magnitude with the sign
 * put in front. Parsing answers bad text with no value, while splitting throws on bad arguments.
 */
#include "tepali_core/base/money.h"

#include <limits>

#include <QRegularExpression>

#include "tepali_core/base/errors.h"

namespace tepali {
namespace {

[[noreturn]] void tooLarge() {
    throw StateError(QStringLiteral("El monto es demasiado grande"));
}

QString groupThousands(quint64 whole) {
    const QString digits = QString::number(whole);
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: 1234567 gets one before the
        // 2 and one before the 5. Testing `i` keeps 123 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += u',';
        }
        grouped += digits[i];
    }
    return grouped;
}

// The magnitude as unsigned so that the most negative amount has one too.
quint64 magnitude(qint64 cents) {
    return cents < 0 ? quint64(0) - quint64(cents) : quint64(cents);
}

QString twoDigits(quint64 cents) {
    return QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

Money Money::operator+(Money other) const {
    qint64 result = 0;
    if (__builtin_add_overflow(m_cents, other.m_cents, &result)) {
        tooLarge();
    }
    return Money(result);
}

Money Money::operator-(Money other) const {
    qint64 result = 0;
    if (__builtin_sub_overflow(m_cents, other.m_cents, &result)) {
        tooLarge();
    }
    return Money(result);
}

Money Money::operator-() const {
    // The smallest 64-bit value has no positive counterpart, so negating it would overflow.
    if (m_cents == std::numeric_limits<qint64>::min()) {
        tooLarge();
    }
    return Money(-m_cents);
}

Money Money::operator*(qint64 quantity) const {
    qint64 result = 0;
    if (__builtin_mul_overflow(m_cents, quantity, &result)) {
        tooLarge();
    }
    return Money(result);
}

QString Money::format(const QString& symbol) const {
    const quint64 amount = magnitude(m_cents);
    return (m_cents < 0 ? QStringLiteral("-") : QString()) + symbol + u' ' + groupThousands(amount / 100) +
           u'.' + twoDigits(amount);
}

QString Money::toInput() const {
    const quint64 amount = magnitude(m_cents);
    return (m_cents < 0 ? QStringLiteral("-") : QString()) + QString::number(amount / 100) + u'.' +
           twoDigits(amount);
}

std::optional<Money> Money::tryParse(const QString& text) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral(R"(([0-9]{1,9})(?:\.([0-9]{0,2}))?)")));
    QString cleaned = QString(text).remove(u' ');
    if (cleaned.startsWith(QStringLiteral("S/"))) {
        cleaned.remove(0, 2);
    }
    // A comma is a decimal mark, never a thousands separator: "12,5" is 12.50, and "1,234" is
    // refused for its three decimals.
    cleaned.replace(u',', u'.');
    const auto match = pattern.match(cleaned);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const qint64 soles = match.captured(1).toLongLong();
    // Padding on the right makes "12.5" 12 * 100 + 50 = 1250 cents, and a missing fraction 00.
    const qint64 cents = match.captured(2).leftJustified(2, u'0').toLongLong();
    return Money(soles * 100 + cents);
}

QList<Money> Money::splitEqually(int parts) const {
    if (parts < 1) {
        throw InvalidArgumentError(QStringLiteral("Debe ser mayor que cero"), QStringLiteral("parts"),
                                   QString::number(parts));
    }
    if (m_cents < 0) {
        throw StateError(QStringLiteral("No se puede dividir un monto negativo"));
    }
    const qint64 base = m_cents / parts;
    const qint64 rest = m_cents % parts;
    QList<Money> result;
    result.reserve(parts);
    for (int i = 0; i < parts; ++i) {
        // The first `rest` parts take one extra cent, so the parts add up exactly: 1000 cents in
        // three give 334, 333 and 333.
        result.append(Money(i < rest ? base + 1 : base));
    }
    return result;
}

} // namespace tepali
