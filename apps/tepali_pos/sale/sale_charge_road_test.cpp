/*
 * Runs the charge road on a test window, from the first refusal to the printed receipt, and checks
 * what it leaves behind. A test opens the cash, starts the road as a task, taps the payment
 * sheet's controls by object name, and waits until the task has ended. It then compares the
 * floating message on the window, the recorded hook calls and the sales kept in the model. A back
 * end placed over the demonstration decides how document requests and prints end, so late, failed
 * and rejected answers can be had on demand. A request held there is let go before its test ends,
 * because it still belongs to the model.
 */
#include "apps/tepali_pos/sale/sale_charge_road.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/testing/printing_backend.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/sale/sale_void_road.h"
#include "apps/tepali_pos/sale/testing/sale_road_fixture.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/common/paper_preview.h"
#include "apps/tepali_pos/sale/document_wait_dialog.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/async/signal_wait.h"
#include "tepali_data/async/task_outcome.h"
#include "tepali_data/printing/testing/printer_fixtures.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/test_network_printer.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali::test {
namespace {

using namespace std::chrono_literals;

/// The wait for a boleta that never answers in time: the tests look at the wait dialog while the
/// held request is at its gate, before this time starts.
constexpr auto kShortWait = 40ms;

/// How the back end answers a document request.
enum class DocumentAnswer { demo, held, failed, scripted };

/// The demonstration behind a back end whose document requests the test holds, fails or scripts,
/// and whose printer may fail once; an empty method list stands for a business without methods.
class ChargeBackend : public DemoBackend {
public:
    // What a scripted request answers. An empty list is a case of its own: the request succeeded
    // but there is no document yet.
    QList<ElectronicDocument> scripted;
    // Counts a request as it arrives, before it is held or failed, so 0 proves that the road never
    // asked.
    int requests = 0;
    bool noMethods = false;
    // Counts down by one with each failed print: with 1, the first print throws and the retry goes
    // through.
    int printFailures = 0;
    // When set, a print ends as printed on this name and no preview opens. When empty, the paper
    // goes on to the demonstration, whose answer the tests see as a preview dialog.
    std::optional<QString> printerName;
    /// Runs when a held request reaches the gate: the charge has its wait dialog open and has not
    /// started the wait's time yet, so the test sees the dialog however slow the machine is.
    std::function<void()> atHeldRequest;

    /// How the next requests answer.
    void answer(DocumentAnswer documents) {
        m_documents = documents;
        // Closes the gate again. Without this, a release from an earlier case would let the next
        // held request pass without waiting.
        m_released = false;
    }
    /// Lets held requests answer, the one waiting now and any that comes later until the next
    /// `answer`: a slow machine may release before the request reached the gate, and a request held
    /// for ever would wake up in a model that is gone.
    void release() {
        // The flag and the signal serve different requests: the signal wakes one already waiting
        // but is not remembered, and the flag lets through one that arrives later. Setting the
        // flag first means that a request made during the signal also finds the gate open.
        m_released = true;
        Q_EMIT m_gate.settled();
    }

    QList<PaymentMethod> paymentMethods() const override {
        return noMethods ? QList<PaymentMethod>() : DemoBackend::paymentMethods();
    }

    // Takes the sale by value, so the coroutine holds its own copy while it waits at the gate. The
    // answer is chosen after that wait, from the value `m_documents` has by then.
    QCoro::Task<QList<ElectronicDocument>> requestDocuments(ClosedSale sale) override {
        ++requests;
        if (m_documents == DocumentAnswer::held && !m_released) {
            if (atHeldRequest) {
                // Called directly from within the request, before the coroutine suspends: whatever
                // the test does here, even deleting the screen, is done before the road gets
                // control back.
                atHeldRequest();
            }
            auto opened = signalOf(&m_gate, &TaskSettled::settled);
            co_await std::move(opened);
        }
        if (m_documents == DocumentAnswer::failed) {
            // Thrown inside a coroutine, so the error reaches whoever awaits the request and does
            // not leave this call directly.
            throw StateError(QStringLiteral("Sin conexión"));
        }
        if (m_documents == DocumentAnswer::scripted) {
            co_return scripted;
        }
        // A held request also comes here once it is released, since `held` is neither `failed` nor
        // `scripted`. Its late answer is therefore a real boleta, which the model can attach to
        // the sale.
        auto demo = DemoBackend::requestDocuments(std::move(sale));
        co_return co_await std::move(demo);
    }
    QCoro::Task<PrintResult> sendPaper(PrinterConfig printer, EscPosBuilder paper) override {
        // The failure is checked before the printer's name, so a test may set both: one failed
        // print, then a success on the named printer.
        if (printFailures > 0) {
            --printFailures;
            throw StateError(QStringLiteral("La impresora no responde"));
        }
        if (printerName) {
            co_return PrintResult::printed(*printerName);
        }
        auto preview = DemoBackend::sendPaper(std::move(printer), std::move(paper));
        co_return co_await std::move(preview);
    }

private:
    DocumentAnswer m_documents = DocumentAnswer::demo;
    TaskSettled m_gate;
    bool m_released = false;
};

// Runs the road over a `ChargeBackend` and keeps the flag that tells when it ended. The window,
// the recorded hook calls and the model come from the base fixture.
class ChargeRoadTest : public SaleRoadTest {
protected:
    std::unique_ptr<PosData> makeModel() override { return modelOver(backend); }
    ChargeBackend& charging() { return *backend; }
    // Filled in by `modelOver`, so it is null until `makeModel` has run. A test that builds
    // another model sets up its back end after that call, through `charging()`.
    ChargeBackend* backend = nullptr;

