/*
 * Maps "device_settings" between SQL rows, typed values and value sets. The table's schema,
 * fromRow and insert each spell the column names themselves, so a renamed column must change in
 * all three.
 */
#include "tepali_data/database/device_settings_table.h"

#include <utility>

namespace tepali {

DeviceSetting::DeviceSetting(QString name, QString value)
    : m_name(std::move(name))
    , m_value(std::move(value)) {}

DeviceSetting DeviceSetting::fromRow(const SqlRow& row) {
    return DeviceSetting(row.text(QStringLiteral("name")), row.text(QStringLiteral("value")));
}

RowDescription DeviceSetting::describe() const {
    RowDescription description(QStringLiteral("DeviceSetting"));
    description.field("name", m_name).field("value", m_value);
    return description;
}

// Each call returns a copy with one more column, so the calls have to be chained.
DeviceSettingsCompanion DeviceSettingsCompanion::insert(const QString& name, const QString& value) {
    return DeviceSettingsCompanion().with(QStringLiteral("name"), name).with(QStringLiteral("value"), value);
}

// Both columns take the flag false, matching fromRow, which reads neither as optional.
DeviceSettingsTable::DeviceSettingsTable()
    : Table(TableSchema(QStringLiteral("device_settings"),
                        {{QStringLiteral("name"), ColumnType::text, false},
                         {QStringLiteral("value"), ColumnType::text, false}},
                        {QStringLiteral("name")})) {}

} // namespace tepali
