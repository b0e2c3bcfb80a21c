#pragma once

#include <optional>

#include <QByteArrayView>
#include <QString>

#include <nlohmann/json.hpp>

namespace tepali {

/// Every JSON value of the system: keeps key order on parse and dump, and exact 64-bit integers.
using Json = nlohmann::ordered_json;

/// The deepest nesting of arrays and objects read from any JSON text. Real records nest a few
/// levels; deeper text comes from a faulty or hostile peer, and building it would exhaust the stack.
inline constexpr int kMaxJsonDepth = 64;

/// Parses JSON text; no value when the text is not JSON or nests deeper than `kMaxJsonDepth`, in
/// which case nothing of it is built.
std::optional<Json> parseJson(const QString& text);
/// The same for UTF-8 bytes, as a server answers them.
std::optional<Json> parseJson(QByteArrayView utf8);

/// An object given as it is or as a text holding it; no value for a text that is not JSON or for
/// anything that is not an object.
std::optional<Json> objectOrText(const Json& value);

/// Compact JSON text, as stored and sent.
QString dumpJson(const Json& value);

/// A text value as it stands, any other value as its compact JSON text (6 gives "6").
QString textOf(const Json& value);

/// A text, or JSON null where there is none: an optional text as records store and send it.
Json textOrNull(const std::optional<QString>& text);

} // namespace tepali

NLOHMANN_JSON_NAMESPACE_BEGIN
template <> struct adl_serializer<QString> {
    static void to_json(tepali::Json& value, const QString& text) { value = text.toStdString(); }
    static void from_json(const tepali::Json& value, QString& text) {
        text = QString::fromStdString(value.get<std::string>());
    }
};
NLOHMANN_JSON_NAMESPACE_END