    /// Starts the charge of `ticket` for the worker with `pin`.
    void charge(const Ticket& ticket, const QString& pin, std::chrono::milliseconds wait = kDocumentWait) {
        ChargeRoadHooks hooks = chargeHooks();
        hooks.documentWait = wait;
        // Reset before the start because one test may charge many times: a true left by the last
        // road would make `waitForEnd` return at once.
        finished = false;
        markDone(chargeTicket(&window, *model, ticket, worker(pin), std::move(hooks)), &finished);
        // Lets the event loop run so that the road gets as far as it can without the cashier, up
        // to the payment sheet or a refusal.
        WidgetDriver::settle();
    }
    // Clears the messages earlier cases left on the window, so that a case expecting an empty
    // message does not read an old one.
    void hideMessage() {
        for (QWidget* shown : window.findChildren<QWidget*>(QStringLiteral("mensaje-flotante"))) {
            shown->hide();
        }
    }
    /// Waits until the charge road ended.
    void waitForEnd() {
        // A fatal assertion leaves only this helper: after a timeout the test is marked as failed,
        // but its next lines still run.
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return finished; }));
    }
    // Closes a sale straight through the model, without the sheet or the road, so that the
    // document request can be tested alone. The take-away ticket costs S/ 28.00, so 2800 pays it
    // exactly and leaves no change.
    ClosedSale chargedBoleta() {
        return awaitTask(model->charge({.ticket = takeAwayTicket(),
                                        .payments = {cashOf(2800)},
                                        .kind = SaleDocumentKind::boleta,
                                        .worker = marta()}));
    }

    // Written through a pointer when the road ends, so it has to outlive the task; as a member it
    // lasts for the whole test.
    bool finished = false;
};

TEST_F(ChargeRoadTest, TheDemonstrationVoidsTheChichaAndChargesTheTableWithABoleta) {
    openCash(5000);
    const Ticket saved = savedOnMesa1();
    ASSERT_EQ(saved.orderNumber(), QStringLiteral("A-1"));

    // The void starts with a worker who may not void, so the road asks for someone else's PIN.
    // Marta's is refused by name and the sheet stays open for another try; Nora's is accepted.
    std::optional<VoidOutcome> voided;
    keepAnswer(voidTicketLine(&window, *model, saved, QStringLiteral("l-chicha"),
                              worker(QStringLiteral("8052")), voidHooks()),
               &voided);
    WidgetDriver::settle();
    giveReason(2);
    typePin(QStringLiteral("9416"));
    EXPECT_EQ(pinError(), QStringLiteral("Marta tampoco tiene permiso para anular productos"));
    typePin(QStringLiteral("7539"));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return voided.has_value(); }));
    EXPECT_EQ(voided->message, QStringLiteral("Chicha morada 1 L anulado · Autorizó Nora"));
    // `replace` means that the outcome carries the ticket to go on with. The charge below uses
    // that one and not `saved`, which still has the voided line.
    ASSERT_EQ(voided->next, VoidOutcome::Next::replace);
    EXPECT_EQ(voided->ticket->total(), Money(3900));

    // Drops what was recorded before the charge, so the check for one true and one false below
    // covers the charge alone.
    busy.clear();
    charge(*voided->ticket, QStringLiteral("9416"));
    driver.tap(driver.waitShown(QStringLiteral("comprobante-boleta")));
    driver.tap(driver.waitShown(QStringLiteral("rapido-50.00")));
    saveScreenshot(&window, QStringLiteral("sale-charge-sheet"));
    driver.tap(driver.waitShown(QStringLiteral("cobrar")));
    // The preview comes up without a tap on "imprimir-recibo", unlike the sale note in a later
    // test, which prints only when asked.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return dialogShown<PaperPreviewDialog>(); }));
    // The change is the quick amount less the total after the void: 50.00 − 39.00 = 11.00.
    EXPECT_EQ(message(), QStringLiteral("Pedido A-1 cobrado · Boleta B001-1 · Vuelto S/ 11.00"));
    EXPECT_EQ(driver.find<PaperPreviewDialog>().title(), QStringLiteral("Boleta B001-1"));
    EXPECT_TRUE(driver.isShown(QStringLiteral("cerrar-papel")));
    saveScreenshot(&window, QStringLiteral("sale-charge-boleta-preview"));
    // The preview is closed before the wait for the road's end, so the checks below see the state
    // after the cashier has finished with the paper.
    driver.tap(driver.waitShown(QStringLiteral("cerrar-papel")));
    waitForEnd();

    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(busy, (QList<bool>{true, false}));
    EXPECT_TRUE(model->tickets().openTickets().isEmpty());
    ASSERT_EQ(model->cash().sales().size(), 1);
    const ClosedSale& sale = model->cash().sales().constFirst();
    EXPECT_EQ(sale.receipt().total(), Money(3900));
    EXPECT_EQ(sale.change(), Money(1100));
    EXPECT_EQ(sale.currentDocument()->number(), QStringLiteral("B001-1"));
    // Showing the boleta in the preview is enough for the model to count its document as printed.
    EXPECT_TRUE(model->printers().documentPrinted(sale));
}

