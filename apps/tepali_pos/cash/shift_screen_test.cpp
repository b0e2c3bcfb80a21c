/*
 * Drives the shift screen by widget object names and checks three things: the message shown, the
 * texts and buttons on view, and the cash session held by the model. A test usually prepares the
 * model first, for instance with `openCash`, then calls `show` to build the screen for the worker
 * of a PIN, and taps its way through the dialogs. Opening, moving and closing cash finish
 * asynchronously, so taps are followed by `waitUntil` on the expected state before anything relies
 * on it. Some tests skip the screen and start a dialog flow directly on the window. Two derived
 * fixtures put their own backend under the model by overriding `makeModel`.
 */
#include "apps/tepali_pos/cash/shift_screen.h"

#include <chrono>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/cash/cash_flows.h"
#include "apps/tepali_pos/cash/cash_drawer_button.h"
#include "apps/tepali_pos/common/paper_preview.h"
#include "apps/tepali_pos/cash/testing/cash_fixture.h"
#include "apps/tepali_pos/cash/cash_amount_dialog.h"
#include "apps/tepali_pos/cash/signature_dialog.h"
#include "apps/tepali_pos/testing/signature_stroke.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_ui/testing/screen_checks.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali::test {
namespace {

using namespace std::chrono_literals;

/// The demonstration with a drawer printer whose pulse takes a moment, as a network printer's does.
class SlowDrawerBackend : public DemoBackend {
public:
    // Counted as the pulse starts, before the wait, so a second pulse sent while the first is
    // pending would show up here as well.
    int pulses = 0;

    QCoro::Task<> sendCashDrawerPulse(PrinterConfig) override {
        ++pulses;
        // The suspension keeps the first press unfinished while the test presses again; a pulse
        // that completed at once would leave no moment in which a second press could overlap it.
        co_await QCoro::sleepFor(150ms);
    }
};

/// The demonstration whose business is renamed, as a configuration pull renames it on a linked device.
class RenamedBackend : public DemoBackend {
public:
    // Public and writable so that a test can change it after the model and the screen are built.
    // Changing it announces nothing by itself: the test calls `notifyChanged` afterwards.
    QString name = QStringLiteral("Restaurante Demo");
    QString businessName() const override { return name; }
};

// Adds the screen and a driver over the fixture's window. The driver looks widgets up from the
// window rather than from the screen, so it stays usable when a test replaces the screen, and it
// also reaches the dialogs opened over it.
class ShiftScreenTest : public CashScreenTest {
protected:
    // The screen was built on `*model`, so it is destroyed before the base fixture tears down.
    // Tests that never call `show` leave the pointer null, which `delete` accepts.
    void TearDown() override {
        delete screen;
        CashScreenTest::TearDown();
    }
    // Builds the screen for the worker with this PIN and lets it fill the window. A widget takes
    // only one layout, so a test that calls this twice must first delete the old screen and the
    // window's layout, as `WhatARoleSees` does. The model must already be in the state to show,
    // unless the test means to change it under the screen.
    void show(const QString& pin, QSize size = {1280, 800}) {
        window.resize(size);
        screen = new ShiftScreen(*model, worker(pin));
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(screen);
        WidgetDriver::settle();
    }
    QString textOf(const QString& key) const { return shownText(key); }
    // False both when there is no session at all and when the session at hand is closed; the first
    // operand keeps the second from being reached without a session.
    bool sessionOpen() const { return model->cash().cashSession() && model->cash().cashSession()->isOpen(); }
    /// Signs the shown pad and confirms.
    void sign() {
        // The confirm button is disabled until the end of a stroke has been judged enough, so the
        // drawing comes first and is settled before the tap.
        test::drawSignature(driver.waitShown(QStringLiteral("lienzo-firma")));
        WidgetDriver::settle();
        driver.tap(driver.waitShown(QStringLiteral("firmar-cierre")));
    }

