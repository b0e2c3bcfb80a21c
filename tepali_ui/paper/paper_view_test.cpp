/*
 * Checks the paper view by what ends up on screen: widget sizes relative to the paper, the text
 * left after trimming, and pixels grabbed from the image boxes. boxes() finds images by their
 * accessible names, so the test images carry a label. Expected widths come from
 * PaperView::paperWidth() instead of fixed pixel counts, as they depend on the system's fixed
 * font. The last test covers the strokes view and does without the themed fixture.
 */
#include "tepali_ui/paper/paper_view.h"

#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/theme_fixture.h"
#include "tepali_ui/theme/text_scale.h"
#include "tepali_ui/paper/signature_view.h"

namespace tepali {
namespace {

using PaperViewTest = ThemedTest;

/// An image whose every dot is dark.
PaperPiece solidImage(int width, int height, const QString& label) {
    // Rows are padded to whole bytes, as the view expects: 384 x 96 gives 48 * 96 = 4608 bytes.
    return PaperPiece::ofImage(width, height, QByteArray((width + 7) / 8 * height, char(0xFF)), label);
}

QList<QWidget*> boxes(const PaperView& view) {
    QList<QWidget*> images;
    for (QWidget* child : view.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The text widgets are given no accessible name and drop out here.
        if (!child->accessibleName().isEmpty()) {
            images.append(child);
        }
    }
    return images;
}

TEST_F(PaperViewTest, ImagesKeepTheirSizeRelativeToThePaper) {
    for (double scale : {1.0, 1.3}) {
        TextScale::setCurrent(scale);
        // Both widths are read after the scale is set, since they depend on it.
        const int narrow = PaperView::paperWidth(32);
        const int wide = PaperView::paperWidth(48);
        const struct {
            int chars;
            int dots;
            int imageWidth;
            int expectedWidth;
        } cases[] = {
            {32, 384, 384, narrow},                 // a full-width logo fills 58 mm paper exactly
            {48, 576, 384, qRound(wide * 2.0 / 3)}, // and takes two thirds of 80 mm paper
            {32, 384, 800, narrow},                 // wider than the paper: shrunk to it
            {48, 576, 800, wide},
        };
        for (const auto& c : cases) {
            PaperView view({solidImage(c.imageWidth, 96, QStringLiteral("Logo"))}, c.chars, c.dots);
            ASSERT_EQ(boxes(view).size(), 1);
            // One pixel of slack absorbs the rounding of the box to whole pixels.
            EXPECT_NEAR(boxes(view)[0]->width(), c.expectedWidth, 1) << c.imageWidth << " on " << c.chars;
            EXPECT_EQ(view.width(), c.chars == 32 ? narrow : wide);
        }
    }
    TextScale::setCurrent(1.0);
    const int atOne = PaperView::paperWidth(32);
    TextScale::setCurrent(1.3);
    // The font size is rounded to whole pixels, 12 against 16, a ratio of 1.33 instead of 1.3, and
    // 4 pixels of the width do not scale at all; hence the tolerance of 5 percent.
    EXPECT_NEAR(PaperView::paperWidth(32), atOne * 1.3, atOne * 0.05)
        << "the paper grows with the text scale";
}

TEST_F(PaperViewTest, ShortOrEmptyImagesAndTrailingBlanks) {
    const QList<PaperPiece> pieces = {
        PaperPiece::ofText(QStringLiteral("      POLLERIA EL SOL\n")),
        PaperPiece::ofImage(384, 10, QByteArray(20, char(0xFF)), QStringLiteral("Firma")), // short of bytes
        PaperPiece::ofImage(0, 10, QByteArray(), QStringLiteral("Código QR")),             // nothing
        PaperPiece::ofText(QStringLiteral("Total               S/ 12.50\n\n\n  \n")),
    };
    // Four pieces leave three widgets. The image of width 0 is skipped, while the one with 20 of
    // its 48 * 10 = 480 bytes keeps its place as an empty box.
    PaperView view(pieces, 32, 384);
    const QList<QWidget*> images = boxes(view);
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0]->accessibleName(), QStringLiteral("Firma"));
    EXPECT_EQ(images[0]->height(), qRound(10.0 * view.width() / 384));
    const QImage empty = images[0]->grab().toImage();
    for (int x = 0; x < empty.width(); x += 7) {
        ASSERT_NE(empty.pixel(x, empty.height() / 2), 0xFF1C1A22u) << "an image short of its bytes drew dots";
    }

