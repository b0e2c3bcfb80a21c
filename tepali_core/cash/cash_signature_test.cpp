/*
 * Checks how drawings become signatures, which strokes are valid, when a signature is enough, the
 * JSON round trip and the drawn image. Many cases sit right at a limit, with one value that passes
 * and a neighbour that fails. The expected image sizes follow from the canvas scale, the pen
 * radius and the crop margin, so changing any of these in toBitmap moves the numbers here.
 */
#include "tepali_core/cash/cash_signature.h"

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"

namespace tepali {
namespace {

using Stroke = CashSignature::Stroke;

// Points that zigzag from top to bottom, so that none is thinned out.
QList<QPointF> zigzag(int count) {
    QList<QPointF> points;
    for (int i = 0; i < count; ++i) {
        // Neighbours lie 200 units apart vertically, far beyond the thinning distance, although x
        // moves by only half a unit. Even indexes are at the top and odd ones at the bottom.
        points.append(QPointF(i * 0.5, i % 2 == 0 ? 0 : 200));
    }
    return points;
}

TEST(CashSignatureTest, DrawingIsScaledRoundedClampedAndThinned) {
    const auto scaled = CashSignature::fromDrawing({{QPointF(150, 50), QPointF(301, -3)}}, QSizeF(300, 100));
    ASSERT_TRUE(scaled);
    // Both scales are 2: (150, 50) becomes (300, 100), and (301, -3) becomes (602, -6), which is
    // clamped to (600, 0).
    EXPECT_EQ(scaled->strokes(), QList<Stroke>({{300, 100, 600, 0}}));

    // 1 unit apart after scaling keeps only the first point, 2 units apart keeps both.
    EXPECT_EQ(CashSignature::fromDrawing({{QPointF(10, 10), QPointF(11, 10)}}, QSizeF(600, 200))->strokes(),
              QList<Stroke>({{10, 10}}));
    // Here the squared distance is exactly 4, and only values below 4 are dropped.
    EXPECT_EQ(CashSignature::fromDrawing({{QPointF(10, 10), QPointF(12, 10)}}, QSizeF(600, 200))->strokes(),
              QList<Stroke>({{10, 10, 12, 10}}));
    // Halves round away from zero; points that are not finite are skipped.
    EXPECT_EQ(CashSignature::fromDrawing({{QPointF(2.5, 3.5), QPointF(qQNaN(), 5), QPointF(8, qInf())}},
                                         QSizeF(600, 200))
                  ->strokes(),
              QList<Stroke>({{3, 4}}));

    EXPECT_FALSE(CashSignature::fromDrawing({{QPointF(1, 1)}}, QSizeF(0, 100)));
    EXPECT_FALSE(CashSignature::fromDrawing({{QPointF(1, 1)}}, QSizeF(100, -1)));
    // An empty stroke and one with only a NaN point both vanish, which leaves nothing to build a
    // signature from.
    EXPECT_FALSE(CashSignature::fromDrawing({{}, {QPointF(qQNaN(), 1)}}, QSizeF(600, 200)));
}

TEST(CashSignatureTest, DrawingStopsAtTheLimits) {
    // The strokes of one point lie close together, but thinning compares points only within a
    // stroke, so the limit on strokes is what cuts the list.
    QList<QList<QPointF>> hundred;
    for (int i = 0; i < 100; ++i) {
        hundred.append({QPointF(i, i % 200)});
    }
    EXPECT_EQ(CashSignature::fromDrawing(hundred, QSizeF(600, 200))->strokes().size(), 80);

    // 1 000 points far apart keep their first 800.
    const auto long1 = CashSignature::fromDrawing({zigzag(1000)}, QSizeF(600, 200));
    ASSERT_TRUE(long1);
    EXPECT_EQ(long1->pointCount(), 800);
    // Number 1596 begins point 798, at x 399 and the top. Point 799 is drawn at x 399.5, which
    // rounds to 400, at the bottom.
    EXPECT_EQ(long1->strokes()[0].mid(1596), Stroke({399, 0, 400, 200}));

    // Four strokes of 800 points: the fourth holds only what the 3 000-point total leaves.
    QList<QList<QPointF>> many(5, zigzag(1000));
    const auto capped = CashSignature::fromDrawing(many, QSizeF(600, 200));
    ASSERT_TRUE(capped);
    EXPECT_EQ(capped->strokes().size(), 4);
    // Three full strokes use 4800 numbers, so the fourth gets 1200, which is 600 points. That
    // fills the total and the fifth stroke is left out.
    EXPECT_EQ(capped->strokes()[3].size(), 6000 - 3 * 1600);
    EXPECT_EQ(capped->pointCount(), 3000);
}

TEST(CashSignatureTest, ValidityRuleAndConstructor) {
    // Each invalid case breaks one rule alone. The 6 002 numbers are split over five strokes so
    // that none exceeds its own limit and only the total is too large.
    const struct {
        const char* what;
        QList<Stroke> strokes;
        bool valid;
    } cases[] = {
        {"one point", {{0, 0}}, true},
        {"corners", {{600, 200, 0, 0}}, true},
        {"no strokes", {}, false},
        {"empty stroke", {{}}, false},
        {"odd count", {{1, 2, 3}}, false},
        {"x beyond pad", {{601, 0}}, false},
        {"y beyond pad", {{0, 201}}, false},
        {"negative", {{-1, 0}}, false},
        {"81 strokes", QList<Stroke>(81, {1, 1}), false},
        {"80 strokes", QList<Stroke>(80, {1, 1}), true},
        {"1 602 numbers", {Stroke(1602, 0)}, false},
        {"6 002 numbers", QList<Stroke>(4, Stroke(1500, 0)) + QList<Stroke>{{0, 0}}, false},
        {"6 000 numbers", QList<Stroke>(4, Stroke(1500, 0)), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CashSignature::isValid(c.strokes), c.valid) << c.what;
    }
    try {
        CashSignature({{1, 2, 3}});
        // Reached only when the constructor did not throw.
        FAIL() << "odd stroke accepted";
    } catch (const InvalidArgumentError& error) {
        EXPECT_EQ(error.message(), QString::fromUtf8("La firma no es válida"));
    }
}

TEST(CashSignatureTest, EnoughNeedsSixPointsSpreadThirtyUnits) {
    const CashSignature tap({{300, 100}});
    EXPECT_EQ(tap.pointCount(), 1);
    EXPECT_FALSE(tap.isEnough());
    // Six points satisfy the count, but the spread is 29 both ways; the next case reaches 30
    // across and passes.
    EXPECT_FALSE(CashSignature({{0, 0, 5, 5, 10, 10, 15, 15, 20, 20, 29, 29}}).isEnough());
    EXPECT_TRUE(CashSignature({{0, 0, 5, 5, 10, 10, 15, 15, 20, 20, 30, 29}}).isEnough());
    // x never changes, so the 30 units down suffice alone. They are reached only by taking the
    // three strokes together.
    EXPECT_TRUE(CashSignature({{100, 0, 100, 5}, {100, 10, 100, 15}, {100, 20, 100, 30}}).isEnough());
    // The spread is wide, but five points are one too few.
    EXPECT_FALSE(CashSignature({{0, 0, 100, 100, 200, 200}, {300, 0, 400, 100}}).isEnough());
}

TEST(CashSignatureTest, JsonIsExactAndReadingIsAllOrNothing) {
    const CashSignature signature({{10, 20, 14, 22}, {300, 100}});
    EXPECT_EQ(dumpJson(signature.toJson()),
              QStringLiteral(R"({"v":1,"w":600,"h":200,"s":[[10,20,14,22],[300,100]]})"));
    EXPECT_EQ(CashSignature::fromJson(signature.toJson()), signature);
    // The same object wrapped as JSON text must read back to an equal signature.
    EXPECT_EQ(CashSignature::fromJson(Json(dumpJson(signature.toJson()).toStdString())), signature);
    // Numbers written with a zero fraction count as whole, in the header fields as well as in the
    // points.
    EXPECT_EQ(CashSignature::fromJson(Json::parse(R"({"v":1.0,"w":600.0,"h":200,"s":[[12.0,7]]})")),
              CashSignature({{12, 7}}));
    // 4294967297 is 2 to the power of 32 plus 1 and would become 1 if cut to 32 bits, so it shows
    // that the range is tested before narrowing. The text that breaks off is held in a JSON
    // string, so Json::parse succeeds and the refusal comes from fromJson.
    for (const char* json : {
             R"({"v":1,"w":800,"h":200,"s":[[1,1]]})",
             R"({"v":2,"w":600,"h":200,"s":[[1,1]]})",
             R"({"v":1,"w":600,"h":200,"s":[[12.5,1]]})",
             R"({"v":1,"w":600,"h":200,"s":[]})",
             R"({"v":1,"w":600,"h":200,"s":[[1,1],"x"]})",
             R"({"v":1,"w":600,"h":200,"s":[[1,"1"]]})",
             R"({"v":1,"w":600,"h":200,"s":[[1,1,2]]})",
             R"({"v":1,"w":600,"h":200,"s":[[1,4294967297]]})",
             R"({"v":1,"w":600,"h":200,"s":[[1,-1]]})",
             R"({"v":"1","w":600,"h":200,"s":[[1,1]]})",
             R"({"v":1,"w":600,"h":200})",
             R"("{\"v\":1,\"w\":600")",
             R"([1,600,200])",
         }) {
        EXPECT_FALSE(CashSignature::fromJson(Json::parse(json))) << json;
    }
}

TEST(CashSignatureTest, BitmapIsCroppedToTheInkPlusTwoDots) {
    // 288 dots: scale 0.48, canvas 288 × 96, pen radius 1.8.
    const BitImage corner = CashSignature({{0, 0}}).toBitmap(288);
    // Ink covers columns and rows 0 to 1. The margin cannot extend past the left or top edge, so
    // the box runs from 0 to 3 both ways.
    ASSERT_EQ(corner.width(), 4);
    ASSERT_EQ(corner.height(), 4);
    EXPECT_TRUE(corner.isDark(0, 0));
    EXPECT_TRUE(corner.isDark(1, 0));
    EXPECT_TRUE(corner.isDark(0, 1));
    // The centre of this dot has squared distance 4.5 from the pen, above 1.8 squared, which is
    // 3.24.
    EXPECT_FALSE(corner.isDark(1, 1));
    EXPECT_FALSE(corner.isDark(3, 3));

    // At the far right the crop stops at the canvas edge: ink from column 286, box from 284 to 287.
    const BitImage edge = CashSignature({{600, 100}}).toBitmap(288);
    EXPECT_EQ(edge.width(), 4);
    // The pen is at (288, 48) and its ink begins at row 46, so the crop starts at row 44 and row 2
    // of the image is the first with ink.
    EXPECT_TRUE(edge.isDark(3, 2));
    EXPECT_FALSE(edge.isDark(0, 2));

    // Widths are clamped to 96..384: a full-width line spans the whole canvas.
    EXPECT_EQ(CashSignature({{0, 100, 600, 100}}).toBitmap(432).width(), 384);
    // The line touches both side edges, so cropping removes no columns and the image width equals
    // the clamped canvas width.
    EXPECT_EQ(CashSignature({{0, 100, 600, 100}}).toBitmap(10).width(), 96);
    // The outline reaches all four edges, so nothing is cropped and the positions below are also
    // canvas positions.
    const BitImage frame = CashSignature({{0, 0, 600, 0, 600, 200, 0, 200, 0, 0}}).toBitmap(384);
    EXPECT_EQ(frame.width(), 384);
    EXPECT_EQ(frame.height(), 128);
    EXPECT_TRUE(frame.isDark(192, 0));
    EXPECT_TRUE(frame.isDark(383, 64));
    EXPECT_FALSE(frame.isDark(192, 64));
}

TEST(CashSignatureTest, StrokesAreJoinedWithinButNotBetween) {
    const BitImage joined = CashSignature({{0, 100, 300, 100}}).toBitmap(300);
    const BitImage apart = CashSignature({{0, 100}, {300, 100}}).toBitmap(300);
    // Equal widths make the middle column the same place in both images, so the two checks differ
    // only in whether the gap was inked.
    ASSERT_EQ(joined.width(), apart.width());
    const int middle = joined.width() / 2;
    const int y = joined.height() / 2;
    EXPECT_TRUE(joined.isDark(middle, y));
    EXPECT_FALSE(apart.isDark(middle, y));
}

} // namespace
} // namespace tepali