    ShiftScreen* screen = nullptr;
    WidgetDriver driver{&window};
};

// Follows one session from opening to its printed close. The sums chain: S/ 50.00 at the opening
// less S/ 20.00 taken out leaves S/ 30.00 expected, and counting exactly 30 gives no difference,
// hence "Cuadra".
TEST_F(ShiftScreenTest, OpenMoveOutAndCloseTheCash) {
    show(QStringLiteral("7539"));
    EXPECT_EQ(textOf(QStringLiteral("titulo-aviso-caja")), QStringLiteral("La caja está cerrada"));
    EXPECT_FALSE(driver.isShown(QStringLiteral("ultimo-cierre"))) << "no session yet";
    saveScreenshot(&window, QStringLiteral("shift-closed-first"));

    driver.tap(driver.waitShown(QStringLiteral("abrir-caja")));
    driver.tap(driver.waitShown(QStringLiteral("monto-rapido-50.00")));
    saveScreenshot(&window, QStringLiteral("shift-open-dialog"));
    driver.tap(driver.waitShown(QStringLiteral("confirmar-monto")));
    // Fatal on failure, because the steps below read the session through `cashSession()`.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return sessionOpen(); }));
    EXPECT_EQ(message(), QStringLiteral("Caja abierta con S/ 50.00"));

    driver.tap(driver.waitShown(QStringLiteral("salida-efectivo")));
    driver.tap(driver.waitShown(QStringLiteral("monto-rapido-20.00")));
    driver.tap(driver.waitShown(QStringLiteral("motivo-2")));
    driver.tap(driver.waitShown(QStringLiteral("confirmar-monto")));
    ASSERT_TRUE(test::WidgetDriver::waitUntil(
        [&] { return message() == QStringLiteral("Salida registrada: S/ 20.00"); }));
    const QList<CashMovement> movements = model->cash().cashSession()->movements();
    // Fatal, since the next line indexes the list; it also shows that the one confirmation
    // registered a single movement.
    ASSERT_EQ(movements.size(), 1);
    EXPECT_EQ(movements[0].reason(), QStringLiteral("Pago a proveedor"));
    EXPECT_EQ(textOf(QStringLiteral("efectivo-esperado")), QStringLiteral("S/ 30.00"));

    // A table opened now changes no cash, but it brings up the open-table note both on the screen
    // and, in other words, in the count dialog.
    openTable();
    EXPECT_EQ(textOf(QStringLiteral("nota-caja")),
              QStringLiteral("1 mesa abierta: si cierras la caja, pasa a la siguiente sesión."));
    saveScreenshot(&window, QStringLiteral("shift-open-wide"));
    driver.tap(driver.waitShown(QStringLiteral("cerrar-caja")));
    // The reference is only good while the dialog is up, so its fields are read before the amount
    // is typed and signed.
    const auto& count = driver.find<CashAmountDialog>();
    EXPECT_EQ(
        count.fields().note,
        QStringLiteral("Queda 1 mesa abierta: pasa a la siguiente sesión. Una caja cerrada no se reabre: "
                       "las correcciones van como movimiento en la siguiente."));
    // Money is given in cents: 3000 is the S/ 30.00 that the screen showed before.
    EXPECT_EQ(count.fields().expectedCash, Money(3000));
    typeAmount(QStringLiteral("30"));
    sign();
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !sessionOpen(); }));
    EXPECT_EQ(message(), QStringLiteral("Caja cerrada · Cuadra"));
    driver.waitShown(QStringLiteral("imprimir-cierre"));
    saveScreenshot(&window, QStringLiteral("shift-offer-print"));
    driver.tap(driver.waitShown(QStringLiteral("imprimir-cierre")));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return dialogShown<PaperPreviewDialog>(); }));
    EXPECT_EQ(driver.find<PaperPreviewDialog>().title(), QStringLiteral("Cierre de caja"));
    driver.tap(driver.waitShown(QStringLiteral("cerrar-papel")));

    // The same key was checked as absent at the start: the summary of the last close appears only
    // now that a session has been closed.
    EXPECT_EQ(textOf(QStringLiteral("ultimo-cierre")), QStringLiteral("Último cierre"));
    EXPECT_EQ(textOf(QStringLiteral("diferencia-cierre")), QStringLiteral("Cuadra"));
    saveScreenshot(&window, QStringLiteral("shift-last-close"));
}

