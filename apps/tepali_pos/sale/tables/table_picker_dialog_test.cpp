/*
 * Drives the table picker as a user would, with real clicks on tiles, on the cancel button and
 * outside the card, and checks what its coroutines answer. The fixture opens a window over
 * demonstration data; pick() starts the question and finds the dialog, and run() stores the answer
 * once the dialog closes. Between a click and its check the tests call settle(), so that pending
 * events are handled before the state is read.
 */
#include "apps/tepali_pos/sale/tables/table_picker_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "apps/tepali_pos/sale/testing/window_content.h"
#include "apps/tepali_pos/testing/child_widget.h"
#include "tepali_ui/testing/screenshots.h"

namespace tepali {
namespace {

using test::WidgetDriver;

/// The picker over the demonstration's tables, Mesa 1 and Mesa 2 holding one saved account.
class TablePickerDialogTest : public PosThemedTest {
protected:
    void SetUp() override {
        PosThemedTest::SetUp();
        // One ticket holds two of the eight tables, which leaves the six free ones that the hint
        // counts.
        data.restoreOperations(
            std::nullopt, std::nullopt,
            {test::dineIn(QStringLiteral("a"), {QStringLiteral("t-1"), QStringLiteral("t-2")},
                          {test::lineOf(QStringLiteral("p-chicha"), QStringLiteral("l1"))})},
            {});
        // Wider than the card's limit of 560, so there is room beside the card for a tap outside
        // it.
        window.resize(1024, 768);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    // run() goes as far as its wait for the dialog and then returns, so its task can be dropped
    // here. The dialog is looked up again on every call, because each question creates a new one.
    void pick(TablePick purpose, QStringList ticketTables) {
        run(purpose, std::move(ticketTables));
        WidgetDriver::settle();
        dialog = &test::childOf<TablePickerDialog>(window);
    }

    // Resumes when the dialog closes and writes to the fixture, so a test should see the dialog
    // closed before it ends.
    QCoro::Task<> run(TablePick purpose, QStringList ticketTables) {
        auto asked = pickTablesFor(&window, data.tickets(), data.tables(), purpose, std::move(ticketTables));
        answer = co_await std::move(asked);
    }

    QAbstractButton& tile(const QString& id) const {
        return driver.find<QAbstractButton>(QStringLiteral("mesa-") + id);
    }

    QString text(const QString& key) const { return driver.find<QLabel>(key).text(); }

    PosData data{std::make_unique<DemoBackend>(), std::make_shared<FixedClock>(test::limaAt(20, 0))};
    QWidget window;
    test::WidgetDriver driver{&window};
    TablePickerDialog* dialog = nullptr;
    // The outer optional is empty while the question is open; the inner one is empty when the user
    // cancelled. Tests therefore check has_value() before comparing the answer.
    std::optional<std::optional<QStringList>> answer;
};

TEST_F(TablePickerDialogTest, ABusyTileIgnoresClicks) {
    pick(TablePick::save, {});
    EXPECT_EQ(text(QStringLiteral("titulo-dialogo")), QStringLiteral("¿En qué mesa?"));
    EXPECT_EQ(text(QStringLiteral("mesas-libres")), QStringLiteral("Toca una mesa libre · 6 libres"));
    EXPECT_EQ(tile(QStringLiteral("t-1")).accessibleName(), QStringLiteral("Mesa 1, ocupada"));
    EXPECT_EQ(tile(QStringLiteral("t-3")).accessibleName(), QStringLiteral("Mesa 3, libre"));
    EXPECT_LE(dialog->card()->width(), TablePickerDialog::kMaxWidth);
    saveScreenshot(&window, QStringLiteral("elegir-mesa"));

    // Mesa 2 belongs to the saved account, so nothing may happen: no answer, and the dialog stays
    // open. The click on the free Mesa 5 afterwards shows that the same dialog still takes a
    // choice.
    QTest::mouseClick(&tile(QStringLiteral("t-2")), Qt::LeftButton);
    WidgetDriver::settle();
    EXPECT_FALSE(answer.has_value());
    EXPECT_TRUE(dialog->isVisible());

    QTest::mouseClick(&tile(QStringLiteral("t-5")), Qt::LeftButton);
    WidgetDriver::settle();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, QStringList{QStringLiteral("t-5")});
}

// Clicks the same free table for every purpose, so the difference in the answers comes from the
// purpose alone: to move drops t-1 and t-2, to join keeps them in front of t-4.
TEST_F(TablePickerDialogTest, AnswersTheTicketsTablesForEachUse) {
    const struct {
        TablePick purpose;
        QStringList ticketTables;
        const char* title;
        QStringList tables;
    } cases[] = {
        {TablePick::save, {}, "¿En qué mesa?", {QStringLiteral("t-4")}},
        {TablePick::move,
         {QStringLiteral("t-1"), QStringLiteral("t-2")},
         "¿A qué mesa se mueve la cuenta?",
         {QStringLiteral("t-4")}},
        {TablePick::join,
         {QStringLiteral("t-1"), QStringLiteral("t-2")},
         "¿Qué mesa se une a la cuenta?",
         {QStringLiteral("t-1"), QStringLiteral("t-2"), QStringLiteral("t-4")}},
    };
    for (const auto& c : cases) {
        // Without this, the answer of the previous case would satisfy the check below even if no
        // new one came.
        answer.reset();
        pick(c.purpose, c.ticketTables);
        EXPECT_EQ(text(QStringLiteral("titulo-dialogo")), QString::fromUtf8(c.title));
        QTest::mouseClick(&tile(QStringLiteral("t-4")), Qt::LeftButton);
        WidgetDriver::settle();
        ASSERT_TRUE(answer.has_value()) << c.title;
        EXPECT_EQ(*answer, c.tables) << c.title;
    }
}

// Gives every table its own ticket, named after the table so that the ids differ. Even the table
// of the ticket being moved is busy, so cancelling is the way left to close the picker.
TEST_F(TablePickerDialogTest, WithoutAFreeTableEveryTileIsFadedAndCancelAnswersNothing) {
    QList<Ticket> everyTable;
    for (const PosTable& table : data.tables()) {
        everyTable.append(
            test::dineIn(table.id, {table.id},
                         {test::lineOf(QStringLiteral("p-chicha"), table.id + QStringLiteral("-1"))}));
    }
    data.restoreOperations(std::nullopt, std::nullopt, everyTable, {});
    pick(TablePick::move, {QStringLiteral("t-1")});
    EXPECT_EQ(text(QStringLiteral("mesas-libres")), QStringLiteral("No hay mesas libres"));
    for (const PosTable& table : data.tables()) {
        EXPECT_FALSE(tile(table.id).isEnabled()) << table.id.toStdString();
    }
    saveScreenshot(&window, QStringLiteral("elegir-mesa-ninguna-libre"));
    driver.tap(QStringLiteral("cancelar-dialogo"));
    WidgetDriver::settle();
    // Tells a cancelled question from one that is still open; only the first has an answer to
    // compare.
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, std::nullopt);
}

TEST_F(TablePickerDialogTest, ABusinessWithoutTablesCanOnlyCancel) {
    std::optional<std::optional<QString>> chosen;
    // The coroutine reaches the test's variables through this lambda's captures, which live in the
    // lambda and not in the coroutine's frame. It is kept in a named variable so that it still
    // exists when the dialog closes and the coroutine resumes.
    const auto run = [&]() -> QCoro::Task<> {
        auto asked = pickTable(
            &window, {}, [](const QString&) { return false; }, tablePickTitle(TablePick::save));
        chosen = co_await std::move(asked);
    };
    run();
    WidgetDriver::settle();
    dialog = &test::childOf<TablePickerDialog>(window);
    EXPECT_EQ(text(QStringLiteral("sin-mesas")),
              QStringLiteral("Este negocio aún no tiene mesas configuradas."));
    // The hint about free tables is left out, so the message in the body is the only explanation.
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("mesas-libres")), nullptr);
    saveScreenshot(&window, QStringLiteral("elegir-mesa-sin-mesas"));
    // A tap outside the card closes it.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    WidgetDriver::settle();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, std::nullopt);
}

} // namespace
} // namespace tepali
