/*
 * Drives the kitchen order dialog by tapping widgets found by their object names, and checks the
 * `OrderRouting` it answers. A test calls `open`, which starts a coroutine that waits for the
 * dialog, works the controls, and then calls `awaitAnswer`, which runs events until that coroutine
 * has filled `answer`. The coroutine writes through a pointer into the fixture, so a test has to
 * close its dialog, by saving or by `reject`, before it ends or opens another.
 */
#include "apps/tepali_pos/settings/printers/order_routing_dialog.h"

#include <functional>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/keyboard.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "apps/tepali_pos/testing/tap_control.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

using test::tapControl;
// The outer optional tells that the dialog has closed, the inner one holds its outcome. A dialog
// closed without saving leaves an outer value with nothing inside, which differs from the empty
// outer optional of a dialog still open.
QCoro::Task<> askRouting(OrderRoutingDialog* dialog, std::optional<std::optional<OrderRouting>>* answer) {
    auto asked = awaitDialog(dialog);
    *answer = co_await std::move(asked);
}

QList<ProductCategory> carta() {
    return {
        ProductCategory(QStringLiteral("entradas"), QStringLiteral("Entradas"), QStringLiteral("#16A34A"), 1),
        ProductCategory(QStringLiteral("bebidas"), QStringLiteral("Bebidas"), QStringLiteral("#2563EB"), 2),
        ProductCategory(QStringLiteral("postres"), QStringLiteral("Postres"), QStringLiteral("#DB2777"), 3),
    };
}

// `isDefault` is the flag that makes the printer take kitchen orders: with false the dialog opens
// with printing switched off.
PrinterConfig printer(bool isDefault, std::optional<QStringList> categories) {
    return PrinterConfig({
        .id = QStringLiteral("p-barra"),
        .name = QStringLiteral("Barra"),
        .host = QStringLiteral("192.168.1.60"),
        .isDefault = isDefault,
        .categories = std::move(categories),
    });
}

class OrderRoutingDialogTest : public PosThemedTest {
public:
    // The window is shown because `isVisible` is false for the children of a hidden window, and
    // `shown` and `error` depend on it.
    void SetUp() override {
        PosThemedTest::SetUp();
        window.resize(800, 700);
        window.show();
    }

    // Clears the answer first: one left from an earlier case would satisfy `awaitAnswer` before
    // the new dialog had closed. The task returned by `askRouting` is dropped, as it has already
    // run to its first wait and finishes when the dialog closes.
    void open(PrinterConfig config, QList<ProductCategory> categories, bool only) {
        answer.reset();
        dialog = new OrderRoutingDialog(&window, std::move(config), std::move(categories), only);
        askRouting(dialog, &answer);
        QCoreApplication::processEvents();
    }

    // A widget that does not exist counts as not shown, so false does not tell hidden from absent.
    bool shown(const QString& key) const {
        const auto* widget = dialog->findChild<QWidget*>(key);
        return widget && widget->isVisible();
    }

    // A hidden label gives an empty text, whatever message it may still hold.
    QString error() const {
        const auto& label = driver.child<QLabel>(QStringLiteral("error-comandas"));
        return label.isVisible() ? label.text() : QString();
    }

    // Flattens the two optionals, so a dialog closed without saving gives nothing. A timeout gives
    // the same, but the failed expectation marks the test.
    std::optional<OrderRouting> awaitAnswer() {
        EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
        // `processEvents` leaves deferred deletions queued. Sending them here removes a closed
        // dialog waiting for its deletion, so that the next `open` does not bring a second widget
        // of the same name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return answer.value_or(std::nullopt);
    }

    QWidget window;
    test::WidgetDriver driver{&window};
    OrderRoutingDialog* dialog = nullptr;
    std::optional<std::optional<OrderRouting>> answer;
};

