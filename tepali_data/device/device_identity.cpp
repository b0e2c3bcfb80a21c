/*
 * Turns a device's identity into its JSON form and back. Reading goes through a field reader set
 * up with one error record, so the required keys fail with the same wording and the values are
 * moved into the object only once all of them have been read.
 */
#include "tepali_data/device/device_identity.h"

#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/json_fields.h"

namespace tepali {
namespace {

// In the messages %1 is the key and %2 is the name given first, so a missing "app" reads "Falta
// «app» en la identidad del equipo".
constexpr JsonRecord kIdentity{"la identidad del equipo", JsonErrorKind::format, "Falta «%1» en %2",
                               JsonErrorKind::type, "«%1» de %2 no es un texto"};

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
    // Tested before the keys, so that a list such as [1] fails as a type error and not as a
    // missing key.
    if (!json.is_object()) {
        throw JsonTypeError(QStringLiteral("La identidad del equipo no es un objeto JSON"));
    }
    const JsonFields identity(json, kIdentity);
    // The required keys are read in separate statements because C++ does not fix the order in
    // which call arguments are evaluated. With "business_id" and "app" both missing, the error
    // therefore names "business_id".
    QString businessId = identity.nonEmptyText("business_id");
    QString businessName = identity.nonEmptyText("business_name");
    QString deviceId = identity.nonEmptyText("device_id");
    QString app = identity.nonEmptyText("app");
    QString deviceName = identity.nonEmptyText("device_name");
    return DeviceIdentity(std::move(businessId), std::move(businessName), std::move(deviceId), std::move(app),
                          std::move(deviceName), identity.optionalText("receipt_series"),
                          identity.optionalText("order_letter"));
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
