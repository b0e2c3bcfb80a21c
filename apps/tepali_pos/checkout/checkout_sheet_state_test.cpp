#include "apps/tepali_pos/checkout/checkout_sheet_state.h"

#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "apps/tepali_pos/checkout/parts/payment_lines.h"
#include "apps/tepali_pos/checkout/parts/quick_cash.h"
#include "apps/tepali_pos/checkout/testing/checkout_fixture.h"
#include "apps/tepali_pos/testing/child_widget.h"
#include "tepali_ui/input/focus_in_view.h"
#include "tepali_ui/testing/screen_checks.h"
#include "tepali_ui/testing/screenshots.h"

namespace tepali::test {
namespace {

/// A ticket of S/ 52.00 on the sheet, as a cashier works it.
class CheckoutSheetStateTest : public CheckoutSheetTest {
protected:
    void openTicket(QSize size) { open(sheetFor(Money(5200)), size); }
    /// The same S/ 52.00 in two lines, which a split by lines can tick.
    void openLines(QSize size) {
        open(sheetFor(Money(5200),
                      {ticketLine(QStringLiteral("l1"), QStringLiteral("Ceviche"), Money(3800)),
                       ticketLine(QStringLiteral("l2"), QStringLiteral("Chicha morada"), Money(1400))}),
             size);
    }
    /// The point of a tap between the first figure of `edit`'s text and the second.
    static QPoint afterFirstDigit(QLineEdit& edit) {
        for (int x = 0; x < edit.width(); ++x) {
            if (edit.cursorPositionAt(QPoint(x, edit.height() / 2)) == 1) {
                return {x, edit.height() / 2};
            }
        }
        return {0, edit.height() / 2};
    }

    /// In three equal parts, the first two taken in cash as proposed.
    void payTwoOfThreeParts() {
        driver.tap(QStringLiteral("dividir-cuenta"));
        driver.tap(QStringLiteral("mas-partes"));
        driver.tap(QStringLiteral("cobrar"));
        driver.tap(QStringLiteral("cobrar"));
        driver.waitShown(QStringLiteral("pago-2"));
    }

    /// "Pagar con dos métodos", S/ 20.00 taken in cash.
    void payTwentyOfTwoMethods() {
        driver.tap(QStringLiteral("pagar-dos-metodos"));
        type(QStringLiteral("monto"), QStringLiteral("20"));
        driver.tap(QStringLiteral("cobrar"));
        driver.waitShown(QStringLiteral("pago-1"));
    }

    void applyFrequentDiscount() {
        driver.tap(QStringLiteral("aplicar-descuento"));
        driver.tap(driver.waitShown(QStringLiteral("descuento-d-frecuente")));
    }

    /// What the cashier did, as the sheet shows it: the payments taken, what they paid, the discount,
    /// the amount proposed and the part.
    QString figures() const {
        QStringList payments;
        for (PaymentLine* line : window.findChildren<PaymentLine*>()) {
            if (line->isVisible()) {
                payments.append(childOf<QLabel>(*line).text());
            }
        }
        QStringList shown{payments.isEmpty() ? QStringLiteral("sin pagos")
                                             : payments.join(QStringLiteral(" | "))};
        if (driver.isShown(QStringLiteral("pagado"))) {
            shown.append(driver.find<QLabel>(QStringLiteral("pagado")).text());
        }
        shown.append(driver.isShown(QStringLiteral("quitar-descuento")) ? QStringLiteral("con descuento")
                                                                        : QStringLiteral("sin descuento"));
        if (driver.isShown(QStringLiteral("parte-actual"))) {
            shown.append(driver.find<QLabel>(QStringLiteral("parte-actual")).text());
        }
        shown.append(QStringLiteral("monto ") + (driver.isShown(QStringLiteral("monto"))
                                                     ? field(QStringLiteral("monto")).text()
                                                     : QString()));
        return shown.join(QStringLiteral(" · "));
    }

    /// A press on the dimmed barrier around the sheet, through the window as a finger does.
    void tapOutside() {
        // Beside the centred dialog, above the bottom sheet.
        driver.tapThrough(sheet(), QPoint(sheet().wide() ? 4 : sheet().width() / 2, 4));
    }

    /// The bottom sheet dragged down by its handle more than a third of its height, and let go.
    void swipeDown() {
        QWidget& panel = driver.find(QStringLiteral("hoja-adaptable"));
        QWindow* handle = window.windowHandle();
        const QPoint from = panel.mapTo(&window, QPoint(panel.width() / 2, 4));
        const QPoint to = from + QPoint(0, panel.height() / 2);
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(handle, to);
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, to);
        driver.settle();
    }

    bool closed() const { return answer.has_value(); }

