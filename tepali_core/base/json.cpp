#include "tepali_core/base/json.h"

#include <cmath>
#include <limits>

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

std::optional<QString> exactText(const Json& object, std::string_view key) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

std::optional<QString> optionalText(const Json& object, std::string_view key) {
    auto text = exactText(object, key);
    if (!text || text->trimmed().isEmpty()) {
        return std::nullopt;
    }
    return text;
}

QString textOf(const Json& value) {
    return QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
}

std::optional<qint64> lenientWhole(const Json& object, std::string_view key) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto it = object.find(key);
    if (it == object.end()) {
        return std::nullopt;
    }
    if (it->is_number_integer()) {
        return it->get<qint64>();
    }
    if (it->is_number_unsigned()) {
        const auto value = it->get<quint64>();
        if (value > quint64(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return qint64(value);
    }
    double number = 0;
    if (it->is_number_float()) {
        number = it->get<double>();
    } else if (it->is_string()) {
        bool ok = false;
        number = QString::fromStdString(it->get<std::string>()).trimmed().toDouble(&ok);
        if (!ok) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) {
        return std::nullopt;
    }
    return qint64(std::trunc(number));
}

std::optional<qint64> wholeNumber(const Json& value) {
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return value.get<qint64>();
    }
    if (value.is_number_unsigned()) {
        const auto number = value.get<quint64>();
        return number > quint64(std::numeric_limits<qint64>::max()) ? std::nullopt
                                                                    : std::optional<qint64>(qint64(number));
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9.2e18) {
            return qint64(number);
        }
    }
    return std::nullopt;
}

std::optional<bool> optionalBool(const Json& object, std::string_view key) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto it = object.find(key);
    if (it == object.end() || !it->is_boolean()) {
        return std::nullopt;
    }
    return it->get<bool>();
}

} // namespace tepali
