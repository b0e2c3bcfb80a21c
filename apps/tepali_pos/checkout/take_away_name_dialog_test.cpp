/*
 * Drives the take-away name dialog with real key presses and clicks inside a test window and
 * checks the answer its coroutine gives. Each test opens the dialog through the fixture or
 * askName, acts on it, then waits for the shared answer to be filled. The cases cover the ways of
 * closing, the removal button, the length limit, a narrow window, a sheet underneath and deletion
 * while open.
 */
#include "apps/tepali_pos/checkout/take_away_name_dialog.h"

#include <functional>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/child_widget.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"
#include "tepali_ui/widgets/window_layer.h"

namespace tepali {
namespace {
using test::WidgetDriver;

/// Asks for the name and keeps the answer once the dialog closes.
QCoro::Task<> askName(QWidget* context, std::optional<QString> current,
                      std::optional<std::optional<QString>>* answer) {
    // The task runs at once up to its first wait, so the dialog exists when askName returns to the
    // test. The answer is written through a plain pointer, whose target must outlive the wait.
    auto asked = askTakeAwayName(context, std::move(current));
    *answer = co_await std::move(asked);
}

// Holds one window and one answer slot for each test. open empties the slot and starts the
// question; awaitAnswer waits for the slot and must run before the next open, so that only one
// dialog is alive at a time.
class TakeAwayNameDialogTest : public PosThemedTest {
protected:
    void SetUp() override {
        PosThemedTest::SetUp();
        window.resize(800, 600);
        window.show();
    }

    TakeAwayNameDialog* open(std::optional<QString> current) {
        // Without this, a later case in the same test would take the previous answer for its own
        // and stop waiting too early.
        answer.reset();
        // The returned task is dropped on purpose: a QCoro coroutine keeps running without it and
        // fills the answer later.
        askName(&window, std::move(current), &answer);
        auto* dialog = &test::childOf<TakeAwayNameDialog>(window);
        QCoreApplication::processEvents();
        return dialog;
    }

    /// Waits for the answer and lets the closed dialog go.
    std::optional<QString> awaitAnswer() {
        EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
        // Deferred deletions are not handled by a plain processEvents call here, so they are sent
        // explicitly. Otherwise the next open could find the closed dialog still among the
        // window's children.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // After a timeout this reads the same as a cancelled dialog; the expectation above is what
        // marks the failure.
        return answer.value_or(std::nullopt);
    }

    static QLineEdit& field(TakeAwayNameDialog* dialog) {
        return WidgetDriver(dialog).find<QLineEdit>(QStringLiteral("campo-nombre-cliente"));
    }

    QWidget window;
    WidgetDriver driver{&window};
    // The outer optional says whether the dialog has answered, the inner one what it answered.
    // Unset means still waiting, a set outer with an empty inner means cancelled, and an inner
    // empty text means the name is to be removed.
    std::optional<std::optional<QString>> answer;
};

TEST_F(TakeAwayNameDialogTest, AnswersWhatTheWorkerChose) {
    using Act = std::function<void(TakeAwayNameDialog*)>;
    // Each row gives the starting name, the action and the expected answer. An expected QString()
    // is an empty text and differs from std::nullopt, which keeps removing a name apart from
    // cancelling.
    const struct {
        const char* name;
        std::optional<QString> current;
        Act act;
        std::optional<QString> expected;
    } cases[] = {
        {"save keeps the spaces typed", std::nullopt,
         [](TakeAwayNameDialog* d) {
             QTest::keyClicks(&field(d), QStringLiteral("  Rosa  "));
             WidgetDriver(d).tap(QStringLiteral("guardar-nombre-cliente"));
         },
         QStringLiteral("  Rosa  ")},
        {"enter saves like the button", QStringLiteral("Rosa"),
         [](TakeAwayNameDialog* d) {
             // The keys land after the prefilled text, so "Rosa" becomes "Rosa M.".
             QTest::keyClicks(&field(d), QStringLiteral(" M."));
             QTest::keyClick(&field(d), Qt::Key_Return);
         },
         QStringLiteral("Rosa M.")},
        {"an emptied field saves the empty text", QStringLiteral("Rosa"),
         [](TakeAwayNameDialog* d) {
             field(d).clear();
             WidgetDriver(d).tap(QStringLiteral("guardar-nombre-cliente"));
         },
         QString()},
        {"remove answers the empty text", QStringLiteral("Rosa"),
         [](TakeAwayNameDialog* d) { WidgetDriver(d).tap(QStringLiteral("quitar-nombre-dialogo")); },
         QString()},
        {"cancel answers nothing", QStringLiteral("Rosa"),
         [](TakeAwayNameDialog* d) {
             // Changes the field first, to show that cancelling drops what was typed.
             QTest::keyClicks(&field(d), QStringLiteral("x"));
             WidgetDriver(d).tap(QStringLiteral("cancelar-dialogo"));
         },
         std::nullopt},
        {"escape answers nothing", std::nullopt,
         [](TakeAwayNameDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, std::nullopt},
        {"a click outside answers nothing", std::nullopt,
         [](TakeAwayNameDialog* d) { QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(4, 4)); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TakeAwayNameDialog* dialog = open(c.current);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(field(dialog).text(), c.current.value_or(QString()));
        c.act(dialog);
        // QString compares null and empty texts as equal, so the row's QString() matches whichever
        // of the two the dialog gives.
        EXPECT_EQ(awaitAnswer(), c.expected);
    }
}

TEST_F(TakeAwayNameDialogTest, OffersRemovalOnlyForACurrentName) {
    for (const std::optional<QString>& current :
         {std::optional<QString>(), std::optional(QStringLiteral("Rosa"))}) {
        TakeAwayNameDialog* dialog = open(current);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(driver.child<QPushButton>(QStringLiteral("quitar-nombre-dialogo")).isVisible(),
                  current.has_value());
        EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return field(dialog).hasFocus(); }))
            << "the field takes the focus";
        saveScreenshot(&window, current ? QStringLiteral("take-away-name-current")
                                        : QStringLiteral("take-away-name-new"));
        // Closes this round's dialog, so that the next round opens its own with the other starting
        // value.
        dialog->reject();
        awaitAnswer();
    }
}

TEST_F(TakeAwayNameDialogTest, TheThirtyFirstCharacterIsRefused) {
    TakeAwayNameDialog* dialog = open(std::nullopt);
    const QString thirty = QStringLiteral("Rosa Maria de los Angeles Quis");
    ASSERT_EQ(thirty.size(), 30);
    // Types 32 characters; the field takes the first 30 and ignores "p" and "e".
    QTest::keyClicks(&field(dialog), thirty + QStringLiteral("pe"));
    EXPECT_EQ(field(dialog).text(), thirty);
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("contador-nombre-cliente")).text(), QStringLiteral("30/30"));
    saveScreenshot(&window, QStringLiteral("take-away-name-full"));
    QTest::keyClick(&field(dialog), Qt::Key_Return);
    EXPECT_EQ(awaitAnswer(), thirty);
}