    /// The scroll area of the sheet's body, around the received cash.
    QAbstractScrollArea& body() const {
        for (QWidget* up = field(QStringLiteral("recibido")).parentWidget(); up; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) {
                return *area;
            }
        }
        throw WidgetNotFound("The received cash scrolls in no area");
    }

    /// Turns the mouse wheel over the body by `notches`, up when positive.
    void wheel(int notches) {
        QWidget* viewport = body().viewport();
        const QPoint at = viewport->rect().center();
        QWheelEvent turn(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &turn);
        driver.settle();
    }

    /// Turns the wheel one way, then the other if need be, until the received cash is out of sight.
    void scrollAway() {
        QLineEdit& received = field(QStringLiteral("recibido"));
        for (const int way : {1, -1}) {
            for (int turn = 0; turn < 30 && isWholeInView(&received); ++turn) {
                wheel(way);
            }
            if (!isWholeInView(&received)) {
                m_awayWay = way;
                return;
            }
        }
        FAIL() << "the received cash cannot leave the view";
    }

    /// Turns the wheel back until the received cash shows whole again.
    void scrollBack() {
        QLineEdit& received = field(QStringLiteral("recibido"));
        for (int turn = 0; turn < 30 && !isWholeInView(&received); ++turn) {
            wheel(-m_awayWay);
        }
        ASSERT_TRUE(isWholeInView(&received));
    }

    /// The second quick amount, the first above the exact one.
    void tapQuickAmount() {
        QList<QuickCashButton*> shown;
        for (QuickCashButton* button : window.findChildren<QuickCashButton*>()) {
            if (button->isVisible()) {
                shown.append(button);
            }
        }
        ASSERT_GE(shown.size(), 2);
        driver.reach(*shown[1]);
        driver.tap(*shown[1]);
    }

    /// The key of the control with the focus, or what holds it when none has a key.
    static QString focusedKey() {
        const QWidget* focus = QApplication::focusWidget();
        if (!focus) {
            return QStringLiteral("nada");
        }
        for (const QWidget* up = focus; up; up = up->parentWidget()) {
            if (!up->objectName().isEmpty()) {
                return up->objectName();
            }
        }
        return QString::fromLatin1(focus->metaObject()->className());
    }

    int m_awayWay = 1;
};