// Each row breaks one condition and keeps the others, so the refusal that shows can only come from
// that condition. In no row may a sheet open, a sale be stored or the ticket be left.
TEST_F(ChargeRoadTest, RefusalsEndTheRoadBeforeTheSheet) {
    const struct {
        const char* name;
        QString pin;
        bool cashOpen;
        bool noMethods;
        QString message;
        // This refusal is an alert to be acknowledged and not a floating message, which is why its
        // row expects an empty text.
        bool cashAlert;
    } cases[] = {
        {"a waiter may not charge", "8052", true, false,
         "Tu rol no permite cobrar. Pide a caja que cobre esta cuenta.", false},
        {"no payment method", "9416", true, true, "El negocio no tiene métodos de pago activos", false},
        {"the cash is closed for a worker who may not open it", "9416", false, false, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hideMessage();
        // A fresh model for each case, so that a cash session opened in one row is not still open
        // in the row that needs it closed.
        model = makeModel();
        charging().noMethods = c.noMethods;
        if (c.cashOpen) {
            openCash();
        }
        const Ticket ticket = takeAwayTicket();
        PosWorker who = worker(c.pin);
        if (!c.cashOpen) {
            // A cashier of a business that keeps the opening for the administrator.
            PermissionSet permissions = who.permissions();
            // Only the right to open the cash goes. The right to charge stays, so the road passes
            // that check and stops at the closed cash.
            permissions.remove(Permission::cashOpen);
            who = PosWorker(who.id(), who.name(), who.roleName(), permissions, who.baseRole());
        }
        finished = false;
        markDone(chargeTicket(&window, *model, ticket, who, chargeHooks()), &finished);
        WidgetDriver::settle();
        if (c.cashAlert) {
            // The alert waits for an answer, so it has to be dismissed before the road can end.
            driver.tap(driver.waitShown(QStringLiteral("entendido")));
        }
        waitForEnd();
        EXPECT_EQ(message(), c.message);
        EXPECT_EQ(window.findChild<AdaptiveSheet*>(), nullptr);
        EXPECT_TRUE(model->cash().sales().isEmpty());
        EXPECT_EQ(leaves, 0);
    }
}

TEST_F(ChargeRoadTest, ACancelledSheetChargesNothing) {
    openCash();
    charge(takeAwayTicket(), QStringLiteral("9416"));
    driver.waitShown(QStringLiteral("cobrar"));
    driver.find<AdaptiveSheet>().reject();
    waitForEnd();
    EXPECT_TRUE(model->cash().sales().isEmpty());
    EXPECT_EQ(leaves, 0);
    // The busy flag belongs to the closing of the sale in the model, so a sheet that was cancelled
    // never raises it.
    EXPECT_TRUE(busy.isEmpty());
    EXPECT_EQ(message(), QString());
}

TEST_F(ChargeRoadTest, ALateOrFailedBoletaIsToldAndNothingIsPrinted) {
    const struct {
        const char* name;
        DocumentAnswer answer;
        QString message;
    } cases[] = {
        {"no answer within the wait", DocumentAnswer::held,
         "Pedido A-1 cobrado · La boleta se está emitiendo: imprímela desde Recibos en un momento"},
        {"the request failed", DocumentAnswer::failed,
         "Pedido A-1 cobrado · La boleta se emitirá cuando haya internet: imprímela desde Recibos"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model = makeModel();
        charging().answer(c.answer);
        // The counter belongs to the fixture and not to the model, so a new model does not reset
        // it. Without this the second case would count 2.
        leaves = 0;
        openCash();
        // Proves that the callback ran: if it never did, the checks inside it would be skipped
        // without a failure.
        bool looked = false;
        charging().atHeldRequest = [&] {
            looked = true;
            // Asked before it is found: a throw here would end the road, not the test.
            ASSERT_TRUE(dialogShown<DocumentWaitDialog>());
            auto& wait = driver.find<DocumentWaitDialog>();
            EXPECT_EQ(shownText(QStringLiteral("emitiendo-texto")), QStringLiteral("Emitiendo la boleta…"));
            saveScreenshot(&window, QStringLiteral("sale-charge-document-wait"));
            // Tries to dismiss the dialog the way a cashier might; the dialog must ignore it while
            // the request is pending.
            wait.reject();
            EXPECT_TRUE(wait.isVisible()) << "only the charge closes the wait";
        };
        charge(takeAwayTicket(), QStringLiteral("9416"), kShortWait);
        driver.tap(driver.waitShown(QStringLiteral("comprobante-boleta")));
        driver.tap(driver.waitShown(QStringLiteral("cobrar")));
        waitForEnd();
        // The failed request throws without passing the gate, so only the held case may have
        // looked.
        EXPECT_EQ(looked, c.answer == DocumentAnswer::held);
        EXPECT_EQ(message(), c.message);
        EXPECT_FALSE(driver.isShown(QStringLiteral("emitiendo-documento")));
        EXPECT_FALSE(dialogShown<PaperPreviewDialog>());
        EXPECT_EQ(leaves, 1);

        // The road has ended by now, so this answer arrives late on purpose: it may reach the
        // model's sale but not the screen.
        charging().release();
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] {
            // A failed request brings no document, so that case passes at once. The held case
            // polls until the model has stored the late boleta on the sale.
            return c.answer == DocumentAnswer::failed || model->cash().sales().constFirst().currentDocument();
        }));
        WidgetDriver::settle();
        EXPECT_EQ(message(), c.message) << "a late answer changes nothing on screen";
        EXPECT_FALSE(dialogShown<PaperPreviewDialog>());
        EXPECT_EQ(leaves, 1);
        // Holds in the late case too, where the sale has its boleta by now: arriving is not the
        // same as being printed.
        EXPECT_FALSE(model->printers().documentPrinted(model->cash().sales().constFirst()));
    }
}

