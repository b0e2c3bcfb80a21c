/*
 * Drives the real dialog inside a window through taps and key strokes, and compares what it shows
 * and answers. Each test calls `open`, which starts a coroutine that waits for the dialog and
 * writes into `answer`; `awaitAnswer` later waits for that write. While `answer` is empty the
 * dialog has not finished, which is how the tests tell a refused save from an accepted one. The
 * fixture's `dialog` pointer must not be used once `awaitAnswer` has returned.
 */
#include "apps/tepali_pos/settings/items/stock_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/keyboard.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

using test::activateAsClicked;
using test::pressKey;
// The outer optional says whether the dialog has ended, the inner one what it answered: an engaged
// outer with an empty inner means it closed without a change. The coroutine writes through
// `answer`, so the target must live until the dialog ends.
QCoro::Task<> askStock(StockDialog* dialog, std::optional<std::optional<StockChange>>* answer) {
    auto asked = awaitDialog(dialog);
    *answer = co_await std::move(asked);
}

class StockDialogTest : public PosThemedTest {
protected:
    void SetUp() override {
        PosThemedTest::SetUp();
        window.resize(800, 700);
        window.show();
    }

    // The reset comes first, as a table test opens many dialogs on one fixture and the answer of
    // the last case would otherwise pass for this one's.
    void open(qint64 stock) {
        answer.reset();
        dialog = new StockDialog(&window, StockTarget::product, QStringLiteral("p-inca"),
                                 QStringLiteral("Inca Kola"), stock);
        askStock(dialog, &answer);
        QCoreApplication::processEvents();
    }

    // A hidden label counts as empty text. The preview depends on this: with nothing typed it
    // still holds "Quedará en 0" but is not visible.
    QString shownText(const char* key) const {
        const auto& label = driver.child<QLabel>(QString::fromLatin1(key));
        return label.isVisible() ? label.text() : QString();
    }

    QLineEdit& quantity() const { return driver.find<QLineEdit>(QStringLiteral("cantidad-stock")); }

    // Pending deferred deletes are delivered before returning, so that a finished dialog does not
    // linger beside the next one with the same keys. A timeout also returns none, but the failed
    // expectation has recorded it by then.
    std::optional<StockChange> awaitAnswer() {
        EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return answer.value_or(std::nullopt);
    }

    // The window is declared before the driver, which takes its address, and is therefore
    // destroyed after it.
    QWidget window;
    test::WidgetDriver driver{&window};
    StockDialog* dialog = nullptr;
    std::optional<std::optional<StockChange>> answer;
};