// Whatever would drop the payments taken (closing the sheet in any way, applying or removing a
// discount, which changes the amounts) asks first and names what goes; "Cancelar", Enter and Escape
// keep everything as it was, and only the button that says it does what was asked. Without a
// payment taken nothing is asked.
TEST_F(CheckoutSheetStateTest, PaymentsTakenGoOnlyWhenTheCashierSaysSo) {
    struct Taken {
        const char* name;
        bool discounted;
        std::function<void()> take;
        QString kept;
        QString asked;
        /// After the discount action confirmed.
        QString rediscounted;
    };
    const Taken takens[] = {
        {"split in 3, two parts paid", false, [this] { payTwoOfThreeParts(); },
         QStringLiteral("Efectivo · S/ 17.34 | Efectivo · S/ 17.33 · Pagado S/ 34.67 · Falta S/ 17.33 · "
                        "sin descuento · Parte 3 de 3 · monto 17.33"),
         QStringLiteral(
             "Se borrarán los pagos registrados: Efectivo S/ 17.34, Efectivo S/ 17.33. Devuelve al cliente "
             "S/ 34.67 en efectivo."),
         QStringLiteral("sin pagos · con descuento · Parte 1 de 3 · monto 15.60")},
        {"two methods, the first taken", false, [this] { payTwentyOfTwoMethods(); },
         QStringLiteral(
             "Efectivo · S/ 20.00 · Pagado S/ 20.00 · Falta S/ 32.00 · sin descuento · monto 32.00"),
         QStringLiteral(
             "Se borrarán los pagos registrados: Efectivo S/ 20.00. Devuelve el efectivo al cliente."),
         QStringLiteral("sin pagos · con descuento · monto 46.80")},
        {"discounted, split in 3, two parts paid", true,
         [this] {
             applyFrequentDiscount();
             payTwoOfThreeParts();
         },
         QStringLiteral("Efectivo · S/ 15.60 | Efectivo · S/ 15.60 · Pagado S/ 31.20 · Falta S/ 15.60 · "
                        "con descuento · Parte 3 de 3 · monto 15.60"),
         QStringLiteral(
             "Se borrarán los pagos registrados: Efectivo S/ 15.60, Efectivo S/ 15.60. Devuelve al cliente "
             "S/ 31.20 en efectivo."),
         QStringLiteral("sin pagos · sin descuento · Parte 1 de 3 · monto 17.34")},
        {"discounted, two methods, the first taken", true,
         [this] {
             applyFrequentDiscount();
             payTwentyOfTwoMethods();
         },
         QStringLiteral(
             "Efectivo · S/ 20.00 · Pagado S/ 20.00 · Falta S/ 26.80 · con descuento · monto 26.80"),
         QStringLiteral(
             "Se borrarán los pagos registrados: Efectivo S/ 20.00. Devuelve el efectivo al cliente."),
         QStringLiteral("sin pagos · sin descuento · monto 52.00")},
    };
    struct Action {
        const char* name;
        std::function<void()> act;
        /// It closes the sheet; else it changes the discount.
        bool closes;
    };
    const Action closings[] = {
        {"Esc", [this] { driver.pressKey(Qt::Key_Escape); }, true},
        {"a tap outside", [this] { tapOutside(); }, true},
    };
    const Action wideClose{"the close button", [this] { driver.tap(QStringLiteral("cerrar-ventana")); },
                           true};
    const Action narrowClose{"a swipe down", [this] { swipeDown(); }, true};
    const Action apply{"Aplicar descuento", [this] { applyFrequentDiscount(); }, false};
    const Action remove{"Quitar descuento", [this] { driver.tap(QStringLiteral("quitar-descuento")); },
                        false};
    struct Answer {
        const char* name;
        std::function<void()> answer;
        bool drops;
    };
    const Answer answers[] = {
        {"Cancelar", [this] { driver.tap(QStringLiteral("cancelar-dialogo")); }, false},
        {"Enter", [this] { driver.pressKey(Qt::Key_Return); }, false},
        {"Esc", [this] { driver.pressKey(Qt::Key_Escape); }, false},
        {"confirmed", [this] { driver.tap(QStringLiteral("borrar-pagos")); }, true},
    };
    for (const QSize size : {QSize(1280, 800), QSize(420, 800)}) {
        const bool wide = size.width() >= AdaptiveSheet::kWideFrom;
        for (const Taken& taken : takens) {
            QList<Action> actions(std::begin(closings), std::end(closings));
            actions.append(wide ? wideClose : narrowClose);
            actions.append(taken.discounted ? remove : apply);
            for (const Action& action : actions) {
                for (const Answer& reply : answers) {
                    SCOPED_TRACE(QStringLiteral("%1 × %2 at %3: %4, %5")
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(QString::fromLatin1(taken.name), QString::fromLatin1(action.name),
                                          QString::fromLatin1(reply.name))
                                     .toStdString());
                    openTicket(size);
                    // One row that fails does not stop the others.
                    [&] {
                        taken.take();
                        ASSERT_EQ(figures(), taken.kept);
                        action.act();
                        ASSERT_FALSE(closed()) << "the sheet closed without asking";
                        EXPECT_EQ(figures(), taken.kept) << "nothing changes while it asks";
                        ASSERT_TRUE(driver.isShown(QStringLiteral("pagos-a-borrar"))) << "nothing was asked";
                        // Each amount wraps whole: its "S/" is joined to the figures.
                        EXPECT_EQ(
                            driver.find<QLabel>(QStringLiteral("pagos-a-borrar")).text(),
                            QString(taken.asked).replace(QStringLiteral("S/ "), QStringLiteral("S/\u00a0")));
                        reply.answer();
                        EXPECT_FALSE(driver.isShown(QStringLiteral("pagos-a-borrar")));
                        if (!reply.drops) {
                            EXPECT_FALSE(closed());
                            EXPECT_EQ(figures(), taken.kept);
                        } else if (action.closes) {
                            ASSERT_TRUE(closed());
                            EXPECT_FALSE(*answer) << "closed without a result";
                        } else {
                            EXPECT_FALSE(closed());
                            EXPECT_EQ(figures(), taken.rediscounted);
                        }
                    }();
                    if (!closed()) {
                        sheet().done(QDialog::Rejected);
                        driver.settle();
                    }
                    answer.reset();
                }
            }
        }
        // Nothing taken, nothing asked: the sheet closes, and the discount comes and goes, at once.
        QList<Action> actions(std::begin(closings), std::end(closings));
        actions.append(wide ? wideClose : narrowClose);
        for (const Action& action : actions) {
            SCOPED_TRACE(
                QStringLiteral("%1 with nothing taken").arg(QString::fromLatin1(action.name)).toStdString());
            openTicket(size);
            driver.tap(QStringLiteral("dividir-cuenta"));
            action.act();
            EXPECT_TRUE(closed());
            EXPECT_FALSE(driver.isShown(QStringLiteral("pagos-a-borrar")));
            answer.reset();
        }
        openTicket(size);
        driver.tap(QStringLiteral("dividir-cuenta"));
        driver.tap(QStringLiteral("mas-partes"));
        applyFrequentDiscount();
        EXPECT_FALSE(driver.isShown(QStringLiteral("pagos-a-borrar")));
        EXPECT_EQ(figures(), QStringLiteral("sin pagos · con descuento · Parte 1 de 3 · monto 15.60"));
        driver.tap(QStringLiteral("quitar-descuento"));
        EXPECT_FALSE(driver.isShown(QStringLiteral("pagos-a-borrar")));
        EXPECT_EQ(figures(), QStringLiteral("sin pagos · sin descuento · Parte 1 de 3 · monto 17.34"));
        sheet().done(QDialog::Rejected);
        driver.settle();
        answer.reset();
    }
}

