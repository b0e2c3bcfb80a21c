/*
 * Checks the builder by comparing its three results, printer bytes, layout text and preview
 * blocks, with values written out by hand. Most cases strip the initialisation bytes with
 * written() and look for the shared `reset` tail after a paragraph. The QR cases go further: one
 * reads the symbol back out of the printed raster, and another compares it with the same symbol
 * drawn through raster(). The last case covers the names and measures of the printing enums. Each
 * test makes its own builders, and the only thing they share is constant.
 */
#include "tepali_core/escpos/escpos_builder.h"

#include <vector>

#include <gtest/gtest.h>

#include "tepali_core/qr/qr_code.h"
#include "tepali_core/printing/testing/qr_reader.h"

namespace tepali {
namespace {

// Takes whole numbers so that codes above 127 can be written without a cast at each use.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (const int value : values) {
        result += static_cast<char>(value);
    }
    return result;
}

// The tail of a paragraph: GS ! 0, ESC E 0, ESC a 0. The order matters because the tests compare
// whole byte sequences.
const QByteArray reset = bytes({29, 33, 0, 27, 69, 0, 27, 97, 0});

// What the builder wrote after its initialisation bytes.
QByteArray written(const EscPosBuilder& builder) {
    // ESC @ is 2 bytes; code page 850 adds ESC t 2 and FS . for 5 more. A longer initialisation in
    // the constructor needs a change here too, or nearly all byte comparisons shift.
    const int init = builder.codePage() == PrinterCodePage::cp850 ? 7 : 2;
    return builder.build().mid(init);
}

TEST(EscPosBuilderTest, InitialisesThePrinterForItsCodePage) {
    EXPECT_EQ(EscPosBuilder(PrinterCodePage::cp850, PaperWidth::mm58).build(),
              bytes({27, 64, 27, 116, 2, 28, 46}));
    EXPECT_EQ(EscPosBuilder(PrinterCodePage::ascii, PaperWidth::mm80).build(), bytes({27, 64}));
    EXPECT_EQ(EscPosBuilder(PrinterCodePage::ascii, PaperWidth::mm58).dotsPerLine(), 384);
    EXPECT_EQ(EscPosBuilder(PrinterCodePage::ascii, PaperWidth::mm80).dotsPerLine(), 576);
}

// A paragraph sets alignment, bold and size, and must put all three back so that the next
// operation starts from a plain state.
TEST(EscPosBuilderTest, ParagraphSetsItsStyleAndRestoresIt) {
    EscPosBuilder builder(PrinterCodePage::cp850, PaperWidth::mm58);
    builder.text(QStringLiteral("PRECUENTA"), PrintAlign::center, true, PrintSize::big);
    // The line itself holds no spaces, since the printer does the centring. The layout below shows
    // it instead: nine double-width characters fill 18 of 32 columns, which leaves 14, half of it
    // on the left.
    EXPECT_EQ(written(builder), bytes({27, 97, 1, 27, 69, 1, 29, 33, 17}) + "PRECUENTA\n" + reset);
    EXPECT_EQ(builder.layout(), QStringLiteral("       PRECUENTA\n"));

    EscPosBuilder tall(PrinterCodePage::ascii, PaperWidth::mm58);
    tall.text(QStringLiteral("Mesa 4"), PrintAlign::right, false, PrintSize::tall);
    // A null text still makes a paragraph: wrap() returns one empty line, so the style bytes
    // surround a single line feed.
    tall.text(QString());
    EXPECT_EQ(written(tall), bytes({27, 97, 2, 27, 69, 0, 29, 33, 1}) + "Mesa 4\n" + reset +
                                 bytes({27, 97, 0, 27, 69, 0, 29, 33, 0}) + "\n" + reset);
    // "Mesa 4" has 6 characters and `tall` does not widen them, so 32 - 6 = 26 spaces stand before
    // it. The second line feed is the empty paragraph.
    EXPECT_EQ(tall.layout(), QString(26, ' ') + QStringLiteral("Mesa 4\n\n"));
}