// A worker switch may remove the screen while the boleta is asked for: the sale is closed, and the
// cashier still learns on the window how its document went.
TEST_F(ChargeRoadTest, AScreenThatGoesDuringTheWaitLeavesTheRestToTheWindow) {
    openCash();
    charging().answer(DocumentAnswer::held);
    // A child of the window and not the window itself, so the test can delete the screen while the
    // window stays to show the message.
    auto* screen = new QWidget(&window);
    screen->show();
    bool looked = false;
    charging().atHeldRequest = [&] {
        looked = true;
        EXPECT_TRUE(dialogShown<DocumentWaitDialog>());
        // The screen goes while the road is inside the request, before the short wait starts. From
        // here on the road has only the window to close the wait dialog and show the message on.
        delete screen;
    };
    ChargeRoadHooks hooks = chargeHooks();
    hooks.documentWait = kShortWait;
    markDone(chargeTicket(screen, *model, takeAwayTicket(), marta(), std::move(hooks)), &finished);
    WidgetDriver::settle();
    driver.tap(driver.waitShown(QStringLiteral("comprobante-boleta")));
    driver.tap(driver.waitShown(QStringLiteral("cobrar")));
    waitForEnd();
    WidgetDriver::settle();
    EXPECT_TRUE(looked);
    EXPECT_EQ(leaves, 1) << "the sale was closed before the screen went";
    EXPECT_FALSE(driver.isShown(QStringLiteral("emitiendo-documento")));
    EXPECT_EQ(message(),
              QStringLiteral(
                  "Pedido A-1 cobrado · La boleta se está emitiendo: imprímela desde Recibos en un momento"))
        << "the sale is told on the window the screen was on";
    EXPECT_FALSE(dialogShown<PaperPreviewDialog>());
    // Lets the held request finish while its model is still there.
    charging().release();
    WidgetDriver::settle();
}

