/*
 * Checks how a stored printer's JSON becomes a PrinterConfig and back, and what the finished
 * object answers about itself. Two helpers merge a few keys into a minimal valid entry, so a case
 * can show just the keys it is about; the refusal tests pass whole objects instead. Bad input is
 * of two kinds: flags, codes and widths fall back to a default, while names, port and the
 * connection texts raise JsonTypeError.
 */
#include "tepali_core/printing/printer_config.h"

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "tepali_core/testing/expect_refused.h"

namespace tepali {
namespace {

// Starts from the two fields a stored printer can't do without. Keys in extra win over them, since
// update replaces existing keys, and a refused value lets the exception out of the helper.
PrinterConfig printerRead(Json extra) {
    Json json = {{"id", "p1"}, {"name", "Caja"}};
    json.update(extra);
    return PrinterConfig::fromJson(json);
}

// Takes extra by value because it writes kind into it; a kind already in extra is overwritten.
PrinterConfig configuredPrinter(PrinterConnection connection, Json extra = Json::object()) {
    extra["kind"] = codeOf(connection);
    return printerRead(extra);
}

TEST(PrinterConfigTest, BareEntryReadsWithDefaultsAndWritesBackInOrder) {
    const PrinterConfig config = printerRead(Json::object());
    EXPECT_EQ(config.connection(), PrinterConnection::network);
    EXPECT_EQ(config.host(), "");
    EXPECT_EQ(config.port(), 9100);
    EXPECT_EQ(config.width(), PaperWidth::mm80);
    EXPECT_EQ(config.codePage(), PrinterCodePage::cp850);
    EXPECT_TRUE(config.cut());
    EXPECT_FALSE(config.isDefault());
    EXPECT_FALSE(config.forReceipts());
    EXPECT_FALSE(config.cashDrawer());
    EXPECT_EQ(config.categories(), std::nullopt);
    // The whole text is compared, so key order counts as well as the values. An absent mac is
    // written as null, while an absent windows_printer is left out altogether.
    EXPECT_EQ(
        config.toJson().dump(),
        R"({"id":"p1","name":"Caja","kind":"network","host":"","port":9100,"mac":null,"device_name":null,)"
        R"("width_mm":80,"code_page":"cp850","cut":true,"default":false,"receipts":false,"categories":null,)"
        R"("cash_drawer":false})");

    // Numbers needn't be stored as integers: 9101.7 loses its fraction and becomes port 9101, and
    // 58.0 still selects the 58 mm paper. The repeated b checks sorting and the removal of
    // repeats, leaving a and b.
    const PrinterConfig full = printerRead({
        {"kind", "windows"},
        {"port", 9101.7},
        {"width_mm", 58.0},
        {"code_page", "ascii"},
        {"cut", false},
        {"default", true},
        {"receipts", true},
        {"cash_drawer", true},
        {"categories", {"b", "a", "b"}},
        {"windows_printer", "EPSON"},
    });
    EXPECT_EQ(
        full.toJson().dump(),
        R"({"id":"p1","name":"Caja","kind":"windows","host":"","port":9101,"mac":null,"device_name":null,)"
        R"("width_mm":58,"code_page":"ascii","cut":false,"default":true,"receipts":true,"categories":["a","b"],)"
        R"("cash_drawer":true,"windows_printer":"EPSON"})");
    EXPECT_EQ(PrinterConfig::fromJson(full.toJson()), full);
}

TEST(PrinterConfigTest, LenientFlagsAndCodes) {
    EXPECT_EQ(printerRead({{"width_mm", 57}}).width(), PaperWidth::mm80);
    EXPECT_EQ(printerRead({{"width_mm", "58"}}).width(), PaperWidth::mm80);
    EXPECT_EQ(printerRead({{"kind", "usb"}}).connection(), PrinterConnection::network);
    EXPECT_EQ(printerRead({{"code_page", "ASCII"}}).codePage(), PrinterCodePage::cp850);
    // Flags accept just JSON booleans. The text "false" leaves cut at its default of true, and the
    // number 1 leaves default at false.
    EXPECT_TRUE(printerRead({{"cut", "false"}}).cut());
    EXPECT_FALSE(printerRead({{"default", 1}}).isDefault());
    EXPECT_EQ(printerRead({{"categories", Json::array()}}).categories(), std::nullopt);
    EXPECT_EQ(printerRead({{"categories", "a"}}).categories(), std::nullopt);
    EXPECT_EQ(printerRead({{"categories", {3, "x"}}}).categories(), QStringList({"3", "x"}));
    EXPECT_EQ(toString(PrinterConnection::bluetooth), "PrinterConnection.bluetooth");
}

TEST(PrinterConfigTest, RefusesMissingNamesAndMistypedValues) {
    const Json broken[] = {
        {{"name", "Caja"}},
        {{"id", "p1"}},
        {{"id", 1}, {"name", "Caja"}},
        {{"id", "p1"}, {"name", "Caja"}, {"port", "9100"}},
        {{"id", "p1"}, {"name", "Caja"}, {"host", 1}},
        {{"id", "p1"}, {"name", "Caja"}, {"mac", false}},
        {{"id", "p1"}, {"name", "Caja"}, {"windows_printer", Json::array()}},
    };
    for (const Json& json : broken) {
        EXPECT_THROW(PrinterConfig::fromJson(json), JsonTypeError) << json.dump();
    }
}

// A port that does not fit an int was converted unchecked (undefined for a fractional one); it is
// refused like a port that is not a number.
TEST(PrinterConfigTest, RefusesAPortBeyondAnInt) {
    // The values lie on both sides of the int range: 2147483648 and -2147483649 miss it by one,
    // 4294967296 would wrap to 0 in 32 bits, and 9.1e22 doesn't even fit 64 bits.
    for (const Json& port :
         {Json(1e10), Json(-3e9), Json(4294967296), Json(9.1e22), Json(2147483648), Json(-2147483649.0)}) {
        expectRefused<JsonTypeError>(
            [&] {
                PrinterConfig::fromJson({{"id", "p1"}, {"name", "Caja"}, {"port", port}});
            },
            "«port» no es un número en una impresora guardada");
    }
    EXPECT_EQ(PrinterConfig::fromJson({{"id", "p1"}, {"name", "Caja"}, {"port", 65535.0}}).port(), 65535);
}

TEST(PrinterConfigTest, AddressAndCompleteness) {
    struct Case {
        PrinterConfig config;
        const char* address;
        bool complete;
    };
    // The default port 9100 is left out of the address, as the second case shows. A host of two
    // blanks is shown as it stands but doesn't count as filled in, and a Bluetooth name goes
    // before the device address.
    const Case cases[] = {
        {configuredPrinter(PrinterConnection::network, {{"host", "192.168.1.50"}, {"port", 9101}}),
         "192.168.1.50:9101", true},
        {configuredPrinter(PrinterConnection::network, {{"host", "192.168.1.50"}}), "192.168.1.50", true},
        {configuredPrinter(PrinterConnection::network, {{"host", "  "}}), "  ", false},
        {configuredPrinter(PrinterConnection::bluetooth, {{"mac", "AA:BB"}, {"device_name", "PT-210"}}),
         "Bluetooth · PT-210", true},
        {configuredPrinter(PrinterConnection::bluetooth, {{"mac", "AA:BB"}}), "Bluetooth · AA:BB", true},
        {configuredPrinter(PrinterConnection::bluetooth), "Bluetooth · sin elegir", false},
        {configuredPrinter(PrinterConnection::windows, {{"windows_printer", " EPSON TM "}}),
         "USB de Windows · EPSON TM", true},
        {configuredPrinter(PrinterConnection::windows, {{"windows_printer", "  "}}),
         "USB de Windows · sin elegir", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.config.address(), QString::fromUtf8(c.address));
        EXPECT_EQ(c.config.isComplete(), c.complete) << c.address;
    }
}

TEST(PrinterConfigTest, CopiesChangeOnlyWhatTheyName) {
    const PrinterConfig config = printerRead({{"categories", {"a"}}});
    const PrinterConfig drawer = config.copyWith(true);
    EXPECT_TRUE(drawer.cashDrawer());
    EXPECT_EQ(drawer.categories(), config.categories());
    EXPECT_TRUE(config.copyWith(std::nullopt, std::nullopt, true).isDefault());
    EXPECT_EQ(config.withOrderCategories(QStringList()).categories(), std::nullopt);
    EXPECT_EQ(config.withOrderCategories(std::nullopt).categories(), std::nullopt);
    // The list is changed after the copy is made, which checks that the printer holds its own
    // categories and doesn't follow the caller's list.
    QStringList ids{"x"};
    const PrinterConfig onlyX = config.withOrderCategories(ids);
    ids.append("y");
    EXPECT_EQ(onlyX.categories(), QStringList{"x"});
    EXPECT_TRUE(onlyX.takesCategory("x"));
}

TEST(ReceiptPrintModeTest, UnknownCodesAsk) {
    // Codes are matched exactly and in Spanish, so neither "NUNCA" nor the enum name "always" is
    // recognised; both fall back to asking.
    EXPECT_EQ(receiptPrintModeFromCode(QStringLiteral("nunca")), ReceiptPrintMode::never);
    EXPECT_EQ(receiptPrintModeFromCode(QStringLiteral("siempre")), ReceiptPrintMode::always);
    EXPECT_EQ(receiptPrintModeFromCode(QStringLiteral("NUNCA")), ReceiptPrintMode::ask);
    EXPECT_EQ(receiptPrintModeFromCode(QStringLiteral("always")), ReceiptPrintMode::ask);
    EXPECT_EQ(receiptPrintModeFromCode(std::nullopt), ReceiptPrintMode::ask);
    EXPECT_EQ(labelOf(ReceiptPrintMode::ask), "Preguntar");
}

} // namespace
} // namespace tepali
