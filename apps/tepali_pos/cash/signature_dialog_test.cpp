/*
 * Opens the signature dialog over a window and signs on it with synthetic mouse events, checking
 * the buttons, the missing-signature line and the answer the dialog gives. The fixture starts the
 * dialog as a task that writes into `answer` when it closes, so a test acts on the open dialog and
 * then waits for the answer. `drag` and `line` make the strokes: one point is a mere click,
 * several are a drawn line.
 */
#include "apps/tepali_pos/cash/signature_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "apps/tepali_pos/common/pos_dialog.h"
#include "apps/tepali_pos/cash/signature_pad.h"
#include "tepali_ui/testing/screen_checks.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {
using SignatureAnswer = std::optional<std::optional<CashSignature>>;

// Writes the answer only after the dialog has closed. The outer optional stays empty until then;
// the inner one is empty when the dialog was left without signing.
QCoro::Task<> askSignature(SignatureDialog* dialog, SignatureAnswer* answer) {
    auto asked = awaitDialog(dialog);
    *answer = co_await std::move(asked);
}

/// Presses on the pad at `points`' first, moves through the rest with the button held and lets go.
void drag(QWidget* pad, const QList<QPointF>& points) {
    // Delivers straight to the pad and returns once it has been handled, so its effects can be
    // checked at once. Positions may lie outside the pad, as they do when a held drag leaves it.
    const auto send = [pad](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, pad->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(pad, &event);
    };
    send(QEvent::MouseButtonPress, points.first(), Qt::LeftButton);
    // Not entered for a single point, which leaves a press and a release: a stroke of one point.
    for (qsizetype i = 1; i < points.size(); ++i) {
        send(QEvent::MouseMove, points[i], Qt::LeftButton);
    }
    send(QEvent::MouseButtonRelease, points.last(), Qt::NoButton);
}

/// A straight line of `steps` moves from `from` to `to`.
QList<QPointF> line(QPointF from, QPointF to, int steps = 20) {
    QList<QPointF> points;
    // Both ends are included, so 20 steps give 21 points: one press and 20 moves.
    for (int i = 0; i <= steps; ++i) {
        points.append(from + (to - from) * (qreal(i) / steps));
    }
    return points;
}

// Each test starts with the dialog open, nothing drawn and `answer` empty.
class SignatureDialogTest : public PosThemedTest {
protected:
    void SetUp() override {
        PosThemedTest::SetUp();
        window.resize(1024, 700);
        window.show();
        dialog = new SignatureDialog(&window, QStringLiteral("Marta"),
                                     QStringLiteral("Efectivo contado: S/ 120.00"));
        askSignature(dialog, &answer);
        // Lets the dialog be shown and laid out, which is when the pad gets its size; the tests
        // place their points relative to that size.
        QApplication::processEvents();
        pad = &driver.find<SignaturePad>(QStringLiteral("lienzo-firma"));
        confirm = &driver.find<QPushButton>(QStringLiteral("firmar-cierre"));
    }

    bool missingShown() const { return driver.child<QLabel>(QStringLiteral("aviso-firma")).isVisible(); }

    void snap(const QString& name) {
        QApplication::processEvents();
        saveScreenshot(&window, name);
    }

    QWidget window;
    test::WidgetDriver driver{&window};
    SignatureDialog* dialog = nullptr;
    SignaturePad* pad = nullptr;
    QPushButton* confirm = nullptr;
    SignatureAnswer answer;
};

TEST_F(SignatureDialogTest, ShowsWhoSignsForWhat) {
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("texto-dialogo")).text(),
              QStringLiteral("Efectivo contado: S/ 120.00 · Firma: Marta"));
    // Exact despite the integer division, since the maximum width of 900 and three times the free
    // height are both multiples of three.
    EXPECT_EQ(pad->width(), 3 * pad->height());
    EXPECT_LE(pad->width(), SignatureDialog::kMaxPadWidth);
    EXPECT_FALSE(confirm->isEnabled());
    EXPECT_TRUE(missingShown());
    snap(QStringLiteral("signature-empty"));
    // Four pixels in from the bottom right corner, on the page and well clear of the pad and
    // buttons.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(dialog->width() - 4, dialog->height() - 4));
    EXPECT_TRUE(dialog->isVisible()) << "a click beside the pad does not close it";
    driver.tap(QStringLiteral("volver-firma"));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
    // The dialog has answered, and the answer is that nothing was signed.
    EXPECT_EQ(*answer, std::nullopt);
}