TEST_F(ChargeRoadTest, TheDocumentRequestChoosesTheSaleAndTheMessage) {
    using Status = ElectronicDocumentStatus;
    // Builds a list with one boleta that differs only in status and number, the two things that
    // the rows vary.
    const auto boleta = [](Status status, std::optional<QString> number) {
        return QList<ElectronicDocument>{
            ElectronicDocument(ElectronicDocument::Fields{.id = QStringLiteral("e1"),
                                                          .kind = ElectronicDocumentKind::boleta,
                                                          .status = status,
                                                          .number = number})};
    };
    const struct {
        const char* name;
        DocumentAnswer answer;
        QList<ElectronicDocument> documents;
        std::optional<QString> message;
        // Whether the sale that comes back carries a document. It is separate from the message: a
        // rejected boleta is attached and still needs a message, while a late one leaves the sale
        // without any.
        bool documented;
    } cases[] = {
        {"ready to print", DocumentAnswer::demo, {}, std::nullopt, true},
        {"rejected", DocumentAnswer::scripted, boleta(Status::rejected, QStringLiteral("B001-9")),
         "La boleta no se emitió (Rechazado): corrígela en Recibos", true},
        {"still pending", DocumentAnswer::scripted, boleta(Status::pending, std::nullopt),
         "La boleta se emitirá en unos minutos: imprímela desde Recibos", true},
        {"no document yet",
         DocumentAnswer::scripted,
         {},
         "La boleta se emitirá en unos minutos: imprímela desde Recibos",
         false},
        {"late",
         DocumentAnswer::held,
         {},
         "La boleta se está emitiendo: imprímela desde Recibos en un momento",
         false},
        {"failed",
         DocumentAnswer::failed,
         {},
         "La boleta se emitirá cuando haya internet: imprímela desde Recibos",
         false},
    };
    // One cash session serves all rows. Each row closes its own sale, so a document from one row
    // cannot count for the next.
    openCash();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        charging().answer(c.answer);
        charging().scripted = c.documents;
        const ClosedSale sale = chargedBoleta();
        const DocumentOutcome outcome = awaitTask(issueSaleDocuments(&window, *model, sale, kShortWait));
        EXPECT_EQ(outcome.message, c.message);
        // Whatever becomes of the document, what was sold and paid must come back unchanged.
        EXPECT_EQ(outcome.sale.receipt(), sale.receipt());
        EXPECT_EQ(!outcome.sale.documents().isEmpty(), c.documented)
            << "a late or failed request goes on with the sale as charged";
        EXPECT_FALSE(driver.isShown(QStringLiteral("emitiendo-documento")));
        // Only the held row has a request waiting. It is let go here, before `answer` closes the
        // gate for the next row.
        charging().release();
        WidgetDriver::settle();
    }
}

// No document kind is tapped, so the sheet's default, a sale note, is charged. Its receipt number
// is known at once and no request is made.
TEST_F(ChargeRoadTest, ASaleNoteOffersItsReceiptAndPreviewsIt) {
    openCash();
    charge(takeAwayTicket(), QStringLiteral("9416"));
    driver.tap(driver.waitShown(QStringLiteral("rapido-50.00")));
    driver.tap(driver.waitShown(QStringLiteral("cobrar")));
    waitForEnd();
    // The change is 50.00 − 28.00 = 22.00.
    EXPECT_EQ(message(), QStringLiteral("Pedido A-1 cobrado · Recibo P01-000001 · Vuelto S/ 22.00"));
    EXPECT_FALSE(dialogShown<PaperPreviewDialog>()) << "the sheet did not ask to print";
    EXPECT_EQ(charging().requests, 0) << "a sale note asks for no document";
    EXPECT_EQ(driver.find<QAbstractButton>(QStringLiteral("mensaje-flotante-accion")).text(),
              QStringLiteral("Imprimir recibo"));
    // The road has already ended, so the button has to do the printing on its own.
    driver.tap(driver.waitShown(QStringLiteral("mensaje-flotante-accion")));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return dialogShown<PaperPreviewDialog>(); }));
    EXPECT_EQ(driver.find<PaperPreviewDialog>().title(), QStringLiteral("Recibo P01-000001"));
}

TEST_F(ChargeRoadTest, WithPrintingNeverTheMessageOffersNoPrint) {
    openCash();
    // Set before the charge, so that the message is built with the print offer already turned off.
    awaitTask(model->printers().setReceiptPrintMode(ReceiptPrintMode::never, nora()));
    charge(takeAwayTicket(), QStringLiteral("9416"));
    driver.tap(driver.waitShown(QStringLiteral("cobrar")));
    waitForEnd();
    // No amount was tapped, so the sale is paid exactly and the message has no "Vuelto" part,
    // unlike the S/ 50 charge above.
    EXPECT_EQ(message(), QStringLiteral("Pedido A-1 cobrado · Recibo P01-000001"));
    EXPECT_FALSE(driver.isShown(QStringLiteral("mensaje-flotante-accion")));
}

TEST_F(ChargeRoadTest, AFailedPrintOffersARetry) {
    openCash();
    // With the name set as well, the first print throws and the retry ends as printed on "Caja"
    // without opening a preview.
    charging().printFailures = 1;
    charging().printerName = QStringLiteral("Caja");
    charge(takeAwayTicket(), QStringLiteral("9416"));
    driver.tap(driver.waitShown(QStringLiteral("imprimir-recibo")));
    driver.tap(driver.waitShown(QStringLiteral("cobrar")));
    waitForEnd();
    EXPECT_EQ(message(),
              QStringLiteral("Pedido A-1 cobrado · Recibo P01-000001 · No se pudo imprimir el recibo: "
                             "La impresora no responde"));
    EXPECT_EQ(driver.find<QAbstractButton>(QStringLiteral("mensaje-flotante-accion")).text(),
              QStringLiteral("Reintentar"));
    driver.tap(driver.waitShown(QStringLiteral("mensaje-flotante-accion")));
    EXPECT_TRUE(test::WidgetDriver::waitUntil(
        [&] { return message() == QStringLiteral("Recibo impreso en «Caja»"); }));
    EXPECT_EQ(model->cash().sales().size(), 1) << "the sale stays closed";
}