TEST_F(TakeAwayNameDialogTest, ButtonsStackOnANarrowWindow) {
    window.resize(300, 600);
    TakeAwayNameDialog* dialog = open(QStringLiteral("Rosa"));
    const auto* save = &driver.find<QPushButton>(QStringLiteral("guardar-nombre-cliente"));
    const auto* remove = &driver.find<QPushButton>(QStringLiteral("quitar-nombre-dialogo"));
    // Both corners are measured in the dialog's coordinates. Side by side they would share the
    // same y, so a greater y for the save button proves that the buttons are stacked.
    EXPECT_GT(save->mapTo(dialog, QPoint()).y(), remove->mapTo(dialog, QPoint()).y());
    EXPECT_TRUE(dialog->card()->rect().contains(save->mapTo(dialog->card(), save->rect().bottomRight())))
        << "the card grows to hold the stacked buttons";
    saveScreenshot(&window, QStringLiteral("take-away-name-narrow"));
    dialog->reject();
    awaitAnswer();
}

// The payment sheet asks for the name from inside itself: the dialog must lie over the sheet, centred
// on the window, and answer as anywhere else.
TEST_F(TakeAwayNameDialogTest, OpensOverAnAdaptiveSheet) {
    // Filled by the builder, which openAdaptiveSheet runs before it returns, so it is set when
    // askName uses it below.
    QPointer<QWidget> inside;
    AdaptiveSheet* sheet = openAdaptiveSheet(&window, [&](AdaptiveSheet*) {
        inside = new QWidget;
        return inside.data();
    });
    QCoreApplication::processEvents();
    askName(inside, QStringLiteral("Rosa"), &answer);
    auto* dialog = &test::childOf<TakeAwayNameDialog>(window);
    QCoreApplication::processEvents();
    // The list runs from the bottom layer to the top one, so the order matters as well as the
    // members.
    EXPECT_EQ(WindowLayer::shownLayers(&window), (QList<WindowLayer*>{sheet, dialog}));
    EXPECT_EQ(dialog->geometry(), window.rect());
    // One pixel of tolerance covers the rounding of a centre to whole pixels.
    EXPECT_NEAR(dialog->card()->geometry().center().x(), window.width() / 2, 1);
    QTest::keyClick(&field(dialog), Qt::Key_Return);
    EXPECT_EQ(awaitAnswer(), QStringLiteral("Rosa"));
    EXPECT_TRUE(sheet->isVisible()) << "closing the dialog leaves the sheet open";
    sheet->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A dialog can go while it is awaited (its screen closed under it): the caller hears nothing
// instead of waiting for ever.
TEST_F(TakeAwayNameDialogTest, ADialogDeletedWhileOpenAnswersNothing) {
    // Deletes the dialog directly, with no accept or reject before it, so the awaiting coroutine
    // has to notice the destruction itself.
    delete open(QStringLiteral("Rosa"));
    EXPECT_EQ(awaitAnswer(), std::nullopt);
}

} // namespace
} // namespace tepali