TEST_F(SignatureDialogTest, AClickIsNoSignatureButADragIs) {
    drag(pad, {QPointF(100, 60)});
    EXPECT_EQ(pad->strokes().size(), 1);
    EXPECT_FALSE(confirm->isEnabled()) << "a dot is not enough";
    EXPECT_TRUE(missingShown());

    // Adds a second stroke to the dot. The verdict is renewed when the stroke ends, so the button
    // is already enabled when `drag` returns.
    drag(pad, line(QPointF(100, 100), QPointF(200, 120)));
    EXPECT_TRUE(confirm->isEnabled());
    EXPECT_FALSE(missingShown());
    snap(QStringLiteral("signature-enough"));

    driver.tap(QStringLiteral("borrar-firma"));
    EXPECT_TRUE(pad->strokes().isEmpty());
    EXPECT_FALSE(confirm->isEnabled());
    // Ends the waiting task while `answer`, which it writes to, still exists.
    dialog->reject();
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
}

// The line that asks for the signature goes once it is enough: the buttons under the pad stay where
// the finger is.
TEST_F(SignatureDialogTest, SigningMovesNoButton) {
    // Made before the stroke, so that it has the places from before the line disappears to compare
    // with.
    test::StillnessCheck still(driver);
    drag(pad, line(QPointF(40, 30), QPointF(160, 50)));
    test::WidgetDriver::settle();
    // Proves that the line did go; otherwise the check below would pass without testing anything.
    ASSERT_FALSE(missingShown());
    EXPECT_THAT(still.moved(), ::testing::IsEmpty());
}

TEST_F(SignatureDialogTest, ADragPastThePadStaysOnIt) {
    const QSize size = pad->size();
    // This drag leaves by the top right, the next by the bottom left, so all four sides are
    // overrun.
    drag(pad, line(QPointF(40, size.height() / 2.0), QPointF(size.width() + 150, -80)));
    drag(pad, line(QPointF(size.width() / 2.0, 40), QPointF(-60, size.height() + 90)));
    ASSERT_TRUE(confirm->isEnabled());
    QTest::mouseClick(confirm, Qt::LeftButton);
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->has_value());
    bool reachedEdges = false;
    for (const CashSignature::Stroke& stroke : (*answer)->strokes()) {
        // A stroke is a flat list of x and y in turn, hence the step of two. The answer's
        // coordinates run to 600 by 200 whatever the pad's size in pixels, matching its three to
        // one shape.
        for (qsizetype i = 0; i + 1 < stroke.size(); i += 2) {
            EXPECT_TRUE(stroke[i] >= 0 && stroke[i] <= 600 && stroke[i + 1] >= 0 && stroke[i + 1] <= 200)
                << stroke[i] << ", " << stroke[i + 1];
            // Landing exactly on the right or top edge shows that points beyond it were moved onto
            // it, not dropped.
            reachedEdges = reachedEdges || stroke[i] == 600 || stroke[i + 1] == 0;
        }
    }
    EXPECT_TRUE(reachedEdges) << "points past the pad are held at its edge";
}

TEST_F(SignatureDialogTest, PastEightyStrokesATouchDrawsNothing) {
    for (int i = 0; i < SignaturePad::kMaxStrokes; ++i) {
        drag(pad, {QPointF(20 + 3 * i, 30)});
    }
    ASSERT_EQ(pad->strokes().size(), SignaturePad::kMaxStrokes);
    // One touch too many. If its moves were not dropped they would lengthen the last accepted
    // stroke, which is why that stroke's size is checked below.
    drag(pad, line(QPointF(20, 100), QPointF(300, 120)));
    EXPECT_EQ(pad->strokes().size(), SignaturePad::kMaxStrokes);
    EXPECT_EQ(pad->strokes().last().size(), 1) << "the moves of an ignored touch are dropped";

    driver.tap(QStringLiteral("borrar-firma"));
    drag(pad, line(QPointF(20, 100), QPointF(300, 120)));
    EXPECT_EQ(pad->strokes().size(), 1) << "after clearing, drawing works again";
    EXPECT_TRUE(confirm->isEnabled());
    dialog->reject();
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
}

} // namespace
} // namespace tepali
