#include "tepali_core/base/json.h"

#include <string_view>

namespace tepali {

namespace {

// Counts brackets outside strings. Up to the first fault the parser reads the text the same way, so
// text that passes here cannot make it build anything deeper; text that is not JSON anyway may be
// refused here first.
bool nestsWithinLimit(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                return false;
            }
        } else if ((c == ']' || c == '}') && --depth < 0) {
            return false;
        }
    }
    return true;
}

std::optional<Json> parseText(std::string_view text) {
    if (!nestsWithinLimit(text)) {
        return std::nullopt;
    }
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<Json> parseJson(const QString& text) {
    return parseText(text.toStdString());
}

std::optional<Json> parseJson(QByteArrayView utf8) {
    return parseText(std::string_view(utf8.data(), std::size_t(utf8.size())));
}

std::optional<Json> objectOrText(const Json& value) {
    auto object = value.is_string() ? parseJson(QString::fromStdString(value.get<std::string>()))
                                    : std::optional<Json>(value);
    if (!object || !object->is_object()) {
        return std::nullopt;
    }
    return object;
}

QString dumpJson(const Json& value) {
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QString textOf(const Json& value) {
    return QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
}

Json textOrNull(const std::optional<QString>& text) {
    return text ? Json(*text) : Json(nullptr);
}

} // namespace tepali