// An amount the sheet wrote (the part to pay, the cash that follows it) is replaced by the first digit
// typed, however the field takes the focus: a tap, Tab, the sheet itself, or the focus coming back
// once a question over the sheet is answered; a tap in the field that already has the focus selects
// it whole again. The quick amounts follow what was typed.
TEST_F(CheckoutSheetStateTest, AWrittenAmountIsReplacedByTheFirstDigit) {
    const QSize wide(1280, 800);
    const QSize narrow(420, 800);
    const QSize phone(360, 640);
    const std::function<void()> asOpened = [] {};
    const std::function<void()> twoMethods = [this] { driver.tap(QStringLiteral("pagar-dos-metodos")); };
    // S/ 10.00 of S/ 52.00 taken in cash: the sheet writes the S/ 42.00 left in both fields.
    const std::function<void()> tenTaken = [this] {
        driver.tap(QStringLiteral("pagar-dos-metodos"));
        type(QStringLiteral("monto"), QStringLiteral("10"));
        driver.tap(QStringLiteral("cobrar"));
        driver.waitShown(QStringLiteral("pago-1"));
    };
    const auto tapOn = [this](const QString& key) {
        QLineEdit& tapped = field(key);
        driver.reach(tapped);
        driver.tap(tapped);
    };
    const auto tabTo = [this](const QString& key, Qt::Key tab) {
        QLineEdit& reached = field(key);
        for (int press = 0; press < 40 && !reached.hasFocus(); ++press) {
            driver.pressKey(tab);
        }
        ASSERT_TRUE(reached.hasFocus()) << "Tab does not reach it";
    };
    const auto answerQuestion = [this](const std::function<void()>& reply) {
        driver.pressKey(Qt::Key_Escape);
        ASSERT_TRUE(driver.isShown(QStringLiteral("pagos-a-borrar"))) << "nothing was asked";
        reply();
        ASSERT_FALSE(closed());
    };
    const std::function<void()> cancel = [this] { driver.tap(QStringLiteral("cancelar-dialogo")); };
    const std::function<void()> enter = [this] { driver.pressKey(Qt::Key_Return); };
    const struct {
        const char* how;
        QSize size;
        std::function<void()> before;
        QString key;
        std::function<void(const QString&)> focus;
        QString typed;
    } cases[] = {
        {"by the sheet on opening", wide, asOpened, "recibido", [](const QString&) {}, "5"},
        {"by a tap", narrow, asOpened, "recibido", tapOn, "5"},
        {"by a tap", phone, asOpened, "recibido", tapOn, "5"},
        {"by a tap, from the amount", wide, twoMethods, "recibido", tapOn, "5"},
        {"by Tab, from the amount", wide, twoMethods, "recibido",
         [&](const QString& key) { tabTo(key, Qt::Key_Tab); }, "5"},
        {"back from the question, «Cancelar»", wide, tenTaken, "recibido",
         [&](const QString&) { answerQuestion(cancel); }, "5"},
        {"back from the question, Enter", wide, tenTaken, "recibido",
         [&](const QString&) { answerQuestion(enter); }, "5"},
        {"tapped, then back from the question", narrow, tenTaken, "recibido",
         [&](const QString& key) {
             tapOn(key);
             answerQuestion(cancel);
         },
         "5"},
        {"by a tap while it has the focus", wide, asOpened, "recibido", tapOn, "5"},
        {"by the sheet with two methods", wide, twoMethods, "monto", [](const QString&) {}, "5"},
        {"by the sheet with two methods", narrow, twoMethods, "monto", [](const QString&) {}, "5"},
        {"by the sheet with two methods", phone, twoMethods, "monto", [](const QString&) {}, "5"},
        {"by a tap, from the received cash", narrow, twoMethods, "monto",
         [&](const QString& key) {
             tapOn(QStringLiteral("recibido"));
             tapOn(key);
         },
         "5"},
        {"by Tab back, from the received cash", wide, twoMethods, "monto",
         [&](const QString& key) {
             tapOn(QStringLiteral("recibido"));
             tabTo(key, Qt::Key_Backtab);
         },
         "5"},
        {"tapped, then back from the question", wide, tenTaken, "monto",
         [&](const QString& key) {
             tapOn(key);
             answerQuestion(cancel);
         },
         "5"},
        {"by a tap while it has the focus", wide, twoMethods, "monto", tapOn, "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("«%1» %2 at %3 × %4")
                         .arg(c.key, QString::fromUtf8(c.how))
                         .arg(c.size.width())
                         .arg(c.size.height())
                         .toStdString());
        openTicket(c.size);
        [&] {
            c.before();
            c.focus(c.key);
            ASSERT_TRUE(field(c.key).hasFocus());
            driver.pressKey(Qt::Key_5);
            EXPECT_EQ(field(c.key).text(), c.typed);
            if (Money::tryParse(c.typed)) {
                EXPECT_TRUE(driver.isShown(QStringLiteral("montos-rapidos")))
                    << "the quick amounts follow it";
            }
        }();
        if (!closed()) {
            sheet().done(QDialog::Rejected);
            driver.settle();
        }
        answer.reset();
    }
}

