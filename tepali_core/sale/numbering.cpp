/*
 * Makes, reads and orders receipt numbers, and hands out daily order numbers. Receipt numbers are
 * checked in their constructor, so first(), parse() and next() all pass the same two checks. The
 * order counter is an unchanging value: next() returns the advanced counter beside the number, and
 * the caller must keep that counter or the same number comes out again. toJson() and restore()
 * carry it through storage.
 */
#include "tepali_core/sale/numbering.h"

#include <limits>

#include <QRegularExpression>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/time_text.h"

namespace tepali {
namespace {

// Compiled on first use and then shared. The anchoring demands that the whole text match, so
// "P001" fails, and so does "P01" with a line break after it, which a plain "$" would let through.
const QRegularExpression& seriesPattern() {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z][0-9]{2}")));
    return pattern;
}

// parse() reads the groups by position: 1 is the series, 2 the sequence.
const QRegularExpression& receiptNumberPattern() {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("([A-Z][0-9]{2})-([0-9]{6,})")));
    return pattern;
}

} // namespace

ReceiptNumber::ReceiptNumber(QString series, qint64 sequence)
    : m_series(std::move(series))
    , m_sequence(sequence) {
    // Reads the member because the parameter has already been moved from.
    if (!seriesPattern().match(m_series).hasMatch()) {
        throw InvalidArgumentError(QStringLiteral("Serie inválida (ejemplo: P01)"), QStringLiteral("series"),
                                   m_series);
    }
    if (m_sequence <= 0) {
        throw InvalidArgumentError(QStringLiteral("Debe ser mayor que cero"), QStringLiteral("sequence"),
                                   QString::number(m_sequence));
    }
}

ReceiptNumber ReceiptNumber::first(const QString& series) {
    return ReceiptNumber(series, 1);
}

ReceiptNumber ReceiptNumber::parse(const QString& text) {
    const auto match = receiptNumberPattern().match(text.trimmed());
    bool ok = false;
    // `ok` is false both when the pattern fails and when the digits exceed qint64, so one check
    // covers both. "P01-000000" passes it with 0 and is then refused by the constructor, with an
    // argument error.
    const qint64 sequence = match.hasMatch() ? match.captured(2).toLongLong(&ok) : 0;
    if (!ok) {
        throw FormatError(QStringLiteral("Número de recibo inválido"), text);
    }
    return ReceiptNumber(match.captured(1), sequence);
}

ReceiptNumber ReceiptNumber::next() const {
    return ReceiptNumber(m_series, m_sequence + 1);
}

QString ReceiptNumber::format() const {
    return m_series + u'-' + QStringLiteral("%1").arg(m_sequence, 6, 10, QLatin1Char('0'));
}

// Sequences compare as numbers, so 1000000 follows 999999, which comparing the written forms would
// reverse.
int ReceiptNumber::compareTo(const ReceiptNumber& other) const {
    const int bySeries = QString::compare(m_series, other.m_series, Qt::CaseSensitive);
    if (bySeries != 0) {
        return bySeries < 0 ? -1 : 1;
    }
    return m_sequence < other.m_sequence ? -1 : (m_sequence > other.m_sequence ? 1 : 0);
}

OrderNumber::OrderNumber(QString letter, int number)
    : m_letter(std::move(letter))
    , m_number(number) {}

QString OrderNumber::format() const {
    return m_letter + u'-' + QString::number(m_number);
}

OrderNumberCounter::OrderNumberCounter(QString letter)
    : m_letter(std::move(letter)) {}

OrderNumberCounter::OrderNumberCounter(QString letter, std::optional<QDate> day, int last)
    : m_letter(std::move(letter))
    , m_day(std::move(day))
    , m_last(last) {}

QDate OrderNumberCounter::businessDayOf(const QDateTime& time) {
    // Wall-clock arithmetic on the local time, so a daylight-saving change cannot move the cut-off.
    const QDateTime local = time.toLocalTime();
    // 04:59 on the 16th becomes 23:59 on the 15th, while 05:00 becomes midnight on the 16th.
    return QDateTime(local.date(), local.time(), Qt::UTC).addSecs(-cutoffHours * 3600).date();
}

std::pair<OrderNumberCounter, OrderNumber> OrderNumberCounter::next(const QDateTime& now) const {
    const QDate day = businessDayOf(now);
    // An empty `m_day` equals no date, so a new counter starts at 1. So does one whose day differs
    // in either direction.
    const int number = m_day == day ? m_last + 1 : 1;
    return {OrderNumberCounter(m_letter, day, number), OrderNumber(m_letter, number)};
}

std::optional<Json> OrderNumberCounter::toJson() const {
    if (!m_day) {
        return std::nullopt;
    }
    Json json = Json::object();
    json["letter"] = m_letter;
    json["day"] = localMidnightText(*m_day);
    json["last"] = m_last;
    return json;
}

OrderNumberCounter OrderNumberCounter::restore(const std::optional<QString>& stored, const QString& letter) {
    const OrderNumberCounter fresh(letter);
    const std::optional<Json> json = stored ? parseJson(*stored) : std::nullopt;
    if (!json || !json->is_object()) {
        return fresh;
    }
    const auto storedLetter = json->find("letter");
    const auto day = json->find("day");
    const auto last = json->find("last");
    // The order matters: each member must be found before its type is tested, and have the right
    // type before it is read. A count of 1.5 or "17" is not an integer and is dropped.
    if (storedLetter == json->end() || !storedLetter->is_string() || storedLetter->get<QString>() != letter ||
        day == json->end() || !day->is_string() || last == json->end() || !last->is_number_integer()) {
        return fresh;
    }
    const QString dayText = day->get<QString>();
    // Reads the date and time that toJson() writes; a text that fails is tried as a plain date.
    QDate date = QDateTime::fromString(dayText, Qt::ISODateWithMs).date();
    if (!date.isValid()) {
        date = QDate::fromString(dayText, Qt::ISODate);
    }
    // A negative count would hand out 0 or negative numbers; such a counter is not ours.
    const qint64 lastNumber = last->get<qint64>();
    // The upper limit is one below the largest int, so that next() can still add 1. Testing the
    // 64-bit value first keeps the narrowing below exact.
    if (!date.isValid() || lastNumber < 0 || lastNumber > std::numeric_limits<int>::max() - 1) {
        return fresh;
    }
    return OrderNumberCounter(letter, date, int(lastNumber));
}

} // namespace tepali