    const QList<QTextEdit*> texts = view.findChildren<QTextEdit*>();
    ASSERT_EQ(texts.size(), 2);
    // The piece ends in several line feeds and a line of blanks; being the last one, it loses them
    // all.
    EXPECT_EQ(texts[1]->toPlainText(), QStringLiteral("Total               S/ 12.50"));
    // Both texts come down to a single line, so equal heights show that nothing is left under the
    // total.
    EXPECT_EQ(texts[1]->height(), texts[0]->height()) << "the last line has no blank space under it";
}

TEST_F(PaperViewTest, DotsAreCrispInk) {
    // A 16 x 2 image on paper 16 dots wide (so that it is drawn large): the left half of the first
    // row dark.
    const QByteArray bits("\xFF\x00\x00\x00", 4);
    // Each row takes two bytes: FF 00, then 00 00. The length 4 is given because a plain C string
    // would end at the first zero byte. With 16 dots per line the box is as wide as the paper and
    // about an eighth as high.
    PaperView view({PaperPiece::ofImage(16, 2, bits, QStringLiteral("Logo"))}, 32, 16);
    // value(0) gives null for an empty list, so a missing box fails the assertion below instead of
    // crashing.
    QWidget* box = boxes(view).value(0);
    ASSERT_NE(box, nullptr);
    const QImage image = box->grab().toImage();
    EXPECT_EQ(image.pixel(1, 1), 0xFF1C1A22u);
    // This sample and the next lie one pixel to either side of the middle, halfway down the first
    // row, so a blurred or shifted edge between the dark and the light half would show.
    EXPECT_EQ(image.pixel(image.width() / 2 - 1, image.height() / 4), 0xFF1C1A22u);
    EXPECT_NE(image.pixel(image.width() / 2 + 1, image.height() / 4), 0xFF1C1A22u);
    EXPECT_NE(image.pixel(1, image.height() - 1), 0xFF1C1A22u);
}

TEST_F(PaperViewTest, ReceiptPictureForReview) {
    // The logo takes 200 of 384 dots, about half the paper, and is centred above the left-aligned
    // text. The test asserts nothing itself; its result is the saved picture.
    const QList<PaperPiece> pieces = {
        solidImage(200, 60, QStringLiteral("Logo")),
        PaperPiece::ofText(
            QStringLiteral("        POLLERIA EL SOL\n      Av. Grau 123, Lima\n"
                           "--------------------------------\n2 x Pollo a la brasa    S/ 90.00\n"
                           "1 x Chicha morada       S/ 12.00\n--------------------------------\n"
                           "TOTAL                  S/ 102.00\n")),
    };
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->addWidget(new PaperView(pieces, 32, 384));
    window.setAutoFillBackground(true);
    window.show();
    saveScreenshot(&window, QStringLiteral("paper-receipt"));
}

TEST(SignatureViewTest, StrokesScaleToTheBox) {
    // Strokes are flat lists of x and y in turn. Beside the single point and the two lines there
    // is an empty stroke, and a 7 without its y; the checks below have to hold with both present.
    SignatureStrokesView view({{300, 100}, {}, {0, 20, 600, 20, 7}, {10, 150, 590, 150}});
    view.resize(360, view.heightForWidth(360));
    // 120 high for 360 wide fits strokes on a 600 x 200 area at a factor of 0.6, so the point 300,
    // 100 lands on 180, 60.
    EXPECT_EQ(view.height(), 120);
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    view.render(&image);
    saveScreenshot(&view, QStringLiteral("signature"));
    const auto inked = [&](int x, int y) { return qGray(image.pixel(x, y)) < 160; };
    EXPECT_TRUE(inked(180, 60)) << "a one-point stroke is a dot";
    EXPECT_FALSE(inked(180, 50));
    // Scaled, the lower line runs from x 6 to 354, so 10 and 350 lie just inside its ends.
    for (int x : {10, 180, 350}) {
        EXPECT_TRUE(inked(x, 12)) << "the line at y 20 of 200 runs across at y 12 of 120, x " << x;
        EXPECT_TRUE(inked(x, 90)) << "y 150 of 200 is y 90 of 120, x " << x;
    }
    EXPECT_FALSE(inked(180, 30));
}

} // namespace
} // namespace tepali