// Whatever the sheet wrote into an amount field gives way to the first key, whether the field held the
// focus as it was written or not, and however the cashier then comes to it: typing straight on, a tap
// right of the figures or a tap on them. What the cashier typed there is the cashier's: a tap places
// the cursor and the key goes there. Every writer of the two fields, at every size a till has.
TEST_F(CheckoutSheetStateTest, AWrittenAmountGivesWayToTheFirstKeyHoweverTheCashierComes) {
    enum class Comes { typing, tapRight, tapOnDigits };
    const QString received = QStringLiteral("recibido");
    const QString amount = QStringLiteral("monto");
    const auto twoMethods = [this] { driver.tap(QStringLiteral("pagar-dos-metodos")); };
    const auto equalParts = [this] { driver.tap(QStringLiteral("dividir-cuenta")); };
    const auto byLines = [this] {
        driver.tap(QStringLiteral("dividir-cuenta"));
        driver.tap(QStringLiteral("dividir-productos"));
    };
    // As a cashier does: on a phone the button lies below the fields, so the body scrolls to it.
    const auto discount = [this] {
        QWidget& apply = driver.find(QStringLiteral("aplicar-descuento"));
        driver.reach(apply);
        driver.tap(apply);
        driver.tap(driver.waitShown(QStringLiteral("descuento-d-frecuente")));
    };
    const struct {
        const char* what;
        QString key;
        /// What shows the field, before the cashier goes to it.
        std::function<void()> before;
        /// What writes its text, with the cashier in the field or not.
        std::function<void()> writes;
        /// The cashier typed "20" there rather than the sheet writing it.
        bool typed = false;
    } writers[] = {
        {"the sheet on opening", received, [] {}, [] {}},
        {"a quick amount", received, [] {}, [this] { tapQuickAmount(); }},
        {"another method, then cash again", received, [] {},
         [this] {
             driver.tap(QStringLiteral("metodo-tarjeta"));
             driver.tap(QStringLiteral("metodo-efectivo"));
         }},
        {"a part taken", received, twoMethods,
         [this] {
             type(QStringLiteral("monto"), QStringLiteral("10"));
             driver.tap(QStringLiteral("cobrar"));
             driver.waitShown(QStringLiteral("pago-1"));
         }},
        {"the split chosen", received, [] {}, equalParts},
        {"the number of parts", received, equalParts, [this] { driver.tap(QStringLiteral("mas-partes")); }},
        {"a line ticked", received, byLines, [this] { driver.tap(QStringLiteral("parte-linea-l1")); }},
        {"a discount applied", received, [] {}, discount},
        {"a discount removed", received, [this] { applyFrequentDiscount(); },
         [this] { driver.tap(QStringLiteral("quitar-descuento")); }},
        {"the cashier", received, [] {}, [this] { type(QStringLiteral("recibido"), QStringLiteral("20")); },
         true},
        {"two methods", amount, [] {}, twoMethods},
        {"a part taken by card", amount, twoMethods,
         [this] {
             driver.tap(QStringLiteral("metodo-tarjeta"));
             type(QStringLiteral("monto"), QStringLiteral("10"));
             driver.tap(QStringLiteral("cobrar"));
             driver.waitShown(QStringLiteral("pago-1"));
         }},
        {"the number of parts", amount, equalParts, [this] { driver.tap(QStringLiteral("mas-partes")); }},
        {"a line ticked", amount, byLines, [this] { driver.tap(QStringLiteral("parte-linea-l1")); }},
        {"a discount applied", amount, twoMethods, discount},
        {"the cashier", amount, twoMethods, [this] { type(QStringLiteral("monto"), QStringLiteral("20")); },
         true},
    };
    const struct {
        Comes comes;
        const char* how;
    } ways[] = {{Comes::typing, "typing"},
                {Comes::tapRight, "a tap right of the text"},
                {Comes::tapOnDigits, "a tap on the digits"}};
    for (const QSize size :
         {QSize(1280, 800), QSize(800, 600), QSize(700, 900), QSize(420, 800), QSize(360, 640)}) {
        for (const auto& writer : writers) {
            for (const auto& way : ways) {
                for (const bool inField : {true, false}) {
                    SCOPED_TRACE(QStringLiteral("«%1» written by %2, %3 %4 the focus, at %5 × %6")
                                     .arg(writer.key, QString::fromUtf8(writer.what),
                                          QString::fromUtf8(way.how),
                                          inField ? QStringLiteral("with") : QStringLiteral("without"))
                                     .arg(size.width())
                                     .arg(size.height())
                                     .toStdString());
                    openLines(size);
                    [&] {
                        writer.before();
                        if (inField && !writer.typed && driver.isShown(writer.key)) {
                            // The cashier was in the field as the sheet wrote it.
                            driver.reach(field(writer.key));
                            driver.tap(field(writer.key));
                        }
                        writer.writes();
                        QLineEdit& edit = field(writer.key);
                        const QString text = edit.text();
                        if (inField) {
                            if (qobject_cast<QLineEdit*>(QApplication::focusWidget()) && !edit.hasFocus()) {
                                // The sheet handed the focus to the other field: the cashier comes back.
                                driver.reach(edit);
                                driver.tap(edit);
                            }
                        } else {
                            // The cashier acted elsewhere since (a chip tapped), and no field holds the
                            // focus or waits for the next key.
                            driver.tap(QStringLiteral("comprobante-nota_venta"));
                            if (QWidget* focused = QApplication::focusWidget()) {
                                focused->clearFocus();
                            }
                        }
                        QString expected = QStringLiteral("5");
                        switch (way.comes) {
                        case Comes::typing:
                            if (writer.typed && inField) {
                                expected = text + QStringLiteral("5");
                            } else if (!inField && writer.key == amount) {
                                // With nothing focused a digit starts the received cash, never the amount.
                                expected = text;
                            }
                            break;
                        case Comes::tapRight:
                            driver.reach(edit);
                            driver.tap(edit, QPoint(edit.width() - 12, edit.height() / 2));
                            if (writer.typed) {
                                expected = text + QStringLiteral("5");
                            }
                            break;
                        case Comes::tapOnDigits: {
                            driver.reach(edit);
                            driver.tap(edit, afterFirstDigit(edit));
                            if (writer.typed) {
                                expected = text.left(1) + QStringLiteral("5") + text.mid(1);
                            }
                            break;
                        }
                        }
                        driver.pressKey(Qt::Key_5);
                        EXPECT_EQ(edit.text(), expected) << "the text was " << text.toStdString();
                    }();
                    if (!closed()) {
                        sheet().done(QDialog::Rejected);
                        driver.settle();
                    }
                    answer.reset();
                }
            }
        }
    }
}

