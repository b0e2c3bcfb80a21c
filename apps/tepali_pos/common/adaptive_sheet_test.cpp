/*
 * Opens adaptive sheets on a real window at chosen sizes and checks their form, their stillness
 * and the ways they close. The tests that need a result start a coroutine through the fixture,
 * which opens the sheet and writes into the shared `answer` once the sheet has finished; they then
 * tap, drag or reject and wait for `answer` to be filled. The layout tests open the sheet directly
 * and await no result. Where a test opens sheets in a loop, it flushes deferred deletions between
 * rounds, so that lookups by object name meet one sheet at a time.
 */
#include "apps/tepali_pos/common/adaptive_sheet.h"

#include <functional>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/child_widget.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_ui/testing/screen_checks.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

/// The content of a sheet: a title row with the close button and a button that pops "mesa 4".
QWidget* tableChooser(AdaptiveSheet* sheet) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 20);
    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Mesas"));
    titleRow->addWidget(title, 1);
    titleRow->addWidget(new AdaptiveSheetClose);
    column->addLayout(titleRow);
    auto* choose = new QPushButton(QStringLiteral("Mesa 4"));
    choose->setObjectName(QStringLiteral("mesa-4"));
    // The sheet is the connection's context, so the connection goes away with the sheet that the
    // lambda captures. The popped value is a QString inside a QVariant, the type chooseTable asks
    // for when it reads it back.
    QObject::connect(choose, &QPushButton::clicked, sheet, [sheet] { sheet->pop(QStringLiteral("mesa 4")); });
    column->addWidget(choose);
    return content;
}

/// The chooser with a note under its button that the button shows: the content grows while open.
QWidget* growingChooser(AdaptiveSheet* sheet) {
    QWidget* content = tableChooser(sheet);
    auto* note = new QLabel(QStringLiteral("La mesa 4 tiene una cuenta abierta.\nSe junta con la nueva."));
    // Hidden before it joins the layout, so it takes no room until the button shows it and the
    // content then really grows.
    note->hide();
    auto* show = new QPushButton(QStringLiteral("Ver nota"));
    show->setObjectName(QStringLiteral("ver-nota"));
    QObject::connect(show, &QPushButton::clicked, note, &QWidget::show);
    content->layout()->addWidget(show);
    content->layout()->addWidget(note);
    return content;
}

/// Opens the chooser and keeps what it answers.
QCoro::Task<> chooseTable(QWidget* context, std::optional<std::optional<QString>>* answer) {
    std::function<QWidget*(AdaptiveSheet*)> builder = tableChooser;
    // Filled only once the sheet has finished. A popped value gives an outer and an inner optional
    // that are both set; a sheet closed without one gives a set outer optional around an empty
    // inner one, so "closed" and "chosen" stay apart.
    QCoro::Task<std::optional<QString>> opened = showAdaptiveSheet<QString>(context, builder);
    *answer = co_await opened;
}

class AdaptiveSheetTest : public PosThemedTest {
protected:
    // Opens the chooser on a window of `size`. The window is resized and shown first, because the
    // form of the sheet depends on the window's size. The returned sheet belongs to the window and
    // is deleted later by showAdaptiveSheet, so the pointer must not be used after the deferred
    // deletions have run.
    AdaptiveSheet* openOn(QSize size) {
        window.resize(size);
        window.show();
        // A QCoro task runs at once up to its first suspension, so the sheet is already open when
        // the next line looks for it. Dropping the returned task does not stop the coroutine.
        chooseTable(&window, &answer);
        return &test::childOf<AdaptiveSheet>(window);
    }

    QWidget window;
    test::WidgetDriver driver{&window};
    // The outer optional is empty while the sheet is open; the inner one is what the sheet
    // answered. Reset it before opening another sheet, or the next wait ends at once on the old
    // answer.
    std::optional<std::optional<QString>> answer;
};