TEST(EscPosBuilderTest, BigTextWrapsAtHalfTheLine) {
    EscPosBuilder builder(PrinterCodePage::ascii, PaperWidth::mm80);
    // Big text has 48 / 2 = 24 characters per line. The words up to "la" take 23 and "brasa" would
    // make 29, so it moves down. Right alignment counts double columns: 48 - 46 = 2 spaces, then
    // 48 - 10 = 38.
    builder.text(QStringLiteral("Para llevar: pollo a la brasa"), PrintAlign::right, false, PrintSize::big);
    EXPECT_EQ(builder.layout(),
              QStringLiteral("  Para llevar: pollo a la\n") + QString(38, ' ') + QStringLiteral("brasa\n"));
}

TEST(EscPosBuilderTest, PairPutsTheValueAtTheRightMarginOrOnItsOwnLine) {
    EscPosBuilder builder(PrinterCodePage::cp850, PaperWidth::mm58);
    builder.pair(QStringLiteral("TOTAL"), QStringLiteral("S/ 12.50"));
    // The gap fills the line: 32 - 5 - 8 = 19 spaces.
    EXPECT_EQ(builder.layout(), QStringLiteral("TOTAL") + QString(19, ' ') + QStringLiteral("S/ 12.50\n"));

    EscPosBuilder narrow(PrinterCodePage::cp850, PaperWidth::mm58);
    // 30 + 8 characters and the gap need 39 columns of 32, which forces the value onto its own
    // line.
    const QString label(30, 'L');
    narrow.pair(label, QStringLiteral("S/ 12.50"), true);
    EXPECT_EQ(narrow.layout(),
              label + QStringLiteral("\n") + QString(24, ' ') + QStringLiteral("S/ 12.50\n"));
    // Split in two, the pair becomes two complete paragraphs, each with its own style bytes and
    // reset. Both keep the bold setting; only the alignment changes, from 0 to 2.
    EXPECT_EQ(written(narrow), bytes({27, 97, 0, 27, 69, 1, 29, 33, 0}) + label.toLatin1() + "\n" + reset +
                                   bytes({27, 97, 2, 27, 69, 1, 29, 33, 0}) + "S/ 12.50\n" + reset);

    EscPosBuilder big(PrinterCodePage::cp850, PaperWidth::mm80);
    big.pair(QStringLiteral("TOTAL"), QStringLiteral("S/ 9.00"), false, PrintSize::big);
    // The gap is worked out in big characters, 24 - 5 - 7 = 12, and the layout does not stretch
    // them, so this line is 24 characters long on a paper of 48.
    EXPECT_EQ(big.layout(), QStringLiteral("TOTAL            S/ 9.00\n"));
}