// What the cashier typed into the received cash is never lost to a scroll: the field gave up the
// focus when it left the view, and the next digit brings it back and goes on from its text. The next
// digit starts anew only when the cashier had not typed there since the sheet opened, or since a
// quick amount or a method tile wrote or chose it again; a tap on another field takes the digits.
TEST_F(CheckoutSheetStateTest, TypedCashGoesOnAfterAScrollAndStartsAnewAfterAChoice) {
    enum Setting { fresh, twoPartsPaid };
    const struct {
        QSize size;
        Setting setting;
        /// The received cash can leave the body's view.
        bool scrolls;
    } places[] = {
        {{1280, 800}, fresh, false},
        {{1280, 800}, twoPartsPaid, true},
        // A phone's sheet as opened shows whole at 420 × 800 and scrolls at 360 × 640.
        {{420, 800}, fresh, false},
        {{420, 800}, twoPartsPaid, true},
        {{360, 640}, fresh, true},
    };
    const struct {
        const char* name;
        QStringList steps;
        QString received;
        /// Where the focus ends.
        QString focus;
        bool scrolls;
    } cases[] = {
        {"nothing typed since opening", {"5"}, "5", "recibido", false},
        {"typed, scrolled out and back", {"7", "away", "back", "3"}, "73", "recibido", true},
        {"typed, scrolled out", {"7", "away", "3"}, "73", "recibido", true},
        {"typed, scrolled out and back, one taken back",
         {"7", "4", "away", "back", "⌫", "3"},
         "73",
         "recibido",
         true},
        {"typed, then a quick amount", {"7", "rapido", "5"}, "5", "recibido", false},
        {"typed, then the cash tile", {"7", "metodo-efectivo", "5"}, "5", "recibido", false},
        {"typed, then another method and cash again",
         {"7", "metodo-tarjeta", "metodo-efectivo", "5"},
         "5",
         "recibido",
         false},
        {"typed, scrolled out, then a quick amount", {"7", "away", "rapido", "5"}, "5", "recibido", true},
        {"typed, scrolled out, then the cash tile",
         {"7", "away", "metodo-efectivo", "5"},
         "5",
         "recibido",
         true},
        {"typed, scrolled out, then the amount field", {"7", "away", "monto", "5"}, "7", "monto", true},
        {"typed, scrolled out, then a tap on a label",
         {"7", "away", "parte-actual", "3"},
         "73",
         "recibido",
         true},
        {"typed, scrolled out, then Esc answered «Cancelar»",
         {"7", "away", "esc", "cancelar-dialogo", "3"},
         "73",
         "recibido",
         true},
    };
    for (const auto& place : places) {
        for (const auto& c : cases) {
            // The amount, the part and the question on closing show only once parts are paid.
            const bool needsParts = std::ranges::any_of(c.steps, [](const QString& step) {
                return step == QStringLiteral("monto") || step == QStringLiteral("parte-actual") ||
                       step == QStringLiteral("esc");
            });
            if ((c.scrolls && !place.scrolls) || (needsParts && place.setting != twoPartsPaid)) {
                continue;
            }
            SCOPED_TRACE(QStringLiteral("%1 × %2, %3: %4")
                             .arg(place.size.width())
                             .arg(place.size.height())
                             .arg(place.setting == fresh ? QStringLiteral("as opened")
                                                         : QStringLiteral("two parts paid"),
                                  QString::fromUtf8(c.name))
                             .toStdString());
            openTicket(place.size);
            if (place.setting == twoPartsPaid) {
                payTwoOfThreeParts();
            }
            for (const QString& step : c.steps) {
                if (step.size() == 1 && step.at(0).isDigit()) {
                    driver.pressKey(static_cast<Qt::Key>(Qt::Key_0 + step.toInt()));
                } else if (step == QStringLiteral("⌫")) {
                    driver.pressKey(Qt::Key_Backspace);
                } else if (step == QStringLiteral("away")) {
                    scrollAway();
                    EXPECT_FALSE(field(QStringLiteral("recibido")).hasFocus())
                        << "a field out of sight is not typed into";
                } else if (step == QStringLiteral("back")) {
                    scrollBack();
                } else if (step == QStringLiteral("esc")) {
                    driver.pressKey(Qt::Key_Escape);
                } else if (step == QStringLiteral("rapido")) {
                    tapQuickAmount();
                } else {
                    // A field takes a tap on its text, a tile or a button anywhere.
                    QWidget& tapped = step == QStringLiteral("monto") ? field(step) : driver.find(step);
                    driver.reach(tapped);
                    driver.tap(tapped);
                }
            }
            EXPECT_EQ(field(QStringLiteral("recibido")).text(), c.received);
            EXPECT_EQ(focusedKey(), c.focus);
            EXPECT_TRUE(isWholeInView(&field(c.focus))) << "what is typed shows where it goes";
            sheet().done(QDialog::Rejected);
            driver.settle();
            answer.reset();
        }
    }
}