// The floating message stays 8 s on the window, past a worker switch that removes the sale screen:
// its button still prints, tells on the window how it went, and does nothing once the model went.
TEST_F(ChargeRoadTest, AMessagesPrintButtonOutlivesTheScreen) {
    const struct {
        const char* name;
        /// The sheet asked to print, and the printer failed once: the message offers a retry.
        bool printAsked;
        // Destroys the model before the button is tapped, so the button must not rely on it still
        // being there.
        bool modelGoes;
        QString action;
        // The message after the tap. Empty means that the old message went away and no new one
        // took its place.
        QString told;
    } cases[] = {
        {"the print offered", false, false, QStringLiteral("Imprimir recibo"),
         QStringLiteral("Recibo impreso en «Caja»")},
        {"the retry", true, false, QStringLiteral("Reintentar"), QStringLiteral("Recibo impreso en «Caja»")},
        {"the model went", false, true, QStringLiteral("Imprimir recibo"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model = makeModel();
        openCash();
        charging().printerName = QStringLiteral("Caja");
        // The failure is set only where the sheet asks to print: in the other rows the first print
        // is the button's own, and it has to succeed.
        charging().printFailures = c.printAsked ? 1 : 0;
        auto* screen = new QWidget(&window);
        screen->show();
        finished = false;
        markDone(chargeTicket(screen, *model, takeAwayTicket(), marta(), chargeHooks()), &finished);
        WidgetDriver::settle();
        if (c.printAsked) {
            driver.tap(driver.waitShown(QStringLiteral("imprimir-recibo")));
        }
        driver.tap(driver.waitShown(QStringLiteral("cobrar")));
        waitForEnd();
        // Found before the screen is deleted and used after it. The pointer stays good because the
        // message belongs to the window and not to the screen.
        auto* action = &driver.find<QAbstractButton>(QStringLiteral("mensaje-flotante-accion"));
        EXPECT_EQ(action->text(), c.action);
        delete screen;
        if (c.modelGoes) {
            model.reset();
        }
        QTest::mouseClick(action, Qt::LeftButton);
        WidgetDriver::settle();
        EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return message() == c.told; }))
            << message().toStdString();
        hideMessage();
    }
}

// The payment sheet sits on the window and outlives a worker switch that removes the screen: a cashier
// who then charged on it took the money, and the road dropped the sale without a word.
TEST_F(ChargeRoadTest, AChargeOnASheetThatOutlivedTheScreenClosesTheSaleAndTellsTheWindow) {
    openCash();
    auto* screen = new QWidget(&window);
    screen->show();
    markDone(chargeTicket(screen, *model, takeAwayTicket(), marta(), chargeHooks()), &finished);
    driver.waitShown(QStringLiteral("cobrar"));
    // The sheet is still open and uncharged at this point, so the whole sale, from the tap on
    // "Cobrar" on, happens without a screen.
    delete screen;
    driver.tap(driver.waitShown(QStringLiteral("cobrar")));
    waitForEnd();
    ASSERT_EQ(model->cash().sales().size(), 1);
    EXPECT_EQ(message(), QStringLiteral("Pedido A-1 cobrado · Recibo P01-000001"));
    EXPECT_TRUE(busy.isEmpty()) << "nothing is asked of the screen that went";
    // Here the screen went before the sale was closed, so the hook is not called. In the test
    // where it went during the document wait, the count is 1.
    EXPECT_EQ(leaves, 0);
}

/// The charge road of a linked device whose receipt printer "Caja" is off: its loopback port refuses
/// the connection.
class OffPrinterChargeRoadTest : public SaleRoadTest {
protected:
    std::unique_ptr<PosData> makeModel() override {
        auto made = modelOver(printing);
        // Has to come after `modelOver`, which fills in `printing`.
        printing->keepStoredPrinters({networkPrinter(QStringLiteral("Caja"), off, QStringLiteral("caja"))
                                          .copyWith(false, true, true)});
        return made;
    }
    PrintingBackend* printing = nullptr;
    // Chosen once for each fixture, so the stored printer and the port named in the expected
    // message are the same.
    const quint16 off = TestNetworkPrinter::refusingPort();
};