// A sale by card leaves the session's cash as it was; the report shown must still take it.
TEST_F(ShiftScreenTest, ASaleChargedWhileShownReachesTheReport) {
    openCash();
    show(QStringLiteral("7539"));
    EXPECT_EQ(textOf(QStringLiteral("cifra-Total vendido")), QStringLiteral("S/ 0.00"));
    // Charged straight on the model, not through any button of the screen, so the new total can
    // only arrive by the screen following the model. The card payment of 2800 cents raises the
    // total sold from S/ 0.00 to S/ 28.00 and leaves the expected cash at the opening S/ 50.00.
    awaitTask(model->charge(
        {.ticket =
             test::takeAway(model->newId(), {test::lineOf(QStringLiteral("p-aji"), QStringLiteral("l-aji"))}),
         .payments = {test::cardOf(2800)},
         .worker = test::marta()}));
    WidgetDriver::settle();
    EXPECT_EQ(textOf(QStringLiteral("cifra-Total vendido")), QStringLiteral("S/ 28.00"));
    EXPECT_EQ(textOf(QStringLiteral("efectivo-esperado")), QStringLiteral("S/ 50.00"));
}

// Going back from the signature must abandon the whole close, although the count was already
// confirmed. With no table open, the note in the count dialog has only the sentence about not
// reopening.
TEST_F(ShiftScreenTest, LeavingTheSignatureKeepsTheCashOpen) {
    openCash();
    show(QStringLiteral("9416"));
    driver.tap(driver.waitShown(QStringLiteral("cerrar-caja")));
    EXPECT_EQ(driver.find<CashAmountDialog>().fields().note,
              QStringLiteral(
                  "Una caja cerrada no se reabre: las correcciones van como movimiento en la siguiente."));
    typeAmount(QStringLiteral("45"));
    driver.tap(driver.waitShown(QStringLiteral("volver-firma")));
    EXPECT_TRUE(test::WidgetDriver::waitUntil(
        [&] { return message() == QStringLiteral("La caja sigue abierta: para cerrarla hay que firmar"); }));
    EXPECT_TRUE(sessionOpen());
}

// Opens with 12000 cents, S/ 120.00, and counts 115, so the message must name the S/ 5.00 missing.
// The difference does not stop the close.
TEST_F(ShiftScreenTest, ACountShortOfTheExpectedCashNamesTheShortfall) {
    openCash(12000);
    show(QStringLiteral("7539"));
    driver.tap(driver.waitShown(QStringLiteral("cerrar-caja")));
    typeAmount(QStringLiteral("115"));
    sign();
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !sessionOpen(); }));
    EXPECT_EQ(message(), QStringLiteral("Caja cerrada · Faltan S/ 5.00"));
    // Declining the print is an answer too: the session stays closed and no preview follows.
    driver.tap(driver.waitShown(QStringLiteral("no-imprimir-cierre")));
    EXPECT_FALSE(dialogShown<PaperPreviewDialog>());
}