// What the screen shows is what the next key does: at every moment the one field the next digit goes
// into is drawn focused, and selected when the digit replaces it, and no other field is drawn focused
// or selected; when no field takes the digit, none shows either. Judged on the pixels each field
// draws, then the digit typed. In the wide layout a method chosen, the split changed or a part taken
// gives the received cash the focus, in sight; a phone's sheet moves the focus by itself only to the
// amount that two methods bring.
TEST_F(CheckoutSheetStateTest, TheFieldDrawnForTheNextKeyIsTheOneItGoesInto) {
    const QSize sizes[] = {{1280, 800}, {800, 600}, {700, 900}, {420, 800}, {360, 640}};
    const auto tabTo = [this](const QString& key, Qt::Key tab = Qt::Key_Tab) {
        QWidget& reached = driver.find(key);
        for (int press = 0; press < 60 && !reached.hasFocus(); ++press) {
            driver.pressKey(tab);
        }
        ASSERT_TRUE(reached.hasFocus()) << "Tab does not reach " << key.toStdString();
    };
    const auto twoMethods = [this] {
        QWidget& button = driver.find(QStringLiteral("pagar-dos-metodos"));
        driver.reach(button);
        driver.tap(button);
    };
    // As a cashier does: the amount that two methods bring takes the keys, and the main button is tapped.
    const auto partBy = [this, twoMethods](const char* method) {
        twoMethods();
        if (method) {
            QWidget& tile = driver.find(QString::fromLatin1(method));
            driver.reach(tile);
            driver.tap(tile);
        }
        // Scrolled just into sight from the tiles above it, at the foot of the body on a phone.
        QLineEdit& typed = field(QStringLiteral("monto"));
        driver.reach(typed);
        driver.tap(typed);
        driver.pressKey(Qt::Key_1);
        driver.pressKey(Qt::Key_0);
        driver.tap(QStringLiteral("cobrar"));
        driver.waitShown(QStringLiteral("pago-1"));
    };
    const QString received = QStringLiteral("recibido");
    const QString amount = QStringLiteral("monto");
    const QString none;
    const struct {
        const char* state;
        std::function<void()> make;
        /// Where the digit goes in the wide layout and on a phone; "?" leaves it to the check alone.
        QString wide;
        QString narrow;
    } states[] = {
        {"as opened", [] {}, received, received},
        {"a quick amount tapped", [this] { tapQuickAmount(); }, received, received},
        {"two methods", twoMethods, amount, amount},
        {"two methods, 10 typed into the amount",
         [&] {
             twoMethods();
             type(amount, QStringLiteral("10"));
         },
         amount, amount},
        {"two methods, a discount applied from the amount",
         [&] {
             twoMethods();
             type(amount, QStringLiteral("10"));
             QWidget& apply = driver.find(QStringLiteral("aplicar-descuento"));
             driver.reach(apply);
             driver.tap(apply);
             driver.tap(driver.waitShown(QStringLiteral("descuento-d-frecuente")));
         },
         amount, amount},
        {"Enter on «Dividir cuenta»",
         [&] {
             tabTo(QStringLiteral("dividir-cuenta"));
             driver.pressKey(Qt::Key_Return);
         },
         received, QStringLiteral("?")},
        {"a cash part, then «Tarjeta» tapped from the received cash",
         [&] {
             partBy(nullptr);
             QLineEdit& cash = field(received);
             driver.reach(cash);
             driver.tap(cash);
             QWidget& card = driver.find(QStringLiteral("metodo-tarjeta"));
             driver.reach(card);
             driver.tap(card);
         },
         none, none},
        {"a part taken by card", [&] { partBy("metodo-tarjeta"); }, amount, amount},
        {"a part taken by card, then the wheel",
         [&] {
             partBy("metodo-tarjeta");
             // Down, to show whole the amount the part pushed under the bar.
             QWidget* viewport = nullptr;
             for (QWidget* up = field(amount).parentWidget(); up && !viewport; up = up->parentWidget()) {
                 if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) {
                     viewport = area->viewport();
                 }
             }
             ASSERT_NE(viewport, nullptr);
             const QPoint at = viewport->rect().center();
             QWheelEvent turn(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -360), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(viewport, &turn);
             driver.settle();
         },
         amount, amount},
        {"a part taken by card, then cash chosen with the keyboard",
         [&] {
             partBy("metodo-tarjeta");
             // Back from the amount to the tiles above it, which the view scrolls to.
             tabTo(QStringLiteral("metodo-efectivo"), Qt::Key_Backtab);
             driver.pressKey(Qt::Key_Space);
         },
         received, QStringLiteral("?")},
    };
    for (const QSize size : sizes) {
        for (const auto& s : states) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 × %3")
                             .arg(QString::fromUtf8(s.state))
                             .arg(size.width())
                             .arg(size.height())
                             .toStdString());
            // A take-away ticket, whose name line takes a row of the sheet's header.
            CheckoutSheet takeAway = sheetFor(Money(5200));
            takeAway.asksTakeAwayName = true;
            open(takeAway, size);
            [&] {
                s.make();
                if (HasFatalFailure()) {
                    return;
                }
                driver.rest();
                saveScreenshot(&window, QStringLiteral("siguiente-tecla-%1-%2x%3")
                                            .arg(&s - states)
                                            .arg(size.width())
                                            .arg(size.height()));
                QPointer<QLineEdit> into;
                EXPECT_THAT(nextKeyFaults(driver, Qt::Key_5, &into), ::testing::IsEmpty());
                const QString expected = sheet().wide() ? s.wide : s.narrow;
                if (expected != QStringLiteral("?")) {
                    QString went;
                    for (const QString& key : {received, amount}) {
                        if (into && driver.isShown(key) && (into == &field(key))) {
                            went = key;
                        }
                    }
                    EXPECT_EQ(went, expected) << "where the digit went";
                }
            }();
            if (!closed()) {
                sheet().done(QDialog::Rejected);
                driver.settle();
            }
            answer.reset();
        }
    }
}

} // namespace
} // namespace tepali::test
