/*
 * Drives the order routing dialog as a user would, by clicking buttons found by object name, and
 * compares the routing it answers. The fixture's `open` starts a coroutine that stores the
 * dialog's answer, the test then clicks, and `awaitAnswer` runs the event loop until the answer
 * arrives. The cases cover the choices that save, the refusal of an empty category choice,
 * cancelling, and the lone printer that can't be switched off.
 */
#include "apps/tepali_pos/widgets/settings/order_routing_dialog.h"

#include <functional>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/keyboard.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_ui/testing/screenshots.h"

namespace tepali {
namespace {

// Writes through a pointer because `open` drops the returned task. The coroutine carries on by
// itself, so `answer` must outlive the dialog.
QCoro::Task<> ask(OrderRoutingDialog* dialog, std::optional<std::optional<OrderRouting>>* answer) {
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

// Varies just the two properties that matter to routing. No category list means that the printer
// takes what the others leave, which is different from a list with nothing in it.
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
    void SetUp() override {
        PosThemedTest::SetUp();
        window.resize(800, 700);
        window.show();
    }

    void open(PrinterConfig config, QList<ProductCategory> categories, bool only) {
        // Clears the previous case's answer, which `awaitAnswer` would otherwise take for the new
        // one.
        answer.reset();
        dialog = new OrderRoutingDialog(&window, std::move(config), std::move(categories), only);
        ask(dialog, &answer);
        // Lets pending events run, so the dialog is up before the test clicks in it.
        QCoreApplication::processEvents();
    }

    // Searches the current dialog alone and gives null when no child has that name and type.
    template <typename T = QPushButton> T* find(const QString& key) const {
        return dialog->findChild<T*>(key);
    }

    // False both for a widget that doesn't exist and for one that is hidden.
    bool shown(const QString& key) const { return find<QWidget>(key) && find<QWidget>(key)->isVisible(); }

    /// Clicks the button; a switch on its box, since its row is wider than what takes a click.
    void click(const QString& key) const {
        // QAbstractButton is the common base of push buttons and check boxes, so one helper clicks
        // either.
        auto* button = find<QAbstractButton>(key);
        const QPoint where =
            qobject_cast<QCheckBox*>(button) ? QPoint(8, button->height() / 2) : button->rect().center();
        QTest::mouseClick(button, Qt::LeftButton, {}, where);
    }

    // Reads a hidden label as no error, whatever text it may still hold.
    QString error() const {
        auto* label = find<QLabel>(QStringLiteral("error-comandas"));
        return label->isVisible() ? label->text() : QString();
    }

    // Waits up to a second for the dialog to finish. A timeout and a cancelled dialog both return
    // nothing, but the timeout also fails the expectation.
    std::optional<OrderRouting> awaitAnswer() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 1000));
        // Delivers deferred deletions now, so that a finished dialog is gone before the next case
        // opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return answer.value_or(std::nullopt);
    }

    QWidget window;
    OrderRoutingDialog* dialog = nullptr;
    // Has three states: empty while the dialog is open, holding an empty optional once cancelled,
    // and holding a routing once saved.
    std::optional<std::optional<OrderRouting>> answer;
};

// Each case opens the dialog with a configuration, performs its clicks, saves, and compares the
// whole routing. Cases with an empty act check that saving unchanged gives back what was loaded.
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
         [key](OrderRoutingDialogTest* t) { t->click(key("imprime-comandas")); },
         {.prints = true, .categories = std::nullopt}},
        {"chosen categories come back sorted",
         printer(true, std::nullopt),
         false,
         [key](OrderRoutingDialogTest* t) {
             // The category choice has to be switched on before its buttons are used. "postres" is
             // clicked ahead of "bebidas", so the expected order can't come from the order of the
             // clicks.
             t->click(key("comandas-solo"));
             t->click(key("categoria-postres"));
             t->click(key("categoria-bebidas"));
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
             t->click(key("imprime-comandas"));
             // While printing is off the choice is hidden, yet it must survive until printing is
             // on again.
             EXPECT_FALSE(t->shown(key("comandas-solo")));
             t->click(key("imprime-comandas"));
         },
         {.prints = true, .categories = QStringList{QStringLiteral("bebidas")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.config, carta(), c.only);
        c.act(this);
        click(key("guardar-comandas"));
        EXPECT_EQ(awaitAnswer(), c.expected);
    }
}

