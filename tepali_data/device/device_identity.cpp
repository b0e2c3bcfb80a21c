#include "tepali_data/device/device_identity.h"

#include <utility>

#include "tepali_core/base/errors.h"

namespace tepali {
namespace {

QString requiredText(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string() || found->get<std::string>().empty()) {
        throw FormatError(QStringLiteral("Falta «%1» en la identidad del equipo").arg(QLatin1String(key)));
    }
    return found->get<QString>();
}

std::optional<QString> optionalText(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) {
        return std::nullopt;
    }
    if (!found->is_string()) {
        throw JsonTypeError(
            QStringLiteral("«%1» de la identidad del equipo no es un texto").arg(QLatin1String(key)));
    }
    return found->get<QString>();
}

Json textOrNull(const std::optional<QString>& text) {
    return text ? Json(*text) : Json(nullptr);
}

} // namespace

DeviceIdentity::DeviceIdentity(QString businessId, QString businessName, QString deviceId, QString app,
                               QString deviceName, std::optional<QString> receiptSeries,
                               std::optional<QString> orderLetter)
    : m_businessId(std::move(businessId))
    , m_businessName(std::move(businessName))
    , m_deviceId(std::move(deviceId))
    , m_app(std::move(app))
    , m_deviceName(std::move(deviceName))
    , m_receiptSeries(std::move(receiptSeries))
    , m_orderLetter(std::move(orderLetter)) {}

DeviceIdentity DeviceIdentity::fromJson(const Json& json) {
    if (!json.is_object()) {
        throw JsonTypeError(QStringLiteral("La identidad del equipo no es un objeto JSON"));
    }
    QString businessId = requiredText(json, "business_id");
    QString businessName = requiredText(json, "business_name");
    QString deviceId = requiredText(json, "device_id");
    QString app = requiredText(json, "app");
    QString deviceName = requiredText(json, "device_name");
    return DeviceIdentity(std::move(businessId), std::move(businessName), std::move(deviceId), std::move(app),
                          std::move(deviceName), optionalText(json, "receipt_series"),
                          optionalText(json, "order_letter"));
}

Json DeviceIdentity::toJson() const {
    return Json{
        {"business_id", m_businessId},
        {"business_name", m_businessName},
        {"device_id", m_deviceId},
        {"app", m_app},
        {"device_name", m_deviceName},
        {"receipt_series", textOrNull(m_receiptSeries)},
        {"order_letter", textOrNull(m_orderLetter)},
    };
}

} // namespace tepali