// The sheet asked for the receipt and the worker switched while the printer was asked: the failure
// and its "Reintentar" were told on the sale screen that had gone, and nobody heard of them.
TEST_F(OffPrinterChargeRoadTest, AFailedPrintAfterAWorkerSwitchIsToldOnTheWindow) {
    openCash();
    // A guarded pointer turns null when the screen is deleted, which lets the test check below
    // that it really went.
    QPointer<QWidget> screen = new QWidget(&window);
    screen->show();
    ChargeRoadHooks hooks = chargeHooks();
    // The sale is closed and its receipt goes to the printer next: the switch removes the screen at
    // the event loop's next turn, while the printer is asked.
    hooks.leaveTicket = [screen] { screen->deleteLater(); };
    // This fixture has no flag of its own, so the test keeps one that lives until the road has
    // ended.
    bool finished = false;
    markDone(chargeTicket(screen, *model, takeAwayTicket(), marta(), std::move(hooks)), &finished);
    driver.tap(driver.waitShown(QStringLiteral("imprimir-recibo")));
    driver.tap(driver.waitShown(QStringLiteral("cobrar")));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return finished; }));
    EXPECT_TRUE(screen.isNull());
    EXPECT_EQ(message(),
              QStringLiteral("Pedido A-1 cobrado · Recibo P01-000001 · No se pudo imprimir el recibo: "
                             "«Caja» no responde en 127.0.0.1:%1: revisa que esté encendida y en el wifi")
                  .arg(off));
    ASSERT_EQ(driver.find<QAbstractButton>(QStringLiteral("mensaje-flotante-accion")).text(),
              QStringLiteral("Reintentar"));

    // A printer that does listen, stored under the same name on another port. The retry succeeds
    // only if it uses the stored printer as it is now and not the address that failed.
    TestNetworkPrinter caja;
    printing->keepStoredPrinters({networkPrinter(QStringLiteral("Caja"), caja.port(), QStringLiteral("caja"))
                                      .copyWith(false, true, true)});
    driver.tap(QStringLiteral("mensaje-flotante-accion"));
    EXPECT_TRUE(test::WidgetDriver::waitUntil([&] {
        return message() == QStringLiteral("Recibo impreso en «Caja»");
    })) << message().toStdString();
}

TEST_F(ChargeRoadTest, ATakeAwayNameTypedInTheSheetReachesTheTicketAndTheSale) {
    openCash();
    charge(takeAwayTicket(), QStringLiteral("9416"));
    driver.waitShown(QStringLiteral("cobrar"));
    driver.tap(driver.waitShown(QStringLiteral("nombre-comanda-cobro")));
    driver.waitShown<QLineEdit>(QStringLiteral("campo-nombre-cliente")).setText(QStringLiteral("Rosa"));
    driver.tap(driver.waitShown(QStringLiteral("guardar-nombre-cliente")));
    // The name is reported as soon as it is saved, before the charge, so it would be kept even if
    // the sheet were then cancelled.
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names.constFirst().second, QStringLiteral("Rosa"));
    driver.tap(driver.waitShown(QStringLiteral("cobrar")));
    waitForEnd();
    ASSERT_EQ(model->cash().sales().size(), 1);
    EXPECT_EQ(names.constFirst().first, model->cash().sales().constFirst().ticket().id());
    // The road was started with the ticket as it stood before the typing, so the new name has to
    // travel from the sheet into the sale.
    EXPECT_EQ(model->cash().sales().constFirst().ticket().customerName(), QStringLiteral("Rosa"));
}