TEST_F(OrderRoutingDialogTest, AnswersTheChoiceMade) {
    using Act = std::function<void(OrderRoutingDialogTest*)>;
    const auto key = [](const char* text) { return QString::fromLatin1(text); };
    const struct {
        const char* name;
        PrinterConfig config;
        bool only;
        Act act;
        OrderRouting expected;
    } cases[] = {
        {"the lone kitchen printer prints everything",
         printer(true, std::nullopt),
         true,
         [](auto*) {},
         {.prints = true, .categories = std::nullopt}},
        {"a printer without orders stays without",
         printer(false, std::nullopt),
         false,
         [](auto*) {},
         {.prints = false, .categories = std::nullopt}},
        {"switched on, it prints what the others leave",
         printer(false, std::nullopt),
         false,
         [key](OrderRoutingDialogTest* t) { tapControl(t->driver, key("imprime-comandas")); },
         {.prints = true, .categories = std::nullopt}},
        {"chosen categories come back sorted",
         printer(true, std::nullopt),
         false,
         [key](OrderRoutingDialogTest* t) {
             // "postres" is tapped before "bebidas" and expected after it, so an answer in tapping
             // order would fail.
             tapControl(t->driver, key("comandas-solo"));
             tapControl(t->driver, key("categoria-postres"));
             tapControl(t->driver, key("categoria-bebidas"));
         },
         {.prints = true, .categories = QStringList{QStringLiteral("bebidas"), QStringLiteral("postres")}}},
        // Categories deleted from the catalogue stay chosen until the user changes the choice.
        {"gone categories are kept",
         printer(true, QStringList{QStringLiteral("ya-no")}),
         false,
         [](auto*) {},
         {.prints = true, .categories = QStringList{QStringLiteral("ya-no")}}},
        // Switching printing off and on again keeps the earlier choice.
        {"off and on keeps the categories",
         printer(true, QStringList{QStringLiteral("bebidas")}),
         false,
         [key](OrderRoutingDialogTest* t) {
             // The choice of categories is hidden while printing is off, yet it has to survive
             // until the second tap.
             tapControl(t->driver, key("imprime-comandas"));
             EXPECT_FALSE(t->shown(key("comandas-solo")));
             tapControl(t->driver, key("imprime-comandas"));
         },
         {.prints = true, .categories = QStringList{QStringLiteral("bebidas")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.config, carta(), c.only);
        c.act(this);
        tapControl(driver, key("guardar-comandas"));
        EXPECT_EQ(awaitAnswer(), c.expected);
    }
}

// The dialog has no field to start in: it opens with nothing focused, so Enter saves at once.
TEST_F(OrderRoutingDialogTest, EnterSavesAsOpened) {
    open(printer(true, QStringList{QStringLiteral("bebidas")}), carta(), false);
    test::activateAsClicked(dialog);
    test::pressKey(Qt::Key_Return);
    EXPECT_EQ(awaitAnswer(),
              (OrderRouting{.prints = true, .categories = QStringList{QStringLiteral("bebidas")}}));
}

TEST_F(OrderRoutingDialogTest, TheLoneKitchenPrinterCannotBeSwitchedOff) {
    open(printer(true, std::nullopt), carta(), true);
    auto* prints = &driver.find<QCheckBox>(QStringLiteral("imprime-comandas"));
    EXPECT_TRUE(prints->isChecked());
    // The switch is on and locked, as no other printer would print the kitchen orders.
    EXPECT_FALSE(prints->isEnabled());
    EXPECT_FALSE(shown(QStringLiteral("comandas-todo"))) << "no choice of categories";
    saveScreenshot(&window, QStringLiteral("order-routing-lone"));
    // Closing without saving lets the waiting coroutine finish before the fixture goes.
    dialog->reject();
    EXPECT_EQ(awaitAnswer(), std::nullopt);
}

TEST_F(OrderRoutingDialogTest, AnEmptyCategoryChoiceIsRefusedUntilMended) {
    const QString message = QStringLiteral("Elige al menos una categoría, o «Todo lo demás»");
    using Act = std::function<void(OrderRoutingDialogTest*)>;
    const struct {
        const char* name;
        Act mend;
        OrderRouting expected;
    } cases[] = {
        {"ticking a category",
         [](OrderRoutingDialogTest* t) { tapControl(t->driver, QStringLiteral("categoria-entradas")); },
         {.prints = true, .categories = QStringList{QStringLiteral("entradas")}}},
        {"choosing everything else",
         [](OrderRoutingDialogTest* t) { tapControl(t->driver, QStringLiteral("comandas-todo")); },
         {.prints = true, .categories = std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(printer(true, std::nullopt), carta(), false);
        // Asking for chosen categories while none is chosen makes the empty choice that saving
        // must refuse.
        tapControl(driver, QStringLiteral("comandas-solo"));
        tapControl(driver, QStringLiteral("guardar-comandas"));
        QCoreApplication::processEvents();
        EXPECT_EQ(error(), message);
        // A refusal leaves the dialog open, so the coroutine has not written yet.
        EXPECT_FALSE(answer.has_value());
        saveScreenshot(&window, QStringLiteral("order-routing-empty-choice"));
        c.mend(this);
        // The message has to go with the mending tap itself, before the next save.
        EXPECT_EQ(error(), QString());
        tapControl(driver, QStringLiteral("guardar-comandas"));
        EXPECT_EQ(awaitAnswer(), c.expected);
    }
}

// With an empty catalogue there is no category to tick, so the refusal cannot be mended by
// choosing one and the test leaves through `reject`.
TEST_F(OrderRoutingDialogTest, WithoutCategoriesOnlyEverythingElseSaves) {
    open(printer(true, std::nullopt), {}, false);
    tapControl(driver, QStringLiteral("comandas-solo"));
    EXPECT_TRUE(
        dialog->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^categoria-"))).isEmpty());
    saveScreenshot(&window, QStringLiteral("order-routing-no-categories"));
    tapControl(driver, QStringLiteral("guardar-comandas"));
    QCoreApplication::processEvents();
    EXPECT_EQ(error(), QStringLiteral("Elige al menos una categoría, o «Todo lo demás»"));
    dialog->reject();
    EXPECT_EQ(awaitAnswer(), std::nullopt);
}

} // namespace
} // namespace tepali
