/*
 * Checks the kitchen papers against golden layouts and against single rules on senders, reprints,
 * voided lines and character sets. The helpers build a printer and an order with known texts, and
 * each test changes just the part it is about. Some checks read the text layout, others the bytes
 * meant for the printer, since accents and control codes only show their final form there.
 * Expected rows are spelled out with their padding: 32 columns on 58 mm paper and 48 on 80 mm.
 */
#include "tepali_core/printing/papers/kitchen_printout.h"

#include <gtest/gtest.h>

#include "tepali_core/printing/testing/paper_check.h"

namespace tepali {
namespace {

PrinterConfig kitchenPrinter(PaperWidth width, bool cut = true,
                             PrinterCodePage codePage = PrinterCodePage::cp850) {
    PrinterConfig::Fields fields;
    fields.id = "p1";
    fields.name = "Cocina";
    fields.host = "192.168.1.60";
    fields.width = width;
    fields.cut = cut;
    fields.codePage = codePage;
    return PrinterConfig(fields);
}

KitchenItem kitchenPrintoutItem(const char* id, int quantity, const char* name, QStringList options = {},
                                std::optional<QString> note = std::nullopt, bool voided = false) {
    KitchenItem::Fields fields;
    fields.id = QString::fromUtf8(id);
    fields.name = QString::fromUtf8(name);
    fields.quantity = quantity;
    fields.options = std::move(options);
    fields.note = std::move(note);
    fields.voided = voided;
    return KitchenItem(fields);
}

const QDateTime kitchenSentAt(QDate(2026, 3, 7), QTime(13, 5));

// The second item is voided from the start, so orders must skip it while a void notice can still
// name it.
KitchenOrder kitchenOrder(bool isAddition = false, std::optional<QString> sender = QStringLiteral("Rosa")) {
    KitchenOrder::Fields fields;
    fields.id = "k1";
    fields.ticketId = "t1";
    fields.orderNumber = "A-17";
    fields.label = "Mesa ñandú · Terraza";
    fields.isAddition = isAddition;
    fields.sentBy = "w1";
    fields.sentByName = std::move(sender);
    fields.sentAt = kitchenSentAt;
    fields.items = {
        kitchenPrintoutItem("i1", 2, "Lomo saltado", {"Término: Tres cuartos", "Extras: Huevo, Queso"},
                            QStringLiteral("sin cebolla")),
        kitchenPrintoutItem("i2", 1, "Chicha morada 1 litro con hielo aparte", {}, std::nullopt, true),
        kitchenPrintoutItem("i3", 3, "Ceviche clásico"),
    };
    return KitchenOrder(fields);
}

TEST(KitchenPrintoutTest, GoldenPapers) {
    for (const PaperWidth width : {PaperWidth::mm58, PaperWidth::mm80}) {
        const QString mm = QString::number(widthMm(width));
        const PrinterConfig config = kitchenPrinter(width);
        const EscPosBuilder kitchen = KitchenPrintout::order(kitchenOrder(true), config);
        test::expectGolden(QStringLiteral("kitchen_order_") + mm, kitchen.layout());
        EXPECT_EQ(test::paperProblem(kitchen, true), "");
        // Asks for the wrong cut setting on purpose, to prove that the checker does notice the
        // cut.
        EXPECT_NE(test::paperProblem(kitchen, false), "");

        // Names one active and one already voided line; the notice has to take both.
        const EscPosBuilder voided =
            KitchenPrintout::voided(kitchenOrder(), {"i1", "i2"}, config, kitchenSentAt.addSecs(600));
        test::expectGolden(QStringLiteral("kitchen_void_") + mm, voided.layout());
        EXPECT_EQ(test::paperProblem(voided, true), "");

        const EscPosBuilder test =
            KitchenPrintout::test(kitchenPrinter(width, false), kitchenSentAt, "Caja 1");
        // The local variable named test does not hide the namespace here, because a name before ::
        // is looked up among namespaces and types only.
        test::expectGolden(QStringLiteral("test_page_") + mm, test.layout());
        EXPECT_EQ(test::paperProblem(test, false), "");
    }
}

TEST(KitchenPrintoutTest, ReprintAndSenderLines) {
    const QString reprint =
        KitchenPrintout::order(kitchenOrder(), kitchenPrinter(PaperWidth::mm80), kitchenSentAt.addSecs(3600))
            .layout();
    // The banner has 25 characters, so centring it in 48 columns leaves 23 free, 11 of them in
    // front.
    EXPECT_TRUE(reprint.startsWith(QString(11, u' ') + "*** REIMPRESIÓN 14:05 ***\n"))
        << reprint.toStdString();
    // The order is no addition, so the right side is empty and the 10 characters of the sender are
    // padded with 38 spaces to the full 48.
    EXPECT_TRUE(reprint.contains("Mozo: Rosa" + QString(38, u' ') + "\n"));

    const QString unnamed =
        KitchenPrintout::order(kitchenOrder(false, std::nullopt), kitchenPrinter(PaperWidth::mm58)).layout();
    EXPECT_FALSE(unnamed.contains("Mozo"));
    EXPECT_FALSE(unnamed.contains("REIMPRESIÓN"));
    const QString addition =
        KitchenPrintout::order(kitchenOrder(true, std::nullopt), kitchenPrinter(PaperWidth::mm58)).layout();
    EXPECT_FALSE(addition.contains("Mozo")) << addition.toStdString();
    EXPECT_TRUE(addition.contains("\n" + QString(32 - 9, u' ') + "ADICIONAL\n")) << addition.toStdString();
}

TEST(KitchenPrintoutTest, AllVoidedPrintsOnlyTheHeading) {
    // The second item is voided already, so voiding the other two leaves no active line, and the
    // dividers must touch.
    KitchenOrder voided = kitchenOrder().voidItems({"i1", "i3"});
    const QString divider(32, u'-');
    EXPECT_TRUE(KitchenPrintout::order(voided, kitchenPrinter(PaperWidth::mm58))
                    .layout()
                    .contains(divider + "\n" + divider));
}

TEST(KitchenPrintoutTest, AsciiPrinterDropsAccentsOfTheUpperCasedLabel) {
    const EscPosBuilder ascii = KitchenPrintout::order(
        kitchenOrder(), kitchenPrinter(PaperWidth::mm80, true, PrinterCodePage::ascii));
    EXPECT_EQ(test::paperProblem(ascii, true), "");
    // ESC t selects a character table; a plain ASCII printer must not receive it.
    EXPECT_FALSE(ascii.build().contains("\x1bt"));
    EXPECT_TRUE(ascii.build().contains("MESA NANDU - TERRAZA"));
    EXPECT_TRUE(KitchenPrintout::order(kitchenOrder(), kitchenPrinter(PaperWidth::mm80))
                    .layout()
                    .contains("MESA ÑANDÚ · TERRAZA"));
}

// Control characters inside names, options and notes must come out as spaces, so that stored text
// cannot reset the printer, cut the paper or start a row of its own.
TEST(KitchenPrintoutTest, GuestTextsCannotSendCommands) {
    KitchenOrder::Fields fields = kitchenOrder().fields();
    fields.label = QStringLiteral("Mesa 1\x1b@\x1d"
                                  "V");
    // The name is split into two literals because E is a hex digit: written in one piece, it would
    // be read as part of the escape before it.
    fields.items = {kitchenPrintoutItem("i1", 1,
                                        "Té\x1b"
                                        "E\x01",
                                        {"Extras:\nPAGADO"}, QStringLiteral("sin\rhielo\x1d!\x11\x7f"))};
    const EscPosBuilder paper =
        KitchenPrintout::order(KitchenOrder(fields), kitchenPrinter(PaperWidth::mm58));
    EXPECT_EQ(test::paperProblem(paper, true), "");
    EXPECT_FALSE(paper.layout().contains("\nPAGADO"));
    // Each control character becomes one space: the carriage return, the one before the
    // exclamation mark and the two after it, which leaves two spaces at the end.
    EXPECT_TRUE(paper.layout().contains("    Nota: sin hielo !  \n"));
}

} // namespace
} // namespace tepali
