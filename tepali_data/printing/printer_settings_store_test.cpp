/*
 * Checks the stored printers and the receipt mode through a real temporary database. The tests
 * also write and read the raw setting texts next to the store, which lets them plant damaged data
 * and see the exact text that was saved.
 */
#include "tepali_data/printing/printer_settings_store.h"

#include <gtest/gtest.h>

#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/temporary_database.h"
#include "testing/captured_warnings.h"

namespace tepali {
namespace {

using test::awaitTask;

// The settings and the store use the same database, so a text written through one is read through
// the other.
class PrinterSettingsStoreTest : public ::testing::Test {
protected:
    TemporaryDatabase file;
    DeviceSettingsStore settings{file.open()};
    PrinterSettingsStore store{settings};

    // Plants the text, loads it and returns the ids that survived, also checking that loading left
    // the text as it was.
    QStringList loadedIds(const QString& stored) {
        awaitTask(settings.write(device_setting::printers, stored));
        QStringList ids;
        for (const PrinterConfig& printer : awaitTask(store.load())) {
            ids.append(printer.id());
        }
        EXPECT_EQ(awaitTask(settings.read(device_setting::printers)), stored)
            << "load rewrote the stored text";
        return ids;
    }
};

TEST_F(PrinterSettingsStoreTest, SavedPrintersLoadBackInOrder) {
    EXPECT_TRUE(awaitTask(store.load()).isEmpty());
    PrinterConfig::Fields kitchen;
    kitchen.id = "p2";
    kitchen.name = "Cocina";
    kitchen.host = "192.168.1.60";
    kitchen.isDefault = true;
    kitchen.categories = QStringList{"drinks"};
    PrinterConfig::Fields till;
    till.id = "p1";
    till.name = "Caja";
    till.connection = PrinterConnection::windows;
    till.windowsPrinter = "EPSON";
    // The list starts with p2, so a store that sorted by id would fail here.
    const QList<PrinterConfig> printers{PrinterConfig(kitchen), PrinterConfig(till)};
    awaitTask(store.save(printers));
    EXPECT_EQ(awaitTask(store.load()), printers);
    // The first 30 characters are enough to show an array whose entries begin with the id and the
    // name.
    EXPECT_EQ(awaitTask(settings.read(device_setting::printers))->left(30),
              R"([{"id":"p2","name":"Cocina","k)");
}

TEST_F(PrinterSettingsStoreTest, DamagedEntriesAreSkippedAlone) {
    const test::CapturedWarnings warnings;
    EXPECT_EQ(loadedIds(R"([1, {"id":"p1","name":"Caja"}])"), QStringList{"p1"});
    EXPECT_EQ(
        loadedIds(R"([{"id":"p1","name":"Caja","port":"9100"}, {"id":"p2","name":"Cocina"}, {"name":"x"}])"),
        QStringList{"p2"});
    // The three warnings come from the number 1, the port given as text and the entry without an
    // id. The texts below, which are no list at all, are loaded after this count.
    EXPECT_EQ(warnings.in(QStringLiteral("tepali.printing")).size(), 3);
    EXPECT_EQ(loadedIds(R"({"id":"p1","name":"Caja"})"), QStringList());
    EXPECT_EQ(loadedIds("no es json"), QStringList());
    EXPECT_EQ(loadedIds(""), QStringList());
}

TEST_F(PrinterSettingsStoreTest, ReceiptModeRoundTripsAndUnknownCodesAsk) {
    EXPECT_EQ(awaitTask(store.loadReceiptMode()), ReceiptPrintMode::ask);
    awaitTask(store.saveReceiptMode(ReceiptPrintMode::never));
    EXPECT_EQ(awaitTask(settings.read(device_setting::receiptPrintMode)), "nunca");
    EXPECT_EQ(awaitTask(store.loadReceiptMode()), ReceiptPrintMode::never);
    // Codes are matched by exact case, so "NUNCA" is unknown although "nunca" means never.
    awaitTask(settings.write(device_setting::receiptPrintMode, "NUNCA"));
    EXPECT_EQ(awaitTask(store.loadReceiptMode()), ReceiptPrintMode::ask);
}

} // namespace
} // namespace tepali