TEST(EscPosBuilderTest, WrapsAtSpacesAndCutsLongWords) {
    // A piece that fits keeps its spaces, as "  dos  " does; a longer one is rebuilt from its
    // words with single spaces, as "Arroz" and "chaufa" show. The rest of a cut word stays open
    // for the next one, hence "klmno x". Eleven spaces in a width of 4 hold no word but still give
    // one empty line, and width 0 counts as 1.
    const struct {
        const char* text;
        int width;
        QStringList lines;
    } cases[] = {
        {"Lomo saltado con papas fritas", 10, {"Lomo", "saltado", "con papas", "fritas"}},
        {"abcdefghijklmnopqrstuvwxy", 10, {"abcdefghij", "klmnopqrst", "uvwxy"}},
        {"a\n\nb", 10, {"a", "", "b"}},
        {"", 10, {""}},
        {"  dos  ", 10, {"  dos  "}},
        {"  Arroz   chaufa  ", 8, {"Arroz", "chaufa"}},
        {"Sin ají abcdefghijklmno x", 10, {"Sin ají", "abcdefghij", "klmno x"}},
        {"           ", 4, {""}},
        {"Año", 0, {"A", "ñ", "o"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscPosBuilder::wrap(QString::fromUtf8(c.text), c.width), c.lines) << c.text;
    }
}

TEST(EscPosBuilderTest, EncodesSpanishInCodePage850OrWithoutAccents) {
    // The emoji is a surrogate pair in the QString and must come out as one "?", not two. The tab
    // becomes a space and the euro sign, which is not in the table, a "?".
    const QString line = QString::fromUtf8("Año 2024 — café\t€ ") + QString::fromUcs4(U"\U0001F600");
    EXPECT_EQ(EscPosBuilder::encode(line, PrinterCodePage::cp850),
              QByteArray("A") + bytes({164}) + "o 2024 - caf" + bytes({130}) + " ? ?");
    EXPECT_EQ(EscPosBuilder::encode(line, PrinterCodePage::ascii), QByteArray("Ano 2024 - cafe ? ?"));

    // All 21 characters of the encoder's table, so a wrong code or replacement in any entry shows
    // up here.
    const QString all = QString::fromUtf8("áéíóúÁÉÍÓÚüÜñÑ¿¡«»°×·");
    EXPECT_EQ(EscPosBuilder::encode(all, PrinterCodePage::cp850),
              bytes({160, 130, 161, 162, 163, 181, 144, 214, 224, 233, 129,
                     154, 164, 165, 168, 173, 174, 175, 248, 158, 250}));
    EXPECT_EQ(EscPosBuilder::encode(all, PrinterCodePage::ascii), QByteArray("aeiouAEIOUuUnN?!\"\"ox-"));

    // Letters near the table but outside it, control characters, DEL and a lone surrogate.
    const QString others = QString::fromUtf8("çàßœ–\r\x7f") + QChar(0xD83D) + QStringLiteral("x");
    // The four "?" stand for çàßœ. Then the en dash gives "-", the carriage return and DEL a space
    // each, and the unpaired surrogate its own "?" without swallowing the x.
    EXPECT_EQ(EscPosBuilder::encode(others, PrinterCodePage::cp850), QByteArray(4, '?') + "-  ?x");
    EXPECT_EQ(EscPosBuilder::encode(others, PrinterCodePage::ascii), QByteArray(4, '?') + "-  ?x");
}

TEST(EscPosBuilderTest, DividerFeedAndFinish) {
    EscPosBuilder builder(PrinterCodePage::ascii, PaperWidth::mm58);
    builder.divider();
    builder.feed(2);
    EXPECT_EQ(written(builder), bytes({27, 97, 0, 27, 69, 0, 29, 33, 0}) + QByteArray(32, '-') + "\n" +
                                    reset + bytes({27, 100, 2}));
    // One line feed ends the divider and two come from feed(2).
    EXPECT_EQ(builder.layout(), QString(32, '-') + QStringLiteral("\n\n\n"));

    EscPosBuilder withCutter(PrinterCodePage::ascii, PaperWidth::mm80);
    withCutter.finish(true);
    // ESC d 3 comes before GS V 66 3. The cut has no counterpart in the layout, which shows just
    // the three fed lines.
    EXPECT_EQ(written(withCutter), bytes({27, 100, 3, 29, 86, 66, 3}));
    EXPECT_EQ(withCutter.layout(), QStringLiteral("\n\n\n"));

    EscPosBuilder withoutCutter(PrinterCodePage::ascii, PaperWidth::mm80);
    withoutCutter.finish(false);
    EXPECT_EQ(written(withoutCutter), bytes({27, 100, 5}));
}

// A count beyond one byte must not print a different number of lines than the preview shows.
TEST(EscPosBuilderTest, FeedKeepsToWhatOneByteCounts) {
    EscPosBuilder builder(PrinterCodePage::ascii, PaperWidth::mm58);
    builder.feed(300);
    builder.feed(-1);
    // 300 is held to 255 and -1 to 0; the command is still sent for 0.
    EXPECT_EQ(written(builder), bytes({27, 100, 255, 27, 100, 0}));
    EXPECT_EQ(builder.layout().count(QChar('\n')), 255);
}

TEST(EscPosBuilderTest, NarrowImageIsCentredOnThePaper) {
    EscPosBuilder builder(PrinterCodePage::ascii, PaperWidth::mm58);
    std::vector<std::pair<int, int>> asked;
    builder.raster(
        100, 50,
        [&asked](int x, int y) {
            asked.emplace_back(x, y);
            return x == 0 || (x == 99 && y == 49);
        },
        QStringLiteral("[logo]"), 24);

    // 100 × 50 dots, one call for each. The next two checks fix the order: along a row first, then
    // down.
    ASSERT_EQ(asked.size(), 5000U);
    EXPECT_EQ(asked[1], std::make_pair(1, 0));
    EXPECT_EQ(asked[100], std::make_pair(0, 1));

    const QByteArray out = written(builder);
    // 11 header bytes, 50 rows of 48 bytes, the line feed and the 3 bytes of ESC J.
    ASSERT_EQ(out.size(), 11 + 48 * 50 + 1 + 3);
    EXPECT_EQ(out.left(11), bytes({27, 97, 0, 29, 118, 48, 0, 48, 0, 50, 0}));
    const QByteArray printed = out.mid(11, 48 * 50);
    // Column 0 moves to dot 142: byte 17, bit 142 % 8 = 6 from the left.
    EXPECT_EQ(printed.at(17), static_cast<char>(0x02));
    // One such byte per row. The extra dot at (99, 49) lies in another byte, so it does not
    // disturb the count.
    EXPECT_EQ(printed.count(static_cast<char>(0x02)), 50);
    // Column 99 of the last row is dot 241: byte 30, bit 1 from the left.
    EXPECT_EQ(printed.at(49 * 48 + 30), static_cast<char>(0x40));
    EXPECT_EQ(out.right(4), bytes({10, 27, 74, 24}));

    // The alternative text is centred in characters, apart from the image's dots: (32 - 6) / 2 =
    // 13.
    EXPECT_EQ(builder.layout(), QString(13, ' ') + QStringLiteral("[logo]\n"));
    const QList<PaperBlock> blocks = builder.blocks();
    ASSERT_EQ(blocks.size(), 1);
    const auto& image = std::get<PaperImageBlock>(blocks[0]);
    EXPECT_EQ(image.width(), 100);
    EXPECT_EQ(image.height(), 50);
    // The block keeps the picture as drawn, 13 bytes per row for 100 dots, without the centring
    // that widens the printed rows to 48 bytes.
    EXPECT_EQ(image.bits().size(), 13 * 50);
    EXPECT_EQ(image.bits().at(0), static_cast<char>(0x80));
    EXPECT_TRUE(image.isDark(99, 49));
    EXPECT_FALSE(image.isDark(98, 49));
    EXPECT_EQ(image.altText(), QStringLiteral("[logo]"));
}

TEST(EscPosBuilderTest, ImageAsWideAsThePaperOrWiderIsSentAtItsOwnWidth) {
    EscPosBuilder wide(PrinterCodePage::ascii, PaperWidth::mm80);
    // 600 dots exceed the 576 of the paper, so the rows keep their own 75 bytes and are not
    // shifted. The 400 dots asked for afterwards are held to 255, the most that one byte carries.
    wide.raster(
        600, 300, [](int x, int) { return x == 0; }, QStringLiteral("[firma]"), 400);
    const QByteArray out = written(wide);
    // Sizes go low byte first: 300 rows are 44, 1.
    EXPECT_EQ(out.left(11), bytes({27, 97, 0, 29, 118, 48, 0, 75, 0, 44, 1}));
    EXPECT_EQ(out.at(11), static_cast<char>(0x80));
    EXPECT_EQ(out.right(3), bytes({27, 74, 255}));
    EXPECT_EQ(out.size(), 11 + 75 * 300 + 1 + 3);

    EscPosBuilder exact(PrinterCodePage::ascii, PaperWidth::mm58);
    exact.raster(
        384, 1, [](int, int) { return true; }, QStringLiteral("[firma]"));
    // With no space asked for afterwards, the output ends at the line feed and has no ESC J.
    EXPECT_EQ(written(exact),
              bytes({27, 97, 0, 29, 118, 48, 0, 48, 0, 1, 0}) + QByteArray(48, '\xff') + "\n");
}

// The preview keeps text and images in paper order; reading it must not close the text under way.
TEST(EscPosBuilderTest, BlocksFollowPaperOrderAndReadingChangesNothing) {
    EscPosBuilder builder(PrinterCodePage::cp850, PaperWidth::mm58);
    builder.text(QStringLiteral("POLLERÍA"), PrintAlign::center);
    builder.raster(
        8, 1, [](int, int) { return true; }, QStringLiteral("[logo]"));
    // A second image straight after the first finds no text under way, so no empty text block may
    // appear between them.
    builder.raster(
        8, 1, [](int, int) { return false; }, QStringLiteral("[firma]"));
    builder.text(QStringLiteral("Gracias"));
    builder.feed(1);

    const QList<PaperBlock> blocks = builder.blocks();
    // Reading twice must give the same list, with the open text included both times.
    EXPECT_EQ(builder.blocks(), blocks);
    ASSERT_EQ(blocks.size(), 4);
    EXPECT_EQ(std::get<PaperTextBlock>(blocks[0]).text(), QString(12, ' ') + QStringLiteral("POLLERÍA\n"));
    EXPECT_EQ(std::get<PaperImageBlock>(blocks[1]).altText(), QStringLiteral("[logo]"));
    EXPECT_EQ(std::get<PaperImageBlock>(blocks[2]).altText(), QStringLiteral("[firma]"));
    // The paragraph and the fed line share one text block because no image came between them.
    EXPECT_EQ(std::get<PaperTextBlock>(blocks[3]).text(), QStringLiteral("Gracias\n\n"));
    // Seven characters in "[firma]" leave 25 columns, halved and truncated to 12.
    EXPECT_EQ(builder.layout(), QString(12, ' ') + QStringLiteral("POLLERÍA\n") + QString(13, ' ') +
                                    QStringLiteral("[logo]\n") + QString(12, ' ') +
                                    QStringLiteral("[firma]\n") + QStringLiteral("Gracias\n\n"));
}

QString textOfBytes(int byteCount) {
    return QString(byteCount, QChar('7'));
}

// Module sizes per paper and version: large enough to scan, small enough to fit the paper.
TEST(EscPosBuilderTest, QrModuleSizeFollowsPaperAndVersion) {
    // Text lengths in bytes for versions 1 to 10, matched by position with the two module lists
    // below. The last, 213, is one short of the length that falls back to plain text in a later
    // test.
    const int capacities[] = {14, 26, 42, 62, 84, 106, 122, 152, 180, 213};
    const int modules58[] = {6, 6, 5, 5, 4, 4, 3, 3, 3, 3};
    const int modules80[] = {6, 6, 6, 6, 6, 6, 5, 5, 5, 4};
    for (int version = 1; version <= 10; ++version) {
        // A symbol has 4 × version + 17 modules per side, and the light margin adds 4 on each
        // side. Version 10 gives 65, so the module is 4224 / 1300 = 3 dots on 58 mm paper and 6336
        // / 1300 = 4 on 80 mm.
        const int side = 4 * version + 17 + 8;
        for (const auto& [width, module] : {std::pair{PaperWidth::mm58, modules58[version - 1]},
                                            std::pair{PaperWidth::mm80, modules80[version - 1]}}) {
            EscPosBuilder builder(PrinterCodePage::cp850, width);
            builder.qr(textOfBytes(capacities[version - 1]));
            const auto& image = std::get<PaperImageBlock>(builder.blocks().at(0));
            EXPECT_EQ(image.width(), module * side) << version << " " << toString(width).toStdString();
            EXPECT_EQ(image.height(), module * side);
            EXPECT_EQ(image.altText(), QString::fromUtf8("[código QR]"));
        }
    }
}

// What the printer receives must scan back to the text: margin, module size and centring together.
TEST(EscPosBuilderTest, PrintedQrCodeScansBackToTheText) {
    const QString text = QString::fromUtf8("20601234567|03|B001|00004567|1.53|10.00|2026-12-14|1|45678912|"
                                           "xYz0=|Señor Ñandú");
    for (const PaperWidth width : {PaperWidth::mm58, PaperWidth::mm80}) {
        EscPosBuilder builder(PrinterCodePage::cp850, width);
        builder.qr(text);
        const QByteArray out = written(builder);
        // Bytes 7 to 10 of the header hold the bytes per row and the rows, low byte first. The
        // casts matter because a plain char of 128 or more may be negative and would spoil the
        // sum.
        const int stride = static_cast<unsigned char>(out[7]) | static_cast<unsigned char>(out[8]) << 8;
        const int height = static_cast<unsigned char>(out[9]) | static_cast<unsigned char>(out[10]) << 8;
        // The symbol is narrower than the paper, so image() pads its rows to the full line.
        ASSERT_EQ(stride * 8, builder.dotsPerLine());
        const QByteArray printed = out.mid(11, stride * height);
        EXPECT_EQ(test::readQrCode(stride * 8, height,
                                   [&](int x, int y) {
                                       // The leftmost dot is the top bit, so column x is shifted
                                       // down by 7 - x % 8.
                                       return (static_cast<unsigned char>(printed[y * stride + x / 8]) >>
                                               (7 - x % 8)) &
                                              1U;
                                   }),
                  text.toUtf8());
        // The alternative text has 11 characters: (32 - 11) / 2 = 10 spaces on 58 mm paper and (48
        // - 11) / 2 = 18 on 80 mm.
        EXPECT_EQ(builder.layout(),
                  QString(10 + 8 * (width == PaperWidth::mm80), ' ') + QString::fromUtf8("[código QR]\n"));
    }
}

// The QR image is drawn by its own fast path; it must equal the symbol drawn dot by dot.
TEST(EscPosBuilderTest, QrImageIsTheSymbolInsideItsLightMargin) {
    const QString text = QString::fromUtf8("https://maps.example/?q=-12.0464,-77.0428 Jr. Ucayali 358");
    const QrCode code = QrCode::encode(text); // 57 bytes: version 4, 33 modules
    for (const auto& [width, module] : {std::pair{PaperWidth::mm58, 5}, std::pair{PaperWidth::mm80, 6}}) {
        EscPosBuilder builder(PrinterCodePage::cp850, width);
        builder.qr(text);
        EscPosBuilder expected(PrinterCodePage::cp850, width);
        const int side = module * (code.size() + 8);
        expected.raster(
            side, side,
            [&code, module](int x, int y) {
                // Dots in the top or left margin give -4 to -1 here, those in the bottom or right
                // margin code.size() or more. The range test below has to come before isDark() so
                // that it is asked about real modules only.
                const int row = y / module - 4;
                const int column = x / module - 4;
                return row >= 0 && row < code.size() && column >= 0 && column < code.size() &&
                       code.isDark(row, column);
            },
            QString::fromUtf8("[código QR]"));
        // Comparing the bytes covers the shift to the centre as well, while the blocks compare the
        // picture before it.
        EXPECT_EQ(builder.build(), expected.build()) << toString(width).toStdString();
        EXPECT_EQ(builder.blocks(), expected.blocks());
    }
}

TEST(EscPosBuilderTest, TooLongQrTextIsPrintedAsCentredText) {
    // One character over the longest text in the module size test. Built from a plain letter, it
    // should pass through paperText() unchanged and so match a direct call of text().
    const QString text(214, QChar('x'));
    EscPosBuilder builder(PrinterCodePage::ascii, PaperWidth::mm80);
    builder.qr(text);
    EscPosBuilder expected(PrinterCodePage::ascii, PaperWidth::mm80);
    expected.text(text, PrintAlign::center);
    EXPECT_EQ(builder.build(), expected.build());
    EXPECT_EQ(builder.layout(), expected.layout());
    // A single text block shows that no image was started before the fallback.
    ASSERT_EQ(builder.blocks().size(), 1);
    EXPECT_TRUE(std::holds_alternative<PaperTextBlock>(builder.blocks().at(0)));
}

// A stored QR text comes from outside: printed as text, the preview must show what the printer gets.
TEST(EscPosBuilderTest, TooLongQrTextShowsNoControlCharacterInThePreview) {
    // Holds ESC @ and GS V, the openings of real printer commands, besides a tab and a carriage
    // return. The 200 digits push it past what a QR code takes.
    const QString text =
        QStringLiteral("20123456789|01|F001|\x1b@\x1dV\t|\r18.00|") + QString(200, QChar('9'));
    EscPosBuilder builder(PrinterCodePage::ascii, PaperWidth::mm80);
    builder.qr(text);
    const QString layout = builder.layout();
    for (const QChar c : layout) {
        // Line feeds are let through because the layout ends its own lines with them.
        EXPECT_TRUE(c == u'\n' || c.category() != QChar::Other_Control) << "U+" << int(c.unicode());
    }
    // The centring spaces exist in the layout alone, so they are trimmed before the line is looked
    // up in the printer bytes.
    for (const QString& line : layout.split(u'\n', Qt::SkipEmptyParts)) {
        EXPECT_TRUE(builder.build().contains(line.trimmed().toLatin1() + "\n")) << line.toStdString();
    }
}

TEST(PrintingEnumsTest, LabelsCodesAndDebugNames) {
    EXPECT_EQ(widthMm(PaperWidth::mm58), 58);
    EXPECT_EQ(widthMm(PaperWidth::mm80), 80);
    EXPECT_EQ(charsPerLine(PaperWidth::mm58), 32);
    EXPECT_EQ(charsPerLine(PaperWidth::mm80), 48);
    EXPECT_EQ(label(PaperWidth::mm58), QStringLiteral("57/58 mm"));
    EXPECT_EQ(label(PaperWidth::mm80), QStringLiteral("80 mm"));
    EXPECT_EQ(code(PrinterCodePage::cp850), QStringLiteral("cp850"));
    EXPECT_EQ(code(PrinterCodePage::ascii), QStringLiteral("ascii"));
    EXPECT_EQ(label(PrinterCodePage::cp850), QString::fromUtf8("Con tildes (página 850)"));
    EXPECT_EQ(label(PrinterCodePage::ascii), QStringLiteral("Sin tildes"));

    EXPECT_EQ(toString(PaperWidth::mm80), QStringLiteral("PaperWidth.mm80"));
    EXPECT_EQ(toString(PrinterCodePage::ascii), QStringLiteral("PrinterCodePage.ascii"));
    EXPECT_EQ(toString(PrintSize::tall), QStringLiteral("PrintSize.tall"));
    EXPECT_EQ(toString(PrintAlign::center), QStringLiteral("PrintAlign.center"));
    QString debugText;
    QDebug(&debugText) << PaperWidth::mm58 << PrintSize::big;
    // QDebug puts a space after each value, which explains the one at the end. The names must come
    // out without quotation marks.
    EXPECT_EQ(debugText, QStringLiteral("PaperWidth.mm58 PrintSize.big "));
}

} // namespace
} // namespace tepali