// The cases sit on both sides of the 720 by 500 limit: 499 high and 719 wide each miss it by one
// pixel, and 720 by 500 is the smallest window that gets the dialog.
TEST_F(AdaptiveSheetTest, FormFollowsTheWindowSize) {
    const struct {
        QSize window;
        bool wide;
    } cases[] = {{{720, 499}, false}, {{720, 500}, true}, {{719, 900}, false}, {{1280, 800}, true}};
    for (const auto& c : cases) {
        AdaptiveSheet* sheet = openOn(c.window);
        EXPECT_EQ(sheet->wide(), c.wide) << c.window.width() << " x " << c.window.height();
        auto& close = driver.child<AdaptiveSheetClose>(QStringLiteral("cerrar-ventana"));
        EXPECT_EQ(close.isVisible(), c.wide);
        EXPECT_EQ(AdaptiveSheet::isWide(&close), c.wide);
        const QRect panel = driver.find(QStringLiteral("hoja-adaptable")).geometry();
        if (c.wide) {
            // Both sides of the minimum are met: the 720 window gives 672, and the 1280 window
            // would give 1232 but stops at the default maximum of 1040.
            EXPECT_EQ(panel.width(), std::min(1040, c.window.width() - 48));
            EXPECT_NEAR(panel.center().y(), c.window.height() / 2, 1);
        } else {
            EXPECT_EQ(panel.width(), c.window.width());
            // QRect::bottom() is the last row inside the rectangle, hence the one less than the
            // window's height.
            EXPECT_EQ(panel.bottom(), c.window.height() - 1) << "a bottom sheet rests on the window's bottom";
        }
        saveScreenshot(&window, QStringLiteral("sheet-%1x%2").arg(c.window.width()).arg(c.window.height()));
        sheet->reject();
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
        answer.reset();
        // The finished sheet was only marked with deleteLater; it is deleted here so that the next
        // round finds its own sheet and close button.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A centred sheet whose content grows keeps its top and grows downwards: re-centred, it moved every
// control up by half of what came.
TEST_F(AdaptiveSheetTest, AGrowingDialogMovesNoControl) {
    window.resize(1280, 800);
    window.show();
    std::function<QWidget*(AdaptiveSheet*)> builder = growingChooser;
    AdaptiveSheet* sheet = openAdaptiveSheet(&window, builder);
    test::WidgetDriver::settle();
    ASSERT_TRUE(sheet->wide());
    test::StillnessCheck still(driver);
    driver.tap(QStringLiteral("ver-nota"));
    EXPECT_THAT(still.moved(), testing::IsEmpty());
    sheet->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A sheet that takes its most shows its content whole inside the panel (the bottom sheet's handle
// included) and keeps its size as the content grows.
TEST_F(AdaptiveSheetTest, TheTallestSheetShowsItsContentWholeAndKeepsItsSize) {
    // The first size gives the bottom sheet and the second the centred dialog.
    for (const QSize size : {QSize(360, 640), QSize(1280, 800)}) {
        window.resize(size);
        window.show();
        // The content keeps its rows at the top of the room it is given, as a scrolling page does.
        std::function<QWidget*(AdaptiveSheet*)> builder = [](AdaptiveSheet* opened) {
            QWidget* content = growingChooser(opened);
            static_cast<QVBoxLayout*>(content->layout())->addStretch(1);
            return content;
        };
        AdaptiveSheetOptions options;
        options.tallest = true;
        AdaptiveSheet* sheet = openAdaptiveSheet(&window, builder, options);
        test::WidgetDriver::settle();
        const QWidget& panel = driver.find(QStringLiteral("hoja-adaptable"));
        const QRect placed = panel.geometry();
        // Whole pixels by integer division: 640 gives 576 for the bottom sheet and 800 gives 736
        // for the dialog.
        EXPECT_EQ(placed.height(), sheet->wide() ? size.height() * 92 / 100 : size.height() * 9 / 10);
        // Direct children only, because their geometry is in the panel's coordinates and can be
        // compared with its rect; a deeper widget's geometry is relative to its own parent.
        for (const QWidget* inside : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_TRUE(panel.rect().contains(inside->geometry())) << size.width();
        }
        test::StillnessCheck still(driver);
        driver.tap(QStringLiteral("ver-nota"));
        EXPECT_THAT(still.moved(), testing::IsEmpty());
        EXPECT_EQ(panel.geometry(), placed);
        sheet->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The close button is as large as a finger.
TEST_F(AdaptiveSheetTest, TheCloseButtonIsLargeEnoughForAFinger) {
    AdaptiveSheet* sheet = openOn({1280, 800});
    test::WidgetDriver::settle();
    EXPECT_THAT(test::containmentFaults(driver).filter(QStringLiteral("cerrar-ventana")), testing::IsEmpty());
    sheet->reject();
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
}

TEST_F(AdaptiveSheetTest, OutsideASheetTheCloseButtonShowsNothing) {
    window.show();
    auto* close = new AdaptiveSheetClose(&window);
    EXPECT_FALSE(AdaptiveSheet::isWide(close));
    EXPECT_FALSE(close->isVisible());
}

TEST_F(AdaptiveSheetTest, PoppedValueComesBackAndTheBarrierGivesNone) {
    AdaptiveSheet* sheet = openOn({1024, 768});
    EXPECT_EQ(AdaptiveSheet::of(&driver.find<QPushButton>(QStringLiteral("mesa-4"))), sheet);
    driver.tap(QStringLiteral("mesa-4"));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::optional<QString>(QStringLiteral("mesa 4")));

    answer.reset();
    sheet = openOn({400, 800});
    // Near the top of an 800 high window, above the bottom sheet, so the click lands on the
    // barrier.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(200, 20));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::nullopt);
}

TEST_F(AdaptiveSheetTest, BottomSheetClosesWhenDraggedDown) {
    openOn({400, 800});
    QWidget* panel = &driver.find(QStringLiteral("hoja-adaptable"));
    const int top = panel->y();
    // Twenty pixels down, from 10 to 30: too short to close the sheet.
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(200, 10));
    QTest::mouseMove(panel, QPoint(200, 30));
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(200, 30));
    EXPECT_EQ(panel->y(), top) << "a short drag springs back";
    EXPECT_FALSE(answer.has_value());

    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(200, 10));
    // Moves a whole panel height below the press with the left button held. The point lies beyond
    // the panel's lower edge, so the event is sent straight to the panel.
    QMouseEvent far(QEvent::MouseMove, QPointF(200, 10 + panel->height()),
                    panel->mapToGlobal(QPointF(200, 10 + panel->height())), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &far);
    QTest::mouseRelease(panel, Qt::LeftButton);
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::nullopt);
}

TEST_F(AdaptiveSheetTest, RefusedCloseKeepsTheSheetOpen) {
    AdaptiveSheet* sheet = openOn({1024, 768});
    sheet->setCloseRefused(true);
    driver.tap(QStringLiteral("cerrar-ventana"));
    QTest::keyClick(sheet, Qt::Key_Escape);
    // The dialog is at most 976 wide in this 1024 window, which leaves 24 pixels at each side, so
    // (5, 5) is on the barrier.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(answer.has_value());
    // Once closing is allowed again the same button works, which shows that the refusal, and not
    // the tap, kept the sheet open.
    sheet->setCloseRefused(false);
    driver.tap(QStringLiteral("cerrar-ventana"));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::nullopt);
}

} // namespace
} // namespace tepali
