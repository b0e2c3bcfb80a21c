#include "tepali_core/base/json.h"

namespace tepali {

std::optional<Json> parseJson(const QString& text) {
    Json value = Json::parse(text.toStdString(), nullptr, false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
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

} // namespace tepali
