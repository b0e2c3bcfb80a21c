/*
 * Checks the cash report paper for a closed and an open shift, on both paper widths. One fully
 * filled shift is the base; each test copies it, changes the fields it cares about, builds the
 * paper and looks at the result. Stored golden layouts guard the whole page, while the smaller
 * tests search the text layout or the block list for the rows that must appear or stay away.
 * Amounts are in hundredths, so Money(10000) stands for 100.00.
 */
#include "tepali_core/printing/papers/cash_report_printout.h"

#include <gtest/gtest.h>

#include "tepali_core/printing/testing/paper_check.h"

namespace tepali {
namespace {

const QDateTime cashOpenedAt(QDate(2026, 3, 7), QTime(8, 0));
const QDateTime closedAt(QDate(2026, 3, 7), QTime(22, 30));

PrinterConfig cashPrinter(PaperWidth width) {
    return test::receiptPrinter(width);
}

// A closed shift that fills each section of the report. One movement and one earlier refund have
// no time, so rows with and without a clock both get printed. Changing a value here changes the
// golden papers too.
CashReport::Fields shift() {
    return {.id = "s1",
            .isOpen = false,
            .openedByName = "Rosa Huamán",
            .openedAt = cashOpenedAt,
            .closedByName = QStringLiteral("Luis Torres"),
            .closedAt = closedAt,
            .openingCash = Money(10000),
            .cashSales = Money(125050),
            .salesLines = {{"Yape", Money(48000)}, {"Tarjeta", Money(23550)}},
            .cashRefunds = Money(1500),
            .refundLines = {{"Tarjeta", Money(3000)}},
            .movements = {{CashMovementKind::cashIn, Money(2000), "Sencillo", "Rosa Huamán",
                           cashOpenedAt.addSecs(900)},
                          {CashMovementKind::cashOut, Money(3500), "Compra de hielo", "Luis Torres",
                           std::nullopt}},
            .countedCash = Money(131550),
            .receipts = 42,
            .voidedReceipts = 2,
            .hasLateSales = true,
            .closingSignature = CashSignature({{20, 150, 120, 40, 200, 160, 320, 30, 420, 170, 560, 60}}),
            .previousRefunds = {
                {"B01-000100", "Efectivo", Money(500), true, cashOpenedAt.addSecs(5400)},
                {"Recibo", "Tarjeta", Money(1000), false, std::nullopt},
            }};
}

// The print time is two minutes after closing, 22:32, so it can be told apart from the closing
// time on the paper.
EscPosBuilder paperOf(const CashReport::Fields& fields, PaperWidth width = PaperWidth::mm58) {
    return CashReportPrintout::build("Caja 1", closedAt.addSecs(120), "Luis Torres", cashPrinter(width),
                                     CashReport(fields));
}

// The closing name, time and signature stay set on purpose: a paper without them then proves that
// isOpen hides them, not that the data was missing.
CashReport::Fields openShift() {
    CashReport::Fields fields = shift();
    fields.isOpen = true;
    fields.countedCash.reset();
    fields.hasLateSales = false;
    return fields;
}

TEST(CashReportPrintoutTest, GoldenPapers) {
    for (const PaperWidth width : {PaperWidth::mm58, PaperWidth::mm80}) {
        const QString mm = QString::number(widthMm(width));
        const EscPosBuilder closed = paperOf(shift(), width);
        // The name ends in the paper width, so each width is compared with its own stored layout.
        test::expectGolden(QStringLiteral("cash_close_") + mm, closed.layout());
        EXPECT_EQ(test::paperProblem(closed, true), "");
        const EscPosBuilder open = paperOf(openShift(), width);
        test::expectGolden(QStringLiteral("cash_report_") + mm, open.layout());
        EXPECT_EQ(test::paperProblem(open, true), "");
    }
}

TEST(CashReportPrintoutTest, OpenReportPrintsNoCloseNorSignature) {
    const EscPosBuilder paper = paperOf(openShift());
    EXPECT_TRUE(paper.layout().contains("Caja abierta: reporte parcial"));
    EXPECT_FALSE(paper.layout().contains("Cerró"));
    EXPECT_FALSE(paper.layout().contains("[firma]"));
    EXPECT_TRUE(paper.layout().contains("Entrega: Rosa Huamán"));
    // The layout search above only finds the signature's alternative text; checking the blocks
    // also rules out an image printed under another text.
    for (const PaperBlock& block : paper.blocks()) {
        EXPECT_TRUE(std::holds_alternative<PaperTextBlock>(block));
    }
}

TEST(CashReportPrintoutTest, SignatureIsRasterisedAtThreeQuartersOfTheLine) {
    for (const auto& [width, dots] : {std::pair{PaperWidth::mm58, 288}, std::pair{PaperWidth::mm80, 384}}) {
        // The builder is a temporary that ends with this statement, so the blocks are kept in a
        // local list for the iterator below to point into.
        const QList<PaperBlock> blocks = paperOf(shift(), width).blocks();
        const auto image = std::find_if(blocks.begin(), blocks.end(), [](const PaperBlock& block) {
            return std::holds_alternative<PaperImageBlock>(block);
        });
        // Must stop the test here, because the lines below dereference the iterator.
        ASSERT_NE(image, blocks.end());
        const BitImage expected = shift().closingSignature->toBitmap(dots);
        EXPECT_EQ(std::get<PaperImageBlock>(*image).altText(), "[firma]");
        EXPECT_EQ(std::get<PaperImageBlock>(*image).width(), expected.width());
        EXPECT_EQ(std::get<PaperImageBlock>(*image).bits(), expected.bits());
    }
}

TEST(CashReportPrintoutTest, CountsAndRefundsSections) {
    CashReport::Fields fields = shift();
    // With nothing counted there is no difference to show, yet the late sales notice stays, as it
    // hangs on its own flag.
    fields.countedCash.reset();
    fields.closingSignature.reset();
    QString layout = paperOf(fields).layout();
    EXPECT_FALSE(layout.contains("Contado"));
    EXPECT_FALSE(layout.contains("DIFERENCIA"));
    EXPECT_TRUE(layout.contains("Llegaron ventas cobradas"));
    // Without a stored signature the paper leaves room to sign by hand: blank rows, then 24
    // underscores centred in 32 columns, which gives (32 - 24) / 2 = 4 leading spaces.
    EXPECT_TRUE(layout.contains(QString(3, u'\n') + QString(4, u' ') + QString(24, u'_') + "\n"));

    // Counting exactly what the report expects makes the difference zero, which prints as a word.
    // The row fills 32 columns: 10 + 16 + 6.
    fields.countedCash = CashReport(fields).expectedCash();
    EXPECT_TRUE(paperOf(fields).layout().contains("DIFERENCIA" + QString(16, u' ') + "Cuadra"));

    // Leaves a card refund as the only one, so the cash refund row must go while the net row
    // stays.
    fields.cashRefunds = Money::zero;
    fields.refundLines = {{"Tarjeta", Money(3000)}};
    fields.previousRefunds = {};
    fields.salesLines = {{"Yape", Money(-500)}};
    layout = paperOf(fields, PaperWidth::mm80).layout();
    EXPECT_FALSE(layout.contains("Devuelto en efectivo"));
    EXPECT_TRUE(layout.contains("Devuelto por Tarjeta"));
    EXPECT_TRUE(layout.contains("NETO"));
    EXPECT_TRUE(layout.contains(QString(40, u'_')));
    // On 80 mm paper the row fills 48 columns: 4 + 40 + 4.
    EXPECT_TRUE(layout.contains("Yape" + QString(40, u' ') + "5.00\n"));

    // Now neither cash nor other refunds remain, so the net row has no reason to print.
    fields.refundLines = {};
    layout = paperOf(fields).layout();
    EXPECT_FALSE(layout.contains("NETO"));
    EXPECT_FALSE(layout.contains("Devuelto"));
}

TEST(CashReportPrintoutTest, EarlierCashRefundPrintsThreeTimes) {
    CashReport::Fields fields = shift();
    // The shift's cash refunds equal the earlier cash refund, 5.00 each, so nothing is left for
    // the ordinary refund rows checked at the end.
    fields.cashRefunds = Money(500);
    fields.refundLines = {};
    fields.previousRefunds = {{"B01-000100", "Efectivo", Money(500), true, std::nullopt}};
    const QString layout = paperOf(fields, PaperWidth::mm80).layout();
    // The count is case-sensitive, so it finds the two summary rows but not the upper-case section
    // heading, which is the third place.
    EXPECT_EQ(layout.count("Dev. cajas anteriores"), 2);
    EXPECT_TRUE(layout.contains("DEVOLUCIONES DE CAJAS ANTERIORES\nB01-000100"));
    EXPECT_FALSE(layout.contains("Devoluciones "));
    EXPECT_FALSE(layout.contains("Devuelto en efectivo"));
}

} // namespace
} // namespace tepali
