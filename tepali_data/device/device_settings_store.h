#pragma once

#include <memory>
#include <optional>

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_data/device/device_identity.h"

namespace tepali {

class TepaliLocalDatabase;
class Transaction;

/// The names of this device's settings, with who writes each.
namespace device_setting {
/// The `DeviceIdentity` JSON, written when the device is linked.
inline const QString identity = QStringLiteral("identity");
/// UTC ISO-8601 time of the last configuration pull, full or partial.
inline const QString lastSync = QStringLiteral("last_sync");
/// UTC ISO-8601 time of the last full configuration download.
inline const QString lastFullSync = QStringLiteral("last_full_sync");
/// The receipt number of the last sale closed on this device.
inline const QString lastReceipt = QStringLiteral("last_receipt");
/// The backend's watermark of the last complete operations pull.
inline const QString opsWatermark = QStringLiteral("ops_watermark");
/// Resume state of an operations pull that stopped at its page limit; empty for none.
inline const QString opsPullResume = QStringLiteral("ops_pull_resume");
/// The worker who signed in last, for order alarms while nobody is signed in; empty for none.
inline const QString alertsLastWorker = QStringLiteral("alerts_last_worker");
/// The last kitchen display address that answered.
inline const QString kitchenLastEndpoint = QStringLiteral("kitchen_last_endpoint");
/// The kitchen display address typed in the settings; empty for none.
inline const QString kitchenManualAddress = QStringLiteral("kitchen_manual_address");
/// The PIN lockout JSON.
inline const QString pinLockout = QStringLiteral("pin_lockout");
/// JSON list of the electronic documents already printed here, at most 500.
inline const QString printedDocuments = QStringLiteral("printed_documents");
/// The quick-product tabs JSON.
inline const QString catalogTabs = QStringLiteral("catalog_tabs");
/// The selected quick-product tab; empty for none.
inline const QString catalogTabSelected = QStringLiteral("catalog_tab_selected");
/// The device's printers as a JSON list.
inline const QString printers = QStringLiteral("printers");
/// The code of the receipt print mode.
inline const QString receiptPrintMode = QStringLiteral("receipt_print_mode");
/// SHA-256 of the last printer report the backend accepted.
inline const QString printersReportHash = QStringLiteral("printers_report_hash");
/// The order counter JSON {"letter", "day", "last"}.
inline const QString orderCounter = QStringLiteral("order_counter");
} // namespace device_setting

/// Named text settings of this device in "device_settings": one row per name, a value never absent
/// (clearing writes the empty text). Several stores may work on the same table.
class DeviceSettingsStore {
public:
    explicit DeviceSettingsStore(std::shared_ptr<TepaliLocalDatabase> database);

    /// The value, or no value when the name has no row.
    QCoro::Task<std::optional<QString>> read(QString name) const;
    /// Inserts the row, or replaces its value.
    QCoro::Task<> write(QString name, QString value) const;

    /// The same inside a caller's transaction.
    std::optional<QString> readWithin(Transaction& transaction, const QString& name) const;
    void writeWithin(Transaction& transaction, const QString& name, const QString& value) const;

    /// The linked device's identity, or no value before linking. A stored value that is not a JSON
    /// object of an identity fails.
    QCoro::Task<std::optional<DeviceIdentity>> identity() const;
    QCoro::Task<> saveIdentity(DeviceIdentity identity) const;

    /// The time of the last configuration pull; no value when absent or not an ISO-8601 time.
    QCoro::Task<std::optional<QDateTime>> lastSync() const;
    /// Stores the time in UTC.
    QCoro::Task<> saveLastSync(QDateTime time) const;

private:
    std::shared_ptr<TepaliLocalDatabase> m_database;
};

} // namespace tepali