// At a desktop till the questions after a close take Enter for their main action: "Imprimir", then
// the preview's "Cerrar".
TEST_F(ShiftScreenTest, EnterPrintsTheCloseAndClosesItsPreview) {
    openCash(12000);
    show(QStringLiteral("7539"));
    driver.tap(driver.waitShown(QStringLiteral("cerrar-caja")));
    typeAmount(QStringLiteral("120"));
    sign();
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !sessionOpen(); }));
    // Sends Enter where the keyboard focus is, as a real key press would go. When no widget has
    // the focus, the key goes to the shown widget with the given name; that lookup runs only in
    // this case.
    const auto pressEnter = [this](const QString& shownKey) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &driver.waitShown(shownKey), Qt::Key_Return);
        WidgetDriver::settle();
    };
    // The question must be up before Enter is sent, or the key would land on whatever had the
    // focus before it.
    driver.waitShown(QStringLiteral("imprimir-cierre"));
    pressEnter(QStringLiteral("alerta-caja"));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return dialogShown<PaperPreviewDialog>(); }))
        << "Enter prints";
    pressEnter(QStringLiteral("vista-papel"));
    EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return !dialogShown<PaperPreviewDialog>(); }))
        << "Enter closes the preview";
}

// The guard answers true at once when a session is open, without an alert. With the cash closed, a
// waiter gets an alert to acknowledge, and the answer is false.
TEST_F(ShiftScreenTest, TheGuardAnswersFromTheSessionAndTheRole) {
    const struct {
        const char* name;
        bool open;
        QString pin;
        bool alert;
    } cases[] = {
        {"open, waiter", true, "8052", false},
        {"closed, waiter", false, "8052", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model for each case: the session opened in the first would otherwise still be
        // open in the second, which needs the cash closed.
        model = makeModel();
        if (c.open) {
            openCash();
        }
        // Empty means the guard has not answered yet, which a plain bool could not tell from a
        // "no". The wait at the end of the case also keeps the variable alive until the task has
        // written to it.
        std::optional<bool> answer;
        keepAnswer(ensureCashOpen(&window, *model, worker(c.pin)), &answer);
        WidgetDriver::settle();
        EXPECT_EQ(driver.isShown(QStringLiteral("entendido")), c.alert);
        if (c.alert) {
            EXPECT_EQ(driver.find<QLabel>(QStringLiteral("titulo-alerta")).text(),
                      QStringLiteral("La caja está cerrada"));
            saveScreenshot(&window, QStringLiteral("shift-guard-alert"));
            driver.tap(driver.waitShown(QStringLiteral("entendido")));
        }
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, c.open);
    }
}

// `openCash` stands in for the other device, and the dialog is then started directly although a
// session exists. The S/ 50.00 chosen in it is dropped: the answer is still true, because there is
// an open session to work with, and its opening cash stays at 8000 cents.
TEST_F(ShiftScreenTest, OpeningWhenAnotherDeviceOpenedUsesThatSession) {
    openCash(8000);
    std::optional<bool> answer;
    keepAnswer(openCashWithDialog(&window, *model, worker(QStringLiteral("9416"))), &answer);
    driver.tap(driver.waitShown(QStringLiteral("monto-rapido-50.00")));
    driver.tap(driver.waitShown(QStringLiteral("confirmar-monto")));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
    EXPECT_EQ(message(), QStringLiteral("Ya hay una caja abierta en el negocio (la abrió Nora): se usa esa"));
    EXPECT_EQ(model->cash().cashSession()->openingCash(), Money(8000));
}

// Cancelling at the first step ends the flow there: no signature is asked for, no message is shown
// and the session stays open. Leaving at the signature, by contrast, does show a message.
TEST_F(ShiftScreenTest, CancellingTheCountChangesNothing) {
    openCash();
    show(QStringLiteral("7539"));
    driver.tap(driver.waitShown(QStringLiteral("cerrar-caja")));
    driver.tap(driver.waitShown(QStringLiteral("cancelar-dialogo")));
    EXPECT_FALSE(dialogShown<SignatureDialog>());
    EXPECT_EQ(message(), QString());
    EXPECT_TRUE(sessionOpen());
}

