/*
 * Runs the settings store against a real temporary database, waiting for each task before going
 * on. The tests write through the store and then look at the stored text or the table rows as well
 * as at the typed result, so the stored format is checked too.
 */
#include "tepali_data/device/device_settings_store.h"

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/temporary_database.h"

namespace tepali {
namespace {

using test::awaitTask;

// The members depend on their order: the file is created first, then opened, then given to the
// store. They are destroyed in reverse, so the store and the fixture's database handle go before
// the file.
class DeviceSettingsStoreTest : public ::testing::Test {
protected:
    TemporaryDatabase file;
    std::shared_ptr<TepaliLocalDatabase> database = file.open();
    DeviceSettingsStore store{database};

    // Reads the whole table without going through the store, so a duplicate or stray row would
    // show up.
    QList<DeviceSetting> rows() {
        return awaitTask(database->transaction(
            [this](Transaction& transaction) { return database->deviceSettings().select(transaction); }));
    }
};

TEST_F(DeviceSettingsStoreTest, NeverWrittenReadsAsNoValueAndTheLastWriteWins) {
    EXPECT_EQ(awaitTask(store.read(device_setting::printers)), std::nullopt);
    awaitTask(store.write(device_setting::printers, QStringLiteral("[1]")));
    awaitTask(store.write(device_setting::printers, QStringLiteral("[2]")));
    // Exactly one row proves that the second write replaced the first instead of adding to it.
    EXPECT_EQ(rows(),
              QList<DeviceSetting>({DeviceSetting(QStringLiteral("printers"), QStringLiteral("[2]"))}));
    EXPECT_EQ(awaitTask(store.read(device_setting::printers)), QStringLiteral("[2]"));
}

TEST_F(DeviceSettingsStoreTest, EmptyTextIsStoredAsARow) {
    awaitTask(store.write(device_setting::kitchenManualAddress, QString()));
    // No value would mean that the row is missing. Qt treats a null and an empty QString as equal,
    // so either one read back passes.
    EXPECT_EQ(awaitTask(store.read(device_setting::kitchenManualAddress)), QString());
    EXPECT_EQ(rows().size(), 1);
}

TEST_F(DeviceSettingsStoreTest, IdentityRoundTripsAndIsAbsentBeforeLinking) {
    EXPECT_EQ(awaitTask(store.identity()), std::nullopt);
    const DeviceIdentity identity(QStringLiteral("b1"), QStringLiteral("Doña Pepa"), QStringLiteral("d1"),
                                  QStringLiteral("pos"), QStringLiteral("Caja 1"), std::nullopt,
                                  std::nullopt);
    awaitTask(store.saveIdentity(identity));
    EXPECT_EQ(awaitTask(store.identity()), identity);
    EXPECT_EQ(
        awaitTask(store.read(device_setting::identity)),
        QStringLiteral(R"({"business_id":"b1","business_name":"Doña Pepa","device_id":"d1","app":"pos",)"
                       R"("device_name":"Caja 1","receipt_series":null,"order_letter":null})"));
}

// Goes through three stages of failure: text that is not JSON, JSON that is not an object, and an
// object that lacks required keys. In the last one "business_id" is present, so the error names
// the next key, "business_name".
TEST_F(DeviceSettingsStoreTest, StoredIdentityThatDoesNotReadFails) {
    awaitTask(store.write(device_setting::identity, QStringLiteral("{no es json")));
    EXPECT_THROW(awaitTask(store.identity()), FormatError);
    awaitTask(store.write(device_setting::identity, QStringLiteral("[1]")));
    EXPECT_THROW(awaitTask(store.identity()), JsonTypeError);
    awaitTask(store.write(device_setting::identity, QStringLiteral(R"({"business_id":"b1"})")));
    try {
        awaitTask(store.identity());
        FAIL() << "an incomplete identity was read";
    } catch (const FormatError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Falta «business_name» en la identidad del equipo"));
    }
}

// The time is built without a zone, so Qt takes it as local time. The expected 15:30 therefore
// needs the test to run in a zone five hours behind UTC.
TEST_F(DeviceSettingsStoreTest, LastSyncIsStoredInUtcAndAnUnreadableValueReadsAsNone) {
    // 10:30 in Lima is 15:30 UTC.
    const QDateTime limaMorning(QDate(2026, 5, 4), QTime(10, 30));
    awaitTask(store.saveLastSync(limaMorning));
    EXPECT_EQ(awaitTask(store.read(device_setting::lastSync)), QStringLiteral("2026-05-04T15:30:00.000Z"));
    // QDateTime compares moments, so the UTC time read back equals the local one that was saved.
    EXPECT_EQ(awaitTask(store.lastSync()), limaMorning);

    awaitTask(store.write(device_setting::lastSync, QStringLiteral("ayer")));
    EXPECT_EQ(awaitTask(store.lastSync()), std::nullopt);
}

} // namespace
} // namespace tepali
