#pragma once

#include <optional>

#include <QString>

#include "tepali_core/base/json.h"

namespace tepali {

/// Who this device is once linked to a business. Its absence tells start-up that the device still
/// has to be linked.
class DeviceIdentity {
public:
    DeviceIdentity(QString businessId, QString businessName, QString deviceId, QString app,
                   QString deviceName, std::optional<QString> receiptSeries,
                   std::optional<QString> orderLetter);

    /// Reads the stored or received form. A required key that is missing, not a text or empty fails
    /// with "Falta «key» en la identidad del equipo", checked in the order of the JSON form; an
    /// optional key that is neither a text nor null fails with a type error.
    static DeviceIdentity fromJson(const Json& json);
    /// The seven keys in order; an absent optional field is written as null.
    Json toJson() const;

    const QString& businessId() const { return m_businessId; }
    const QString& businessName() const { return m_businessName; }
    const QString& deviceId() const { return m_deviceId; }
    /// The kind of app the device was linked as ("pos").
    const QString& app() const { return m_app; }
    const QString& deviceName() const { return m_deviceName; }
    const std::optional<QString>& receiptSeries() const { return m_receiptSeries; }
    const std::optional<QString>& orderLetter() const { return m_orderLetter; }

    bool operator==(const DeviceIdentity&) const = default;

private:
    QString m_businessId;
    QString m_businessName;
    QString m_deviceId;
    QString m_app;
    QString m_deviceName;
    std::optional<QString> m_receiptSeries;
    std::optional<QString> m_orderLetter;
};

} // namespace tepali