TEST_F(ShiftScreenTest, WhatARoleSees) {
    const struct {
        const char* name;
        QString pin;
        bool open;
        QStringList shown;
        QStringList hidden;
    } cases[] = {
        {"waiter", "8052", true, {"titulo-aviso-caja"}, {"cerrar-caja", "imprimir-caja", "abrir-caja"}},
        {"cashier, closed", "9416", false, {"abrir-caja"}, {"cerrar-caja"}},
        {"cashier, open",
         "9416",
         true,
         {"entrada-efectivo", "salida-efectivo", "imprimir-caja", "cerrar-caja"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: the screen goes while its model still exists, then the layout, so
        // that `show` can install a new one, and only then is the model replaced. On the first
        // pass both pointers are null and deleting them does nothing.
        delete screen;
        delete window.layout();
        model = makeModel();
        if (c.open) {
            openCash();
        }
        show(c.pin);
        for (const QString& key : c.shown) {
            EXPECT_TRUE(driver.isShown(key)) << key.toStdString();
        }
        for (const QString& key : c.hidden) {
            EXPECT_FALSE(driver.isShown(key)) << key.toStdString();
        }
    }
    // Reads the screen left by the last case, a cashier with the cash open and no table open.
    EXPECT_EQ(textOf(QStringLiteral("nota-caja")), QString()) << "no note without open tables";
}

TEST_F(ShiftScreenTest, TheNarrowScreenStacksItsParts) {
    openCash();
    show(QStringLiteral("7539"), {390, 800});
    saveScreenshot(&window, QStringLiteral("shift-open-narrow"));
    auto* view = &driver.find(QStringLiteral("reporte-caja"));
    // A part that demanded more than the window's 390 pixels would push the report past the edge.
    EXPECT_LE(view->width(), 390);
}

/// The options of the reasons the shown amount dialog asks for, "Otro motivo" among them.
QList<const QWidget*> reasonOptions(const WidgetDriver& driver) {
    // Anchored at both ends so that only the reason buttons match, such as "motivo-2" and
    // "otro-motivo", and not the quick amounts or keys of the same dialog.
    static const QRegularExpression option(QStringLiteral("^(motivo-\\d+|otro-motivo)$"));
    QList<const QWidget*> options;
    for (const QAbstractButton* chip :
         driver.find<CashAmountDialog>().findChildren<QAbstractButton*>(option)) {
        options.append(chip);
    }
    return options;
}

// A cash movement cannot be registered without its reason: the reasons stand whole in view as the
// dialog opens, with the amount, the keys and the actions, at every size a till is used at, and a
// "Registrar" refused for want of one leaves them whole, clear of the keys.
TEST_F(ShiftScreenTest, TheReasonsOfAMovementAreInViewWithTheKeys) {
    openCash();
    const PosWorker nora = worker(QStringLiteral("7539"));
    // Five sizes by two kinds make ten dialogs over one window and one session. Each is cancelled,
    // so no movement is registered and every round starts from the same cash.
    for (const QSize size :
         {QSize(360, 640), QSize(420, 800), QSize(700, 900), QSize(800, 600), QSize(1280, 800)}) {
        for (const CashMovementKind kind : {CashMovementKind::cashIn, CashMovementKind::cashOut}) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << ", "
                                            << (kind == CashMovementKind::cashIn ? "entrada" : "salida"));
            window.resize(size);
            // Settled before the dialog opens, so that it is laid out for the new size from the
            // start.
            WidgetDriver::settle();
            // Set when the flow has finished. The wait at the end of the round needs it, both
            // because the flag is local to the round and because the next dialog must not open
            // over this one.
            bool done = false;
            markDone(moveCashWithDialog(&window, *model, nora, kind), &done);
            driver.waitShown(QStringLiteral("confirmar-monto"));
            const QList<const QWidget*> reasons = reasonOptions(driver);
            // Without this, an empty list would let the checks below pass without looking at a
            // single reason.
            ASSERT_GE(reasons.size(), 3);
            EXPECT_THAT(test::primaryControlFaults(driver, reasons), testing::IsEmpty()) << "as it opens";

            // An amount is entered so that the reason is the only thing missing; the refusal must
            // then name the reason. The same reason widgets are checked again afterwards, which
            // works because a refusal leaves the dialog open.
            driver.tap(QStringLiteral("tecla-5"));
            driver.tap(QStringLiteral("confirmar-monto"));
            WidgetDriver::settle();
            EXPECT_EQ(shownText(QStringLiteral("error-monto")), QStringLiteral("Elige el motivo"));
            EXPECT_THAT(test::primaryControlFaults(driver, reasons), testing::IsEmpty()) << "once refused";
            saveScreenshot(&window, QStringLiteral("shift-movement-refused-%1x%2-%3")
                                        .arg(size.width())
                                        .arg(size.height())
                                        .arg(kind == CashMovementKind::cashIn ? "entrada" : "salida"));
            driver.tap(QStringLiteral("cancelar-dialogo"));
            ASSERT_TRUE(WidgetDriver::waitUntil([&] { return done; }));
        }
    }
}