// Enter is the focused control's own: a control reached with Tab does what a tap or Space does there,
// and the sale is charged only from a field, with nothing focused or on "Cobrar" itself. A cashier
// who tabbed to the close button meant to back out; a quick amount of S/ 50 is what the customer
// handed over, and the sale keeps it.
TEST_F(ChargeRoadTest, EnterIsTheFocusedControlsOwn) {
    /// What the row leaves once Enter did its work: the sheet still open (or not), and what shows.
    struct Outcome {
        // How many sales Enter adds; read only when the sheet is expected to close. Zero there
        // means that the cashier backed out.
        int sales = 0;
        bool sheetShown = false;
        const char* shown = nullptr;
        // The button whose checked state Enter must change; null when the row has nothing to
        // check.
        const char* checked = nullptr;
        const char* receivedText = nullptr;
    };
    const auto focusOn = [this](const QString& key) {
        // The amount's field stands inside its control.
        QWidget& found = driver.find(key);
        auto* inside = found.findChild<QLineEdit*>();
        // Uses the inner field when the named widget only wraps one, and the widget itself when it
        // already is a field.
        QWidget& control = inside && !qobject_cast<QLineEdit*>(&found) ? *inside : found;
        // Reaches the control with Tab, as a cashier would, and not by setting the focus. The
        // limit of 80 ends the loop when the control is not in the tab order.
        for (int press = 0; press < 80 && !control.hasFocus(); ++press) {
            driver.pressKey(Qt::Key_Tab);
        }
        ASSERT_TRUE(control.hasFocus()) << "Tab does not reach it";
    };
    // Leaves no control focused. It ignores the key and takes it only to fit the same signature as
    // the other ways to focus.
    const auto nothing = [](const QString&) {
        if (QWidget* focused = QApplication::focusWidget()) {
            focused->clearFocus();
        }
    };
    // The "monto" field shows only after the payment is split in two, so the split is tapped
    // before Tab goes looking for it.
    const auto twoMethodsThen = [this, focusOn](const QString& key) {
        driver.tap(QStringLiteral("pagar-dos-metodos"));
        focusOn(key);
    };
    const struct {
        const char* key;
        std::function<void(const QString&)> focus;
        Outcome outcome;
        /// The close button stands in the wide sheet's title row only.
        bool wideOnly = false;
    } rows[] = {
        {"cobrar", nothing, {.sales = 1}},
        {"recibido", focusOn, {.sales = 1}},
        {"monto", twoMethodsThen, {.sales = 1}},
        {"cobrar", focusOn, {.sales = 1}},
        {"cerrar-ventana", focusOn, {}, true},
        {"rapido-50.00", focusOn, {.sheetShown = true, .receivedText = "50.00"}},
        {"pagar-dos-metodos", focusOn, {.sheetShown = true, .shown = "monto"}},
        {"metodo-tarjeta", focusOn, {.sheetShown = true, .checked = "metodo-tarjeta"}},
        {"comprobante-boleta", focusOn, {.sheetShown = true, .checked = "comprobante-boleta"}},
        {"imprimir-recibo", focusOn, {.sheetShown = true, .checked = "imprimir-recibo"}},
    };
    openCash();
    // One size on each side of the 720 limit below: at 1280 all rows run, and at 420 the close
    // button's row is skipped.
    for (const QSize size : {QSize(1280, 800), QSize(420, 800)}) {
        window.resize(size);
        for (const auto& row : rows) {
            if (row.wideOnly && size.width() < 720) {
                continue;
            }
            const QString key = QString::fromLatin1(row.key);
            SCOPED_TRACE(QStringLiteral("«%1» at %2 × %3")
                             .arg(key)
                             .arg(size.width())
                             .arg(size.height())
                             .toStdString());
            // Sales add up over the rows in one cash session, so each row compares with the count
            // it started from.
            const qsizetype before = model->cash().sales().size();
            const Ticket ticket = takeAwayTicket();
            charge(ticket, QStringLiteral("9416"));
            driver.waitShown(QStringLiteral("cobrar"));
            // Read before Enter because this button may start checked or not, and the check below
            // needs to know which way it should turn.
            const bool printing = driver.find<QAbstractButton>(QStringLiteral("imprimir-recibo")).isChecked();
            row.focus(key);
            // A failed assertion inside `focusOn` leaves only that function. Stopping here keeps
            // Enter from being pressed on the wrong control.
            if (HasFatalFailure()) {
                return;
            }
            driver.pressKey(Qt::Key_Return);
            const Outcome& expected = row.outcome;
            if (expected.sheetShown) {
                EXPECT_TRUE(driver.isShown(QStringLiteral("cobrar"))) << "the sheet closed";
                EXPECT_EQ(model->cash().sales().size(), before) << "Enter charged";
                if (expected.shown) {
                    EXPECT_TRUE(driver.isShown(QString::fromLatin1(expected.shown)));
                }
                if (expected.checked) {
                    const auto& chosen = driver.find<QAbstractButton>(QString::fromLatin1(expected.checked));
                    // The print button must flip from where it stood: if it started checked, it
                    // must end unchecked. For the other buttons this is false, so they must end
                    // checked.
                    const bool wasChecked = key == QStringLiteral("imprimir-recibo") && printing;
                    EXPECT_NE(chosen.isChecked(), wasChecked) << "not chosen";
                }
                if (expected.receivedText) {
                    EXPECT_EQ(driver.find<QLineEdit>(QStringLiteral("recibido")).text(),
                              QString::fromLatin1(expected.receivedText));
                    // The amount the control put in is the one charged.
                    driver.tap(QStringLiteral("cobrar"));
                    waitForEnd();
                    ASSERT_EQ(model->cash().sales().size(), before + 1);
                    const QList<ClosedSale>& sales = model->cash().sales();
                    // Looks the sale up by its ticket's id, so the check does not depend on the
                    // order in which the model keeps its sales.
                    const auto sale = std::find_if(sales.cbegin(), sales.cend(), [&](const ClosedSale& one) {
                        return one.ticket().id() == ticket.id();
                    });
                    ASSERT_NE(sale, sales.cend());
                    const Payment paid = sale->payments().constFirst();
                    EXPECT_EQ(paid.received(), Money(5000));
                    // 5000 received for a ticket of 2800 leaves 2200, so the quick amount was kept
                    // as money received and not cut down to the total.
                    EXPECT_EQ(paid.change(), Money(2200));
                }
            } else {
                waitForEnd();
                EXPECT_EQ(model->cash().sales().size(), before + expected.sales);
            }
            // Rows that leave the sheet open are cancelled here, so the next charge does not start
            // under an old sheet. The quick amount's row has already charged and skips this.
            if (!finished) {
                driver.find<AdaptiveSheet>().reject();
                waitForEnd();
            }
            hideMessage();
        }
    }
}

} // namespace
} // namespace tepali::test
