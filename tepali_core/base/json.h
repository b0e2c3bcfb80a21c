#pragma once

#include <optional>
#include <string_view>

#include <QString>

#include <nlohmann/json.hpp>

namespace tepali {

/// Every JSON value of the system: keeps key order on parse and dump, and exact 64-bit integers.
using Json = nlohmann::ordered_json;

/// Parses JSON text; no value when the text is not JSON.
std::optional<Json> parseJson(const QString& text);

/// An object given as it is or as a text holding it; no value for a text that is not JSON or for
/// anything that is not an object.
std::optional<Json> objectOrText(const Json& value);

/// Compact JSON text, as stored and sent.
QString dumpJson(const Json& value);

// Lenient readers for backend and stored rows: optional texts count only when they are
// non-blank texts, amounts accept whole numbers, other numbers and numeric texts.

/// The text under `key` when it is a text that is not blank; otherwise no value.
std::optional<QString> optionalText(const Json& object, std::string_view key);

/// The text under `key` as it stands, blank included; no value when absent or not a text.
std::optional<QString> exactText(const Json& object, std::string_view key);

/// A text value as it stands, any other value as its compact JSON text (6 gives "6").
QString textOf(const Json& value);

/// A whole number under `key`: integers, other numbers (fraction dropped) and numeric texts.
std::optional<qint64> lenientWhole(const Json& object, std::string_view key);

/// A JSON number that is whole: an integer, or a floating-point number without fraction (600.0 is 600);
/// no value for anything else, texts included.
std::optional<qint64> wholeNumber(const Json& value);

/// A boolean under `key`; no value when absent or not a boolean.
std::optional<bool> optionalBool(const Json& object, std::string_view key);

} // namespace tepali

NLOHMANN_JSON_NAMESPACE_BEGIN
template <> struct adl_serializer<QString> {
    static void to_json(tepali::Json& value, const QString& text) { value = text.toStdString(); }
    static void from_json(const tepali::Json& value, QString& text) {
        text = QString::fromStdString(value.get<std::string>());
    }
};
NLOHMANN_JSON_NAMESPACE_END