// The dialog has no field to start in: it opens with nothing focused, so Enter saves at once.
TEST_F(OrderRoutingDialogTest, EnterSavesAsOpened) {
    open(printer(true, QStringList{QStringLiteral("bebidas")}), carta(), false);
    test::activateAsClicked(dialog);
    test::pressKey(Qt::Key_Return);
    // The routing must equal the one loaded, since Enter was the only input.
    EXPECT_EQ(awaitAnswer(),
              (OrderRouting{.prints = true, .categories = QStringList{QStringLiteral("bebidas")}}));
}

TEST_F(OrderRoutingDialogTest, TheLoneKitchenPrinterCannotBeSwitchedOff) {
    open(printer(true, std::nullopt), carta(), true);
    auto* prints = find<QCheckBox>(QStringLiteral("imprime-comandas"));
    EXPECT_TRUE(prints->isChecked());
    // The box is ticked but disabled, so the printer keeps printing orders whatever the user
    // clicks.
    EXPECT_FALSE(prints->isEnabled());
    EXPECT_FALSE(shown(QStringLiteral("comandas-todo"))) << "no choice of categories";
    saveScreenshot(&window, QStringLiteral("order-routing-lone"));
    dialog->reject();
    // `awaitAnswer` has already checked that an answer arrived, so nothing here means cancelled
    // and not still waiting.
    EXPECT_EQ(awaitAnswer(), std::nullopt);
}

// Saves with "comandas-solo" chosen and no category ticked, which must show the error and keep the
// dialog open. Each case then mends the choice in its own way and saves again.
TEST_F(OrderRoutingDialogTest, AnEmptyCategoryChoiceIsRefusedUntilMended) {
    const QString message = QStringLiteral("Elige al menos una categoría, o «Todo lo demás»");
    using Act = std::function<void(OrderRoutingDialogTest*)>;
    const struct {
        const char* name;
        Act mend;
        OrderRouting expected;
    } cases[] = {
        {"ticking a category",
         [](OrderRoutingDialogTest* t) { t->click(QStringLiteral("categoria-entradas")); },
         {.prints = true, .categories = QStringList{QStringLiteral("entradas")}}},
        {"choosing everything else",
         [](OrderRoutingDialogTest* t) { t->click(QStringLiteral("comandas-todo")); },
         {.prints = true, .categories = std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(printer(true, std::nullopt), carta(), false);
        click(QStringLiteral("comandas-solo"));
        click(QStringLiteral("guardar-comandas"));
        // Gives a wrongly accepted dialog the chance to deliver its answer, without which the
        // check for no answer would prove little.
        QCoreApplication::processEvents();
        EXPECT_EQ(error(), message);
        EXPECT_FALSE(answer.has_value());
        saveScreenshot(&window, QStringLiteral("order-routing-empty-choice"));
        c.mend(this);
        // The error must go with the mending click itself, before the second save.
        EXPECT_EQ(error(), QString());
        click(QStringLiteral("guardar-comandas"));
        EXPECT_EQ(awaitAnswer(), c.expected);
    }
}

// With an empty catalogue there is nothing to tick, so "comandas-solo" can't be saved, and the
// test leaves by cancelling.
TEST_F(OrderRoutingDialogTest, WithoutCategoriesOnlyEverythingElseSaves) {
    open(printer(true, std::nullopt), {}, false);
    click(QStringLiteral("comandas-solo"));
    // Matches by name prefix, so a category button with any id would be found.
    EXPECT_TRUE(
        dialog->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^categoria-"))).isEmpty());
    saveScreenshot(&window, QStringLiteral("order-routing-no-categories"));
    click(QStringLiteral("guardar-comandas"));
    QCoreApplication::processEvents();
    EXPECT_EQ(error(), QStringLiteral("Elige al menos una categoría, o «Todo lo demás»"));
    dialog->reject();
    EXPECT_EQ(awaitAnswer(), std::nullopt);
}

} // namespace
} // namespace tepali
