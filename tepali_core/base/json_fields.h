#pragma once

#include <limits>
#include <optional>
#include <string_view>

#include <QDateTime>
#include <QString>

#include "tepali_core/base/json.h"
#include "tepali_core/base/money.h"

namespace tepali {

/// The error a record's reader raises: a format error (a malformed record) or a JSON type error.
enum class JsonErrorKind { format, type };

/// How one kind of record names itself and words its failures. In each sentence "%1" stands for the
/// key and "%2", when present, for the record's name.
struct JsonRecord {
    /// The record as messages name it: "una comanda".
    const char* name;
    /// Raised for a required key that is missing, null or unreadable.
    JsonErrorKind missingKind = JsonErrorKind::format;
    const char* missing = "Falta «%1» en %2";
    /// Raised for an optional key holding a value of the wrong type.
    JsonErrorKind mistypedKind = JsonErrorKind::type;
    const char* mistyped = "«%1» no es válido en %2";
};

/// The whole numbers a field accepts, both ends included.
struct WholeRange {
    qint64 min = std::numeric_limits<qint64>::min();
    qint64 max = std::numeric_limits<qint64>::max();

    bool contains(qint64 number) const { return number >= min && number <= max; }
};

/// The whole numbers an `int` holds: the range of every count or setting kept in an `int`.
constexpr WholeRange kIntRange{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};

/// What a number reader does with a fraction: refuses it, or drops it (toward zero).
enum class Fraction { refused, truncated };

/// The one way to read the fields of a received or stored JSON record. Null counts as missing; a
/// value that is not an object reads as an object without keys. Failures raise the record's errors.
class JsonFields {
public:
    JsonFields(const Json& object, const JsonRecord& record);
    /// The reader keeps a reference to the object: a temporary would not outlive it.
    JsonFields(Json&& object, const JsonRecord& record) = delete;

    /// The value under `key`; none when it is missing or null.
    const Json* find(std::string_view key) const;

    /// The value under `key`, of any type; missing or null raises the missing error.
    const Json& required(std::string_view key) const;
    /// A text, blank included; anything else raises the missing error.
    QString requiredText(std::string_view key) const;
    /// A text that is not empty; anything else raises the missing error.
    QString nonEmptyText(std::string_view key) const;
    /// A text; none when missing or null; another type raises the mistyped error.
    std::optional<QString> optionalText(std::string_view key) const;
    /// A text trimmed; none when missing, null or blank; another type raises the mistyped error.
    std::optional<QString> optionalTrimmed(std::string_view key) const;

    /// A JSON number in `range`, its fraction refused or dropped; none when missing or null; any other
    /// value, a number outside `range` included, raises the mistyped error.
    std::optional<qint64> number(std::string_view key, WholeRange range, Fraction fraction) const;

    /// The list under `key`; none when missing or null; another type raises the mistyped error.
    const Json* list(std::string_view key) const;

    /// Raise the record's errors for `key`, for the checks a caller makes beyond the readers above.
    [[noreturn]] void missing(std::string_view key) const;
    [[noreturn]] void mistyped(std::string_view key) const;

private:
    const Json& m_object;
    JsonRecord m_record;
};

// Lenient readers for fields that fall back instead of failing.

/// The value under `key`; none when `object` is not an object, or the key is missing or null.
const Json* presentField(const Json& object, std::string_view key);

/// The text under `key` when it is a text that is not blank; otherwise no value.
std::optional<QString> optionalText(const Json& object, std::string_view key);

/// The text under `key` as it stands, blank included; no value when absent or not a text.
std::optional<QString> exactText(const Json& object, std::string_view key);

/// A whole number under `key`: integers, other numbers (fraction dropped) and numeric texts; no value
/// for anything else or for a number outside `range`.
std::optional<qint64> lenientWhole(const Json& object, std::string_view key, WholeRange range = {});

/// A JSON number that is whole: an integer, or a floating-point number without fraction (600.0 is 600);
/// no value for anything else, texts included.
std::optional<qint64> wholeNumber(const Json& value);

/// A boolean under `key`; no value when absent or not a boolean.
std::optional<bool> optionalBool(const Json& object, std::string_view key);

/// A text trimmed; none when absent, blank or of any other type.
std::optional<QString> lenientTrimmed(const Json& object, std::string_view key);

/// A JSON number with its fraction dropped; none for anything else, or for a number beyond 64 bits.
std::optional<qint64> truncatedNumber(const Json& value);

/// A number truncated to whole céntimos; zero when absent or not a number.
Money lenientCents(const Json& object, std::string_view key);

/// A whole number as configuration rows may hold it: a number with its fraction dropped, or a text
/// holding a decimal integer (spaces around allowed); 0 for anything else, a missing key and a number
/// outside `range` included.
qint64 wholeOrZero(const Json& object, std::string_view key, WholeRange range = {});

/// A whole number as configuration rows may hold it, nothing dropped: a JSON number without fraction,
/// or a text holding a decimal integer (spaces around allowed); none for anything else, null included.
std::optional<qint64> exactWhole(const Json& value);

/// An ISO-8601 time text as it reads; none when absent, not a text or not a time.
std::optional<QDateTime> lenientTime(const Json& object, std::string_view key);

/// The same time as local time.
std::optional<QDateTime> lenientLocalTime(const Json& object, std::string_view key);

/// True only when the value under `key` is exactly true.
bool isTrue(const Json& object, std::string_view key);

/// True unless the value under `key` is exactly false.
bool isNotFalse(const Json& object, std::string_view key);

} // namespace tepali
