/*
 * Keeps the device's settings as named texts in the local database, with typed access to the
 * identity and the last sync time on top. The typed methods convert to or from text and go through
 * `read` and `write`, which open a transaction of their own around `readWithin` and `writeWithin`.
 * A caller already inside a transaction uses those two directly, so its setting changes belong to
 * the same transaction.
 */
#include "tepali_data/device/device_settings_store.h"

#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/json.h"
#include "tepali_core/base/time_text.h"
#include "tepali_data/database/tepali_local_database.h"

namespace tepali {

DeviceSettingsStore::DeviceSettingsStore(std::shared_ptr<TepaliLocalDatabase> database)
    : m_database(std::move(database)) {}

QCoro::Task<std::optional<QString>> DeviceSettingsStore::read(QString name) const {
    // The body holds its own copy of the name but only a pointer to the store, which must stay
    // alive until the transaction has run.
    auto body = [this, name](Transaction& transaction) { return readWithin(transaction, name); };
    co_return co_await m_database->transaction(std::move(body));
}

QCoro::Task<> DeviceSettingsStore::write(QString name, QString value) const {
    auto body = [this, name, value](Transaction& transaction) { writeWithin(transaction, name, value); };
    co_await m_database->transaction(std::move(body));
}

std::optional<QString> DeviceSettingsStore::readWithin(Transaction& transaction, const QString& name) const {
    const auto row =
        m_database->deviceSettings().selectFirst(transaction, QStringLiteral("WHERE name = ?"), {name});
    if (!row) {
        return std::nullopt;
    }
    // A row with an empty text still answers a value; only a missing row answers none.
    return row->value();
}

void DeviceSettingsStore::writeWithin(Transaction& transaction, const QString& name,
                                      const QString& value) const {
    m_database->deviceSettings().upsert(transaction, DeviceSettingsCompanion::insert(name, value));
}

QCoro::Task<std::optional<DeviceIdentity>> DeviceSettingsStore::identity() const {
    const std::optional<QString> stored = co_await read(device_setting::identity);
    if (!stored) {
        co_return std::nullopt;
    }
    // Text that is not JSON fails here with a format error. Valid JSON of another shape, such as
    // [1], gets as far as `fromJson` and fails there.
    const std::optional<Json> json = parseJson(*stored);
    if (!json) {
        throw FormatError(QStringLiteral("La identidad del equipo guardada no es JSON válido"), *stored);
    }
    co_return DeviceIdentity::fromJson(*json);
}

QCoro::Task<> DeviceSettingsStore::saveIdentity(DeviceIdentity identity) const {
    const QString text = dumpJson(identity.toJson());
    co_await write(device_setting::identity, text);
}

QCoro::Task<std::optional<QDateTime>> DeviceSettingsStore::lastSync() const {
    const std::optional<QString> stored = co_await read(device_setting::lastSync);
    if (!stored) {
        co_return std::nullopt;
    }
    // Text such as "ayer" gives no value, so callers see an unreadable time just like one that was
    // never saved.
    co_return parseIsoTime(*stored);
}

QCoro::Task<> DeviceSettingsStore::saveLastSync(QDateTime time) const {
    const QString text = isoUtcText(time);
    co_await write(device_setting::lastSync, text);
}

} // namespace tepali
