/*
 * Drives the report sync against a real settings store in a temporary database and a reporter that
 * records what it is given. The reporter's answer can be switched between storing, refusing and
 * being offline. The number of recorded reports tells whether content was sent or skipped, while
 * the stored hash and the waiting flag tell how it was settled.
 */
#include "tepali_data/printing/printer_report_sync.h"

#include <gtest/gtest.h>

#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/printing/testing/recording_printer_reporter.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/temporary_database.h"

namespace tepali {
namespace {

using test::awaitTask;
using Answer = test::RecordingPrinterReporter::Answer;

// Only the name and the mode vary, so calls with equal arguments give reports with equal hashes
// and a change of either gives new content.
PrinterReport reportNamed(const QString& name, ReceiptPrintMode mode = ReceiptPrintMode::ask) {
    return PrinterReport::fromDevice(
        {PrinterConfig({.id = QStringLiteral("p1"), .name = name, .host = QStringLiteral("10.0.0.5")})}, mode,
        {});
}

// The members are declared in the order they need each other: the database comes from the folder,
// the settings from the database, and the sync from the settings and the reporter.
class PrinterReportSyncTest : public ::testing::Test {
protected:
    PrinterReportSyncTest()
        : database(folder.open())
        , settings(std::make_shared<DeviceSettingsStore>(database))
        , reporter(std::make_shared<test::RecordingPrinterReporter>())
        , sync(std::make_unique<PrinterReportSync>(reporter, settings)) {}

    // Closes the database while the folder it was opened from still exists, as members are
    // destroyed only after this body.
    ~PrinterReportSyncTest() override { awaitTask(database->close()); }

    std::optional<QString> storedHash() const {
        return awaitTask(settings->read(device_setting::printersReportHash));
    }

    TemporaryDatabase folder;
    std::shared_ptr<TepaliLocalDatabase> database;
    std::shared_ptr<DeviceSettingsStore> settings;
    std::shared_ptr<test::RecordingPrinterReporter> reporter;
    std::unique_ptr<PrinterReportSync> sync;
};

TEST_F(PrinterReportSyncTest, SameContentIsSentOnceEvenAfterARestart) {
    awaitTask(sync->submit(reportNamed(QStringLiteral("Caja"))));
    EXPECT_EQ(reporter->reports().size(), 1);
    EXPECT_EQ(storedHash(), reportNamed(QStringLiteral("Caja")).hash());
    EXPECT_FALSE(sync->isWaiting());

    awaitTask(sync->submit(reportNamed(QStringLiteral("Caja"))));
    // The new instance remembers nothing, so only the hash in the settings can stop a second send.
    sync = std::make_unique<PrinterReportSync>(reporter, settings);
    awaitTask(sync->submit(reportNamed(QStringLiteral("Caja"))));
    EXPECT_EQ(reporter->reports().size(), 1);

    // The name is the same but the mode is not, which changes the hash and takes the count from 1
    // to 2.
    awaitTask(sync->submit(reportNamed(QStringLiteral("Caja"), ReceiptPrintMode::never)));
    EXPECT_EQ(reporter->reports().size(), 2);
}

TEST_F(PrinterReportSyncTest, ARefusedReportIsNotOfferedAgain) {
    reporter->answerWith(Answer::refuse);
    awaitTask(sync->submit(reportNamed(QStringLiteral("Caja"))));
    EXPECT_FALSE(sync->isWaiting());
    // The refused hash in memory stops this one; the check below shows that a refusal leaves
    // nothing in the settings.
    awaitTask(sync->submit(reportNamed(QStringLiteral("Caja"))));
    EXPECT_EQ(reporter->reports().size(), 1);
    EXPECT_FALSE(storedHash().has_value());

    reporter->answerWith(Answer::store);
    awaitTask(sync->submit(reportNamed(QStringLiteral("Cocina"))));
    EXPECT_EQ(reporter->reports().size(), 2);
}

// Only the newest report counts: an older one's outcome must not settle a newer one.
TEST_F(PrinterReportSyncTest, OfflineSubmissionsWaitForTheRetry) {
    reporter->answerWith(Answer::offline);
    // Both are submitted before either is awaited. The failure of the first must not end the work,
    // so two attempts are recorded, the newer report last.
    auto first = sync->submit(reportNamed(QStringLiteral("Caja")));
    auto second = sync->submit(reportNamed(QStringLiteral("Cocina")));
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    // Stops the test here on a wrong count, because the next line reads the second element.
    ASSERT_EQ(reporter->reports().size(), 2);
    EXPECT_EQ(reporter->reports()[1], reportNamed(QStringLiteral("Cocina")));
    EXPECT_TRUE(sync->isWaiting());

    reporter->answerWith(Answer::store);
    // Adds a single attempt, for the newer report; the older one was replaced and is not sent
    // again.
    awaitTask(sync->retryPending());
    EXPECT_EQ(reporter->reports().size(), 3);
    EXPECT_EQ(storedHash(), reportNamed(QStringLiteral("Cocina")).hash());
    EXPECT_FALSE(sync->isWaiting());

    // Nothing is waiting any more, so the count stays at 3.
    awaitTask(sync->retryPending());
    EXPECT_EQ(reporter->reports().size(), 3);
}

TEST_F(PrinterReportSyncTest, ClosedSendsNothing) {
    sync->close();
    // Completes at once, without reaching the reporter.
    awaitTask(sync->submit(reportNamed(QStringLiteral("Caja"))));
    EXPECT_TRUE(reporter->reports().isEmpty());
}

} // namespace
} // namespace tepali
