#pragma once

#include <QString>

#include "tepali_data/database/companion.h"
#include "tepali_data/database/row_value.h"
#include "tepali_data/database/table.h"

namespace tepali {

/// One row of "device_settings": a named text setting of this device.
class DeviceSetting : public RowValue<DeviceSetting> {
public:
    DeviceSetting(QString name, QString value);
    static DeviceSetting fromRow(const SqlRow& row);

    const QString& name() const { return m_name; }
    const QString& value() const { return m_value; }

    bool operator==(const DeviceSetting&) const = default;
    /// The fields in order, for the text and JSON forms.
    RowDescription describe() const;

private:
    QString m_name;
    QString m_value;
};

class DeviceSettingsCompanion : public Companion<DeviceSettingsCompanion> {
public:
    static DeviceSettingsCompanion insert(const QString& name, const QString& value);
};

class DeviceSettingsTable : public Table<DeviceSetting, DeviceSettingsCompanion> {
public:
    DeviceSettingsTable();
};

} // namespace tepali
