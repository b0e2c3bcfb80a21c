/*
 * Reads single keys of a JSON order into texts, numbers, amounts, times and lists. The strict
 * readers look a key up with present, which turns a missing key, a null and a non-object alike
 * into a null pointer, and pass a wrong type to fail, which throws. The lenient readers fall back
 * to no value or zero, so a bad field there does not stop the reading.
 */
#include "tepali_core/base/order_json.h"

#include <cmath>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/time_text.h"

namespace tepali::order_json {

const Json* present(const Json& object, std::string_view key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    // Points into the caller's object, so it must not outlive that object.
    return &*it;
}

void fail(std::string_view key, const char* what) {
    throw FormatError(
        QStringLiteral("«%1» falta o no es válido en %2")
            .arg(QString::fromUtf8(key.data(), qsizetype(key.size())), QString::fromUtf8(what)));
}

QString requiredText(const Json& object, std::string_view key, const char* what) {
    const Json* value = present(object, key);
    // Since fail never returns, the dereference below is reached only with a text. An empty text
    // is accepted and returned untrimmed.
    if (value == nullptr || !value->is_string()) {
        fail(key, what);
    }
    return QString::fromStdString(value->get<std::string>());
}

std::optional<QString> strictTrimmed(const Json& object, std::string_view key, const char* what) {
    const Json* value = present(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        fail(key, what);
    }
    const QString text = QString::fromStdString(value->get<std::string>()).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

std::optional<QString> lenientTrimmed(const Json& object, std::string_view key) {
    const auto text = optionalText(object, key);
    return text ? std::optional<QString>(text->trimmed()) : std::nullopt;
}

namespace {

// Fractions are dropped, not rounded: 1250.9 gives 1250 and -1250.9 gives -1250.
std::optional<qint64> truncated(const Json& value) {
    if (value.is_number_integer()) {
        return value.is_number_unsigned() ? qint64(value.get<quint64>()) : value.get<qint64>();
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The bound lies just under 2^63, about 9.223e18; converting a double beyond the 64-bit
        // range would be undefined behaviour.
        if (std::isfinite(number) && std::fabs(number) < 9.2e18) {
            return qint64(std::trunc(number));
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<qint64> strictNumber(const Json& object, std::string_view key, const char* what) {
    const Json* value = present(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    const auto number = truncated(*value);
    if (!number) {
        fail(key, what);
    }
    return number;
}

Money lenientCents(const Json& object, std::string_view key) {
    const Json* value = present(object, key);
    // A numeric text such as "1250" is not parsed and gives zero too.
    const auto number = value == nullptr ? std::nullopt : truncated(*value);
    return Money(number.value_or(0));
}

std::optional<QDateTime> lenientTime(const Json& object, std::string_view key) {
    const auto text = optionalText(object, key);
    if (!text) {
        return std::nullopt;
    }
    const auto time = parseIsoTime(*text);
    return time ? std::optional<QDateTime>(time->toLocalTime()) : std::nullopt;
}

const Json* strictList(const Json& object, std::string_view key, const char* what) {
    const Json* value = present(object, key);
    if (value != nullptr && !value->is_array()) {
        fail(key, what);
    }
    // A null pointer means absent; an empty list still comes back as a pointer.
    return value;
}

} // namespace tepali::order_json