TEST_F(StockDialogTest, ChecksTheQuantityAgainstTheCurrentStock) {
    // An empty `preview` means the label is hidden, and a null `error` means the save must pass.
    // Preview and check are separate: 99996 added to 5 previews 100001 and is then refused for the
    // limit of 100 000.
    const struct {
        qint64 stock;
        StockMode mode;
        const char* typed;
        const char* preview;
        const char* error;
    } cases[] = {
        // A loss is typed as a negative number.
        {5, StockMode::add, "-2", "Quedará en 3", nullptr},
        {5, StockMode::add, "", "", "Escribe cuánto agregar (o restar)"},
        {5, StockMode::add, "-", "", "Escribe cuánto agregar (o restar)"},
        {5, StockMode::add, "2-", "", "Escribe cuánto agregar (o restar)"},
        {5, StockMode::add, "0", "Quedará en 5", "Escribe cuánto agregar (o restar)"},
        {5, StockMode::add, "99996", "Quedará en 100001", "El stock va hasta 100 000"},
        // Taking more than there is is not refused here: the count may go below zero.
        {5, StockMode::add, "-8", "Quedará en -3", nullptr},
        {5, StockMode::setTo, "", "", "Escribe cuántos quedan"},
        {5, StockMode::setTo, "100001", "Quedará en 100001", "El stock va de 0 a 100 000"},
        {5, StockMode::setTo, "-1", "Quedará en -1", "El stock va de 0 a 100 000"},
        {5, StockMode::setTo, "0", "Quedará en 0", nullptr},
        // Past what 64 bits hold: no wrapped preview, and a plain request for a number.
        {5, StockMode::add, "99999999999999999999", "", "Escribe cuánto agregar (o restar)"},
        {5, StockMode::add, "9223372036854775807", "", "Escribe cuánto agregar (o restar)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(codeOf(c.mode).toStdString()) + " " + c.typed);
        open(c.stock);
        // A new dialog starts in the adding mode, so only the setting cases tap a chip.
        if (c.mode == StockMode::setTo) {
            driver.tap(QStringLiteral("modo-stock-set"));
        }
        // Key strokes pass through the field's validator, which `setText` would go around.
        QTest::keyClicks(&quantity(), QString::fromLatin1(c.typed));
        EXPECT_EQ(shownText("vista-stock"), QString::fromUtf8(c.preview));
        driver.tap(QStringLiteral("guardar-stock"));
        QCoreApplication::processEvents();
        if (c.error) {
            EXPECT_EQ(shownText("error-stock"), QString::fromUtf8(c.error));
            EXPECT_FALSE(answer.has_value()) << "the dialog stays open";
            // A refused save leaves the dialog open, so the case closes it itself, and that must
            // answer no change.
            dialog->reject();
            EXPECT_EQ(awaitAnswer(), std::nullopt);
        } else {
            EXPECT_EQ(awaitAnswer(),
                      StockChange(StockTarget::product, QStringLiteral("p-inca"), QStringLiteral("Inca Kola"),
                                  c.mode, QString::fromLatin1(c.typed).toLongLong(), QString()));
        }
    }
}

TEST_F(StockDialogTest, TakesOnlyDigitsAndMinusAndClearsTheErrorOnEdit) {
    open(5);
    driver.tap(QStringLiteral("guardar-stock"));
    EXPECT_EQ(shownText("error-stock"), QStringLiteral("Escribe cuánto agregar (o restar)"));
    saveScreenshot(&window, QStringLiteral("stock-dialog-error"));
    // The letter and the point are dropped one by one while the digits stay, so "1a2.5" ends as
    // "125".
    QTest::keyClicks(&quantity(), QStringLiteral("1a2.5"));
    EXPECT_EQ(quantity().text(), QStringLiteral("125"));
    EXPECT_EQ(shownText("error-stock"), QString()) << "an edit clears the error";
    // The 125 would pass the checks and close the dialog; the field is emptied to bring the error
    // back for the mode change to clear.
    quantity().clear();
    driver.tap(QStringLiteral("guardar-stock"));
    ASSERT_EQ(shownText("error-stock"), QStringLiteral("Escribe cuánto agregar (o restar)"));
    driver.tap(QStringLiteral("modo-stock-set"));
    EXPECT_EQ(shownText("error-stock"), QString()) << "a mode change clears the error";
    QTest::keyClicks(&quantity(), QStringLiteral("12"));
    driver.find<QLineEdit>(QStringLiteral("nota-stock")).setText(QStringLiteral("  llegó el pedido "));
    saveScreenshot(&window, QStringLiteral("stock-dialog-set"));
    driver.tap(QStringLiteral("guardar-stock"));
    EXPECT_EQ(awaitAnswer(),
              StockChange(StockTarget::product, QStringLiteral("p-inca"), QStringLiteral("Inca Kola"),
                          StockMode::setTo, 12, QStringLiteral("  llegó el pedido ")))
        << "the note goes as typed";
}

// At the desk the count is typed and Enter saves it, through the same checks as "Guardar".
TEST_F(StockDialogTest, EnterConfirmsWhatIsTyped) {
    open(5);
    activateAsClicked(dialog);
    ASSERT_EQ(QApplication::focusWidget(), &quantity());
    // Nothing is typed yet, so Return has to meet the same refusal as the button.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(shownText("error-stock"), QStringLiteral("Escribe cuánto agregar (o restar)"));
    EXPECT_FALSE(answer.has_value()) << "the dialog stays open";
    QTest::keyClicks(&quantity(), QStringLiteral("-2"));
    // Qt reports the keypad's Enter as a key of its own, apart from Return, so one press of each
    // covers both.
    pressKey(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(awaitAnswer(), StockChange(StockTarget::product, QStringLiteral("p-inca"),
                                         QStringLiteral("Inca Kola"), StockMode::add, -2, QString()));
}

} // namespace
} // namespace tepali
