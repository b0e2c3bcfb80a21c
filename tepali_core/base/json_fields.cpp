/*
 * Reads fields out of JSON objects in two styles: JsonFields throws errors worded by its
 * JsonRecord, while the free functions fall back to no value, zero or a boolean. Both look keys up
 * through presentField, so null and missing count as the same. JSON numbers pass through wholeOf,
 * which settles what fits in 64 bits and what becomes of a fraction. Numbers written as texts are
 * read by some of the free functions, but refused by JsonFields::number.
 */
#include "tepali_core/base/json_fields.h"

#include <cmath>
#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/time_text.h"

namespace tepali {
namespace {

// Must live as long as any reader, because JsonFields keeps a reference to it in place of a value
// that is not an object.
const Json noKeys = Json::object();

// A double at or beyond this size does not fit in 64 bits once truncated.
constexpr double kWholeLimit = 9.2e18;

QString keyText(std::string_view key) {
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

// The key goes in last, so a key that itself holds "%2" is shown unchanged. A record name must not
// hold "%1", which would be replaced by the key.
[[noreturn]] void raise(JsonErrorKind kind, const char* sentence, std::string_view key, const char* record) {
    // Replaced by hand: a sentence may leave out the record's name, which arg() would warn about.
    QString message = QString::fromUtf8(sentence)
                          .replace(QStringLiteral("%2"), QString::fromUtf8(record))
                          .replace(QStringLiteral("%1"), keyText(key));
    if (kind == JsonErrorKind::format) {
        throw FormatError(std::move(message));
    }
    throw JsonTypeError(std::move(message));
}

/// The decimal integer a text holds, spaces around allowed.
std::optional<qint64> decimalWhole(const Json& text) {
    bool ok = false;
    // get_ref throws for a value that is not a text, so callers test is_string first. An empty
    // text, "12.5" and a number beyond 64 bits all fail the conversion and give no value.
    const qint64 number =
        QString::fromStdString(text.get_ref<const std::string&>()).trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

std::optional<qint64> wholeOf(const Json& value, Fraction fraction) {
    // Tested before is_number_integer, which is true for unsigned values too: there
    // 18446744073709551615 would be converted to -1.
    if (value.is_number_unsigned()) {
        const auto number = value.get<quint64>();
        return number <= quint64(std::numeric_limits<qint64>::max()) ? std::optional<qint64>(qint64(number))
                                                                     : std::nullopt;
    }
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        const double whole = std::trunc(number);
        // Size is checked before the cast, since converting a double that does not fit in qint64
        // is undefined. For 10.5 `whole` is 10: truncated returns 10, refused returns nothing
        // because 10 differs from 10.5.
        if (std::isfinite(number) && std::fabs(whole) < kWholeLimit &&
            (fraction == Fraction::truncated || whole == number)) {
            return qint64(whole);
        }
    }
    return std::nullopt;
}

} // namespace

// The record is copied, so a temporary one may be passed, but its texts stay plain pointers and
// must outlive the reader.
JsonFields::JsonFields(const Json& object, const JsonRecord& record)
    : m_object(object.is_object() ? object : noKeys)
    , m_record(record) {}

const Json* JsonFields::find(std::string_view key) const {
    return presentField(m_object, key);
}

void JsonFields::missing(std::string_view key) const {
    raise(m_record.missingKind, m_record.missing, key, m_record.name);
}

void JsonFields::mistyped(std::string_view key) const {
    raise(m_record.mistypedKind, m_record.mistyped, key, m_record.name);
}

const Json& JsonFields::required(std::string_view key) const {
    const Json* value = find(key);
    if (value == nullptr) {
        // Does not return, so the dereference below is reached only with a value.
        missing(key);
    }
    return *value;
}

QString JsonFields::requiredText(std::string_view key) const {
    const Json* value = find(key);
    if (value == nullptr || !value->is_string()) {
        missing(key);
    }
    return QString::fromStdString(value->get_ref<const std::string&>());
}

QString JsonFields::nonEmptyText(std::string_view key) const {
    const QString text = requiredText(key);
    // Spaces count as content here: "  " passes, though optionalTrimmed treats it as absent.
    if (text.isEmpty()) {
        missing(key);
    }
    return text;
}

std::optional<QString> JsonFields::optionalText(std::string_view key) const {
    const Json* value = find(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        mistyped(key);
    }
    return QString::fromStdString(value->get_ref<const std::string&>());
}

std::optional<QString> JsonFields::optionalTrimmed(std::string_view key) const {
    const auto text = optionalText(key);
    if (!text || text->trimmed().isEmpty()) {
        return std::nullopt;
    }
    return text->trimmed();
}

std::optional<qint64> JsonFields::number(std::string_view key, WholeRange range, Fraction fraction) const {
    const Json* value = find(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    const auto whole = wholeOf(*value, fraction);
    // The range applies after the fraction is dropped: with a maximum of 10, a truncated 10.9
    // passes as 10 while 11.2 fails as 11.
    if (!whole || !range.contains(*whole)) {
        mistyped(key);
    }
    return whole;
}

const Json* JsonFields::list(std::string_view key) const {
    const Json* value = find(key);
    if (value != nullptr && !value->is_array()) {
        mistyped(key);
    }
    return value;
}

std::optional<QString> exactText(const Json& object, std::string_view key) {
    const Json* value = presentField(object, key);
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(value->get_ref<const std::string&>());
}

std::optional<QString> optionalText(const Json& object, std::string_view key) {
    auto text = exactText(object, key);
    if (!text || text->trimmed().isEmpty()) {
        return std::nullopt;
    }
    return text;
}

std::optional<qint64> lenientWhole(const Json& object, std::string_view key, WholeRange range) {
    const Json* value = presentField(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    std::optional<qint64> whole;
    if (!value->is_string()) {
        whole = truncatedNumber(*value);
    } else {
        bool ok = false;
        // Read as a double, unlike in decimalWhole, so the text "12.5" gives 12. Whole numbers
        // above 2^53 may be rounded on the way.
        const double number =
            QString::fromStdString(value->get_ref<const std::string&>()).trimmed().toDouble(&ok);
        // Wrapped in Json so that the finiteness and size checks of wholeOf also cover numbers
        // that came as text.
        whole = ok ? truncatedNumber(Json(number)) : std::nullopt;
    }
    return whole && range.contains(*whole) ? whole : std::nullopt;
}

std::optional<qint64> wholeNumber(const Json& value) {
    return wholeOf(value, Fraction::refused);
}

std::optional<bool> optionalBool(const Json& object, std::string_view key) {
    const Json* value = presentField(object, key);
    return value != nullptr && value->is_boolean() ? std::optional<bool>(value->get<bool>()) : std::nullopt;
}

const Json* presentField(const Json& object, std::string_view key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    // The pointer leads into `object`, so it is good only while that value lives unchanged.
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

std::optional<QString> lenientTrimmed(const Json& object, std::string_view key) {
    const auto text = optionalText(object, key);
    return text ? std::optional<QString>(text->trimmed()) : std::nullopt;
}

std::optional<qint64> truncatedNumber(const Json& value) {
    return wholeOf(value, Fraction::truncated);
}

Money lenientCents(const Json& object, std::string_view key) {
    const Json* value = presentField(object, key);
    return Money(value == nullptr ? 0 : truncatedNumber(*value).value_or(0));
}

qint64 wholeOrZero(const Json& object, std::string_view key, WholeRange range) {
    const Json* value = presentField(object, key);
    if (value == nullptr) {
        return 0;
    }
    // A text must hold a plain integer, while a number may lose its fraction: "12.5" gives 0 but
    // 12.5 gives 12.
    const std::optional<qint64> whole = value->is_string() ? decimalWhole(*value) : truncatedNumber(*value);
    return whole && range.contains(*whole) ? *whole : 0;
}

std::optional<qint64> exactWhole(const Json& value) {
    return value.is_string() ? decimalWhole(value) : wholeNumber(value);
}

std::optional<QDateTime> lenientTime(const Json& object, std::string_view key) {
    const Json* value = presentField(object, key);
    return value != nullptr && value->is_string()
               ? parseIsoTime(QString::fromStdString(value->get_ref<const std::string&>()))
               : std::nullopt;
}

std::optional<QDateTime> lenientLocalTime(const Json& object, std::string_view key) {
    const auto time = lenientTime(object, key);
    return time ? std::optional<QDateTime>(time->toLocalTime()) : std::nullopt;
}

bool isTrue(const Json& object, std::string_view key) {
    const Json* value = presentField(object, key);
    // Comparing JSON values keeps the type in play: neither 1 nor "true" equals true.
    return value != nullptr && *value == Json(true);
}

bool isNotFalse(const Json& object, std::string_view key) {
    const Json* value = presentField(object, key);
    return value == nullptr || *value != Json(false);
}

} // namespace tepali