// Runs the shift screen over a backend whose business name the test can change while the screen is
// shown.
class RenamedShiftTest : public ShiftScreenTest {
protected:
    // `modelOver` sets the pointer to the backend it puts under the model. The fixture keeps it
    // only to reach that backend and never deletes it.
    std::unique_ptr<PosData> makeModel() override { return modelOver(renamed); }
    RenamedBackend* renamed = nullptr;
};

// The header is kept across the model's changes, so that a drawer press in flight keeps its button;
// what it says must still follow the model.
TEST_F(RenamedShiftTest, TheHeaderFollowsTheBusinessName) {
    show(QStringLiteral("9416"));
    EXPECT_EQ(textOf(QStringLiteral("negocio-turno")), QStringLiteral("Sesión de caja de Restaurante Demo"));
    renamed->name = QStringLiteral("Cevichería Rosa");
    // The new name reaches the header through this notification; assigning it above told nobody.
    model->notifyChanged();
    WidgetDriver::settle();
    EXPECT_EQ(textOf(QStringLiteral("negocio-turno")), QStringLiteral("Sesión de caja de Cevichería Rosa"));
}

// Runs the shift screen over the slow drawer, so that a press can be observed while its pulse is
// still pending.
class DrawerTest : public ShiftScreenTest {
protected:
    std::unique_ptr<PosData> makeModel() override { return modelOver(backend); }
    SlowDrawerBackend& drawer() { return *backend; }
    SlowDrawerBackend* backend = nullptr;
};

TEST_F(DrawerTest, TwoQuickPressesFireTheDrawerOnce) {
    // Saved before the screen is built, so the drawer button is there from the first layout. The
    // backend replaces the pulse with a counted wait, so nothing is sent to the host given here.
    PrinterConfig printer(PrinterConfig::Fields{.id = QStringLiteral("p1"),
                                                .name = QStringLiteral("Caja"),
                                                .host = QStringLiteral("127.0.0.1"),
                                                .forReceipts = true,
                                                .cashDrawer = true});
    awaitTask(model->printers().savePrinter(printer, worker(QStringLiteral("7539"))));
    show(QStringLiteral("9416"));
    auto* button = &driver.find<CashDrawerButton>(QStringLiteral("abrir-gaveta"));
    EXPECT_FALSE(button->compact());
    // A button narrower than its size hint would cut its label off.
    EXPECT_GE(button->width(), button->sizeHint().width()) << "the label shows whole";
    EXPECT_TRUE(driver.isShown(QStringLiteral("historial-cajas")));
    QTest::mouseClick(button, Qt::LeftButton);
    // Sent while the first pulse is still waiting. The first click must have disabled the button
    // by the time it returns, since a disabled button ignores the mouse.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(button->isEnabled());
    // The pulses are counted only once the button is enabled again, when the first press has run
    // its course and a second pulse would have been counted too.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return button->isEnabled(); }));
    EXPECT_EQ(drawer().pulses, 1);
    EXPECT_EQ(message(), QStringLiteral("Gaveta abierta (demostración)"));
    saveScreenshot(&window, QStringLiteral("shift-drawer"));
}

} // namespace
} // namespace tepali::test
