/*
 * Builds printer lists in memory, passes them to PrinterReport::fromDevice and compares the
 * resulting fields, JSON and hashes with expected values. The tests cover the keys of each
 * connection kind, the choice of the kitchen printer, the cleaning of names, the limits on
 * printers and categories, and the exact text behind the hash. No test marks a printer for
 * receipts, so the receipt printer is the kitchen printer throughout.
 */
#include "tepali_core/printing/printer_report.h"

#include <gtest/gtest.h>

namespace tepali {
namespace {

// Overwrites the id in fields and uses it as the name too when none is given, which keeps the
// "Impresora" fallback out of tests that don't want it. The connection is left as passed, network
// by default.
PrinterConfig network(const QString& id, PrinterConfig::Fields fields = {}) {
    fields.id = id;
    if (fields.name.isEmpty()) {
        fields.name = id;
    }
    return PrinterConfig(fields);
}

QString jsonOf(const ReportedPrinter& printer) {
    return dumpJson(printer.toJson());
}

TEST(PrinterReport, EachKindWritesItsOwnKeys) {
    const auto report = PrinterReport::fromDevice(
        {network(QStringLiteral("p1"),
                 {.name = QStringLiteral("Caja"), .host = QStringLiteral("192.168.1.50"), .port = 9101}),
         PrinterConfig({.id = QStringLiteral("p2"),
                        .name = QStringLiteral("Cocina"),
                        .connection = PrinterConnection::windows,
                        .width = PaperWidth::mm58,
                        .windowsPrinter = QStringLiteral(" POS-58 ")}),
         PrinterConfig({.id = QStringLiteral("p3"),
                        .name = QStringLiteral("Barra"),
                        .connection = PrinterConnection::bluetooth,
                        .mac = QStringLiteral("AA:BB")}),
         PrinterConfig({.id = QStringLiteral("p4"),
                        .name = QStringLiteral("USB"),
                        .connection = PrinterConnection::windows})},
        ReceiptPrintMode::always, {});
    ASSERT_EQ(report.printers().size(), 4);
    // No printer takes kitchen orders, so the first one is the kitchen printer and, with no receipt
    // printer chosen, the receipt printer too.
    EXPECT_EQ(jsonOf(report.printers()[0]),
              QStringLiteral(
                  R"({"name":"Caja","kind":"network","host":"192.168.1.50","port":9101,"bluetooth":null,)"
                  R"("width_mm":80,"orders":true,"categories":null,"receipts":true,"default":true})"));
    // Host and port are null although the config still holds its default port 9100: fields of
    // another kind aren't reported. The blanks around " POS-58 " are gone, and the windows key
    // comes between bluetooth and width_mm.
    EXPECT_EQ(
        jsonOf(report.printers()[1]),
        QStringLiteral(
            R"({"name":"Cocina","kind":"windows","host":null,"port":null,"bluetooth":null,)"
            R"("windows":"POS-58","width_mm":58,"orders":false,"categories":null,"receipts":false,"default":false})"));
    EXPECT_EQ(jsonOf(report.printers()[2]),
              QStringLiteral(
                  R"({"name":"Barra","kind":"bluetooth","host":null,"port":null,"bluetooth":"AA:BB",)"
                  R"("width_mm":80,"orders":false,"categories":null,"receipts":false,"default":false})"));
    EXPECT_TRUE(jsonOf(report.printers()[3]).contains(QStringLiteral(R"("windows":null,)")));

    EXPECT_TRUE(report.fingerprint().startsWith(
        QStringLiteral(R"({"receipt_mode":"siempre","printers":[{"name":"Caja",)")));
    EXPECT_EQ(report.hash().size(), 64);
    // Built separately from the same content, so both hashes must agree; changing just the receipt
    // mode must change the hash.
    const PrinterReport sameContent(ReceiptPrintMode::always, report.printers());
    EXPECT_EQ(sameContent.hash(), report.hash());
    EXPECT_NE(PrinterReport(ReceiptPrintMode::ask, report.printers()).hash(), report.hash());
}

TEST(PrinterReport, HashIsTheSha256OfTheFingerprint) {
    const auto empty = PrinterReport::fromDevice({}, ReceiptPrintMode::ask, {});
    // The fingerprint is pinned to the letter because the digest below is taken over its bytes; a
    // change of key order or spacing breaks both.
    EXPECT_EQ(empty.fingerprint(), QStringLiteral(R"({"receipt_mode":"preguntar","printers":[]})"));
    EXPECT_EQ(empty.hash(),
              QStringLiteral("98cd8a36e2882def2c443282644eb123ed15d613ee22f8fb600a8b0477f55e4c"));
}

TEST(PrinterReport, NamesAreCleanedAndTheListCut) {
    // The first name is nothing but control characters and blanks, so it cleans to nothing and
    // gets the fallback. In the second, the outer blanks go and the line break becomes a blank;
    // "Cocina caliente " is 16 characters, which leaves 60 - 16 = 44 of the 70 x.
    QList<PrinterConfig> printers{
        network(QStringLiteral("p0"), {.name = QStringLiteral("\t\x01  \x7f")}),
        network(QStringLiteral("p1"),
                {.name = QStringLiteral("  Cocina\ncaliente ") + QString(70, QLatin1Char('x'))})};
    for (int i = 2; i < 25; ++i) {
        printers.append(network(QStringLiteral("p%1").arg(i)));
    }
    const auto report = PrinterReport::fromDevice(printers, ReceiptPrintMode::ask, {});
    EXPECT_EQ(report.printers().size(), 20);
    EXPECT_EQ(report.printers()[0].fields().name, QStringLiteral("Impresora"));
    EXPECT_EQ(report.printers()[1].fields().name,
              QStringLiteral("Cocina caliente ") + QString(44, QLatin1Char('x')));
}

TEST(PrinterReport, CategoryLabelsOfOrderPrinters) {
    QHash<QString, QString> names;
    QStringList many;
    for (int i = 0; i < 12; ++i) {
        const QString id = QStringLiteral("c%1").arg(i);
        // Letters run against the numbers: c0 is Cat L and c11 is Cat A. Labels left in id order
        // would therefore fail the checks below.
        names.insert(id, QStringLiteral("Cat %1").arg(QChar(QLatin1Char('A' + 11 - i))));
        many.append(id);
    }
    const auto order = [](const QString& id, std::optional<QStringList> categories) {
        return PrinterConfig({.id = id, .name = id, .isDefault = true, .categories = std::move(categories)});
    };
    // With a single order printer its filter isn't reported, although c1 has a name.
    const auto single = PrinterReport::fromDevice(
        {order(QStringLiteral("a"), QStringList{QStringLiteral("c1")})}, ReceiptPrintMode::ask, names);
    EXPECT_FALSE(single.printers()[0].fields().categories.has_value());

    // Printer a has more categories than are listed, b has just an id the names lack, c needs its
    // labels reordered, d has a filter but isn't marked for orders, and e takes orders without a
    // filter.
    const auto report = PrinterReport::fromDevice(
        {order(QStringLiteral("a"), many), order(QStringLiteral("b"), QStringList{QStringLiteral("gone")}),
         order(QStringLiteral("c"), QStringList{QStringLiteral("c0"), QStringLiteral("c11")}),
         PrinterConfig({.id = QStringLiteral("d"),
                        .name = QStringLiteral("d"),
                        .categories = QStringList{QStringLiteral("c0")}}),
         order(QStringLiteral("e"), std::nullopt)},
        ReceiptPrintMode::ask, names);
    EXPECT_EQ(report.printers()[0].fields().categories,
              (QStringList{QStringLiteral("Cat A"), QStringLiteral("Cat B"), QStringLiteral("Cat C"),
                           QStringLiteral("Cat D"), QStringLiteral("Cat E"), QStringLiteral("Cat F"),
                           QStringLiteral("Cat G"), QStringLiteral("y 5 más")}));
    EXPECT_EQ(report.printers()[1].fields().categories,
              QStringList{QStringLiteral("categorías que ya no están en la carta")});
    EXPECT_EQ(report.printers()[2].fields().categories,
              (QStringList{QStringLiteral("Cat A"), QStringLiteral("Cat L")}));
    EXPECT_FALSE(report.printers()[3].fields().orders);
    EXPECT_FALSE(report.printers()[3].fields().categories.has_value());
    // The kitchen printer is the first order printer without a filter.
    EXPECT_FALSE(report.printers()[0].fields().isDefault);
    // Printer e comes last but is the only order printer without a filter, so it wins over a, and
    // receipts follow it.
    EXPECT_TRUE(report.printers()[4].fields().isDefault);
    EXPECT_TRUE(report.printers()[4].fields().receipts);
}

} // namespace
} // namespace tepali
