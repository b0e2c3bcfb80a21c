/*
 * Drives the sale screen of a linked device through taps, against a test backend whose locks, call
 * counts and faults the tests set and read. The tests cover a lock that is refused and later
 * granted, a lock granted after the worker moved on, and a boleta that is late or fails. Each test
 * loops over a table of cases on one fixture, so model and backend keep their state from case to
 * case. For that reason each case deletes its screen and settles pending events at its end, and
 * call counts are compared with a number taken within the case.
 */
#include "apps/tepali_pos/sale/sale_screen.h"

#include <chrono>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/tickets/pos_ticket_locks.h"
#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/testing/linked_screen_fixture.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/common/paper_preview.h"
#include "apps/tepali_pos/sale/document_wait_dialog.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali::test {
namespace {

using namespace std::chrono_literals;

/// The sale screen of a linked device, its table tickets locked on the test backend.
class LinkedSaleScreenTest : public LinkedScreenTest {
protected:
    void SetUp() override {
        LinkedScreenTest::SetUp();
        openLinkedCash();
    }

    void show() {
        screen = new SaleScreen(*linked, LinkedPos::admin());
        // At 1000 pixels the window is wide enough for the side panel, so its buttons and notice
        // are found without opening the ticket sheet.
        place(screen, {1000, 760});
    }

    /// Two "Lomo saltado" saved on the table (S/ 64.00), sent to the kitchen.
    Ticket savedOn(const QString& ticketId, const QString& tableId) {
        // The two units make one line, which is why the tests count a single item on a ticket as
        // it was saved.
        const Ticket fresh = device.ticketOn(ticketId, tableId, 2);
        return awaitTask(linked->tickets().saveToTable(fresh, LinkedPos::admin()));
    }
    Ticket savedOnMesa1() { return savedOn(QStringLiteral("t-1"), LinkedBusiness::tableOne); }

    /// The sale of the ticket `ticketId`, as the model holds it now.
    ClosedSale saleOf(const QString& ticketId) const {
        for (const ClosedSale& sale : linked->cash().sales()) {
            if (sale.ticket().id() == ticketId) {
                return sale;
            }
        }
        // `ADD_FAILURE` marks the test as failed without leaving the function, so a sale still has
        // to be returned.
        ADD_FAILURE() << ticketId.toStdString();
        return linked->cash().sales().constFirst();
    }

    /// The action buttons the ticket panel shows.
    QStringList panelButtons() const {
        QStringList labels;
        // The keys are tried in a fixed order, so the labels can be compared as a list; an empty
        // list means that none of these four actions is offered.
        for (const char* key : {"imprimir-precuenta", "guardar-en-mesa", "continuar-con-el-pago", "cobrar"}) {
            if (driver.isShown(QString::fromLatin1(key))) {
                labels.append(driver.find<QAbstractButton>(QString::fromLatin1(key)).text());
            }
        }
        return labels;
    }

    /// Clicks `key` inside the shown sheet, where the screen behind may show the same key.
    void clickInSheet(const QString& key) {
        // A failed `ASSERT_TRUE` leaves only this helper, and the calling test runs on. The key is
        // printed to tell which click found no sheet.
        ASSERT_TRUE(WidgetDriver::waitUntil([&] { return dialogShown<AdaptiveSheet>(); }))
            << key.toStdString();
        driver.tap(key);
    }

    // True whoever holds the lock, as only the ticket's id is looked up.
    bool lockHeld() const { return business.functions.locks.count(QStringLiteral("t-1")) > 0; }

    SaleScreen* screen = nullptr;
};

// Each case has two halves: another worker's lock refuses the ticket, then that lock goes and a
// tap on a product wins it.
TEST_F(LinkedSaleScreenTest, ARefusedLockIsShownAndTheNextTapAsksForTheTicketAgain) {
    const struct {
        const char* name;
        bool fromTables;
    } cases[] = {
        {"a product tapped on the table's ticket", false},
        {"the table opened from the tables sheet", true},
    };
    // The refusal's wording is made from these two names: `w-luis` gives "Luis" and `otro-usuario`
    // gives "Caja B".
    business.functions.deviceNames[QStringLiteral("otro-usuario")] = QStringLiteral("Caja B");
    business.functions.workerNames[QStringLiteral("w-luis")] = QStringLiteral("Luis");
    const Ticket saved = savedOnMesa1();
    const QString refusal = QStringLiteral("Luis está editando esta mesa en Caja B. Espera a que la suelte.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Planted anew in each case, because the second half of the case before cleared the locks.
        business.functions.locks[QStringLiteral("t-1")] = {QStringLiteral("otro-usuario"),
                                                           QStringLiteral("w-luis"), QStringLiteral("t-1")};
        const Ticket empty(Ticket::Fields{.id = QStringLiteral("t-vacio"), .mode = ServiceMode::dineIn});
        // From the tables sheet the screen starts on another, empty ticket, so that opening the
        // table is what asks for the lock. Otherwise the saved ticket is already under edit and
        // the tap on the product asks.
        linked->tickets().editor().setTicket(c.fromTables ? empty : saved);
        show();
        // Counted once the screen is up, so only the taps add to it: one call for the refusal and
        // a second for the retry.
        const int asked = callsTo(QStringLiteral("lock_ticket"));
        if (c.fromTables) {
            driver.tap(driver.waitShown(QStringLiteral("boton-mesas")));
            driver.tap(driver.waitShown(QStringLiteral("mesa-") + LinkedBusiness::tableOne));
        } else {
            driver.tap(driver.waitShown(QStringLiteral("producto-") + LinkedBusiness::dishId));
        }
        ASSERT_TRUE(test::WidgetDriver::waitUntil(
            [&] { return linked->tickets().editor().readOnlyReason().has_value(); }));
        // The wait above ends on the editor's reason, which `canEditNow` sets before it shows the
        // message; pending events run before the texts are read.
        WidgetDriver::settle();
        EXPECT_EQ(message(), refusal);
        EXPECT_FALSE(driver.isShown(QStringLiteral("mensaje-flotante-accion")))
            << "a notice, nothing to press";
        EXPECT_EQ(linked->tickets().editor().readOnlyReason(), std::optional(refusal));
        auto* notice = &driver.find<QLabel>(QStringLiteral("texto-aviso-ticket"));
        EXPECT_EQ(notice->text(), refusal);
        EXPECT_TRUE(panelButtons().isEmpty());
        EXPECT_EQ(screen->ticket().id(), QStringLiteral("t-1"));
        EXPECT_EQ(screen->ticket().items().size(), 1) << "nothing was added";
        EXPECT_EQ(callsTo(QStringLiteral("lock_ticket")), asked + 1);
        saveScreenshot(&window, QStringLiteral("venta-enlazada-solo-lectura"));

        // Stands for the other worker letting go. The editor still holds its read-only reason, so
        // the next tap takes the retry path of `canEditNow`.
        business.functions.locks.clear();
        driver.tap(driver.waitShown(QStringLiteral("producto-") + LinkedBusiness::dishId));
        // The tapped dish becomes a second line beside the saved one.
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return screen->ticket().items().size() == 2; }));
        WidgetDriver::settle();
        EXPECT_EQ(callsTo(QStringLiteral("lock_ticket")), asked + 2)
            << "the next tap asked the backend again";
        EXPECT_TRUE(lockHeld());
        EXPECT_EQ(linked->tickets().editor().readOnlyReason(), std::nullopt);
        EXPECT_FALSE(driver.isShown(QStringLiteral("texto-aviso-ticket")));
        // With an unsaved line on the ticket, saving is the only one of the four actions left.
        EXPECT_EQ(panelButtons(), QStringList{QStringLiteral("Guardar en mesa")});

        // The added line is dropped with the screen; the next case starts from the saved ticket.
        for (QWidget* shown : window.findChildren<QWidget*>(QStringLiteral("mensaje-flotante"))) {
            // Hidden so that a message left from this case is not taken for one of the next.
            shown->hide();
        }
        delete screen;
        screen = nullptr;
        // Gives back the lock won in this case, and waits for that, before the next case plants
        // the other worker's lock.
        awaitTask(linked->locks().releaseTicket());
        WidgetDriver::settle();
    }
}

// Both cases open the table and move on while the lock is still being asked for. The grant then
// belongs to nobody on screen and has to be given back without a message.
TEST_F(LinkedSaleScreenTest, ALockGrantedAfterTheWorkerMovedOnIsReleased) {
    const struct {
        const char* name;
        bool screenGoes;
    } cases[] = {
        {"a new ticket was started", false},
        {"the screen went", true},
    };
    savedOnMesa1();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show();
        // Saving the ticket, or the case before, must have left no lock behind; otherwise the
        // check after the release would prove nothing about this tap.
        ASSERT_FALSE(lockHeld());
        const int released = callsTo(QStringLiteral("unlock_ticket"));
        // Holds the lock's answer back for 300 ms, so that the steps below happen while the
        // request is still on its way.
        business.server.addFault({QStringLiteral("/rest/v1/rpc/lock_ticket"), Fault::delay(300)});
        driver.tap(driver.waitShown(QStringLiteral("boton-mesas")));
        driver.tap(driver.waitShown(QStringLiteral("mesa-") + LinkedBusiness::tableOne));
        EXPECT_EQ(screen->ticket().id(), QStringLiteral("t-1")) << "the table shows while its lock is asked";
        if (c.screenGoes) {
            delete screen;
        } else {
            // The new ticket is given a mode that is checked below, so a late answer that put
            // another ticket on screen would be noticed.
            linked->tickets().editor().leave(ServiceMode::takeAway);
        }
        // The wait is for the unlock call and not for a free lock: before the delayed grant
        // arrives the lock is free as well, and the test would pass too early.
        ASSERT_TRUE(test::WidgetDriver::waitUntil(
            [&] { return callsTo(QStringLiteral("unlock_ticket")) > released; }));
        EXPECT_FALSE(lockHeld());
        EXPECT_EQ(message(), QString());
        if (!c.screenGoes) {
            EXPECT_TRUE(screen->ticket().isEmpty());
            EXPECT_EQ(screen->ticket().mode(), ServiceMode::takeAway);
            delete screen;
        }
        // After the deletion the pointer dangles, so it is reset before the fixture or the next
        // case can use it.
        screen = nullptr;
        WidgetDriver::settle();
    }
}

// In both cases the charge succeeds without its boleta: the sale is closed, the ticket leaves the
// screen and the message tells what became of the document.
TEST_F(LinkedSaleScreenTest, ALateOrFailedBoletaIsToldAndTheLateAnswerChangesNothingOnScreen) {
    const struct {
        const char* name;
        QString ticketId;
        QString tableId;
        // Decides which ending is reached: 200 ms run out well before an answer delayed by 1000
        // ms, while 3 s leave time for the dropped calls to fail.
        std::chrono::milliseconds wait;
        Fault fault;
        int times;
        bool answersLate;
        QString message;
    } cases[] = {
        {"no answer within the wait", "t-1", LinkedBusiness::tableOne, 200ms, Fault::delay(1000), 1, true,
         "Pedido A-1 cobrado · La boleta se está emitiendo: imprímela desde Recibos en un momento"},
        {"the invoicing function failed", "t-2", LinkedBusiness::tableTwo, 3s, Fault::drop(), 10, false,
         "Pedido A-2 cobrado · La boleta se emitirá cuando haya internet: imprímela desde Recibos"},
    };
    issueBoletas();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        linked->tickets().editor().setTicket(savedOn(c.ticketId, c.tableId));
        show();
        // Set on each new screen, as every screen starts with the default wait.
        screen->setDocumentWait(c.wait);
        // A dropped call is tried again: every try fails.
        business.server.addFault({QStringLiteral("/functions/v1/facturacion"), c.fault, 0, c.times});
        driver.tap(driver.waitShown(QStringLiteral("cobrar")));
        clickInSheet(QStringLiteral("comprobante-boleta"));
        // The same key as the panel's button tapped above: that one opened the charge, this one
        // confirms it inside the sheet.
        clickInSheet(QStringLiteral("cobrar"));
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return message() == c.message; }))
            << message().toStdString();
        const QString shown = message();
        EXPECT_FALSE(dialogShown<DocumentWaitDialog>());
        EXPECT_FALSE(dialogShown<PaperPreviewDialog>()) << "nothing to print yet";
        // A copy of the sale as it stands now; later checks call `saleOf` again to see what the
        // model has learned since.
        const ClosedSale sale = saleOf(c.ticketId);
        EXPECT_FALSE(sale.currentDocument().has_value());
        EXPECT_TRUE(screen->ticket().isEmpty()) << "the screen left the charged ticket";

        if (c.answersLate) {
            // The row is tied to this sale by its receipt and ticket ids. No tap follows, so the
            // document can reach the sale only through the model.
            business.functions.documents.append(Json{
                {"id", "d1"},
                {"business_id", LinkedBusiness::businessId},
                {"receipt_id", sale.receipt().id()},
                {"ticket_id", c.ticketId.toStdString()},
                {"kind", "boleta"},
                {"status", "accepted"},
                {"number", "B001-1"},
                {"created_at", "2026-12-14T17:00:00.000Z"},
            });
            ASSERT_TRUE(test::WidgetDriver::waitUntil([&] {
                return saleOf(c.ticketId).currentDocument().has_value();
            })) << "the late answer reaches the model";
            WidgetDriver::settle();
        }
        // Checked in both cases: after the late answer in the first, and straight after the
        // failure in the second.
        EXPECT_EQ(message(), shown) << "nothing changes on screen";
        EXPECT_FALSE(dialogShown<PaperPreviewDialog>());
        EXPECT_FALSE(linked->printers().documentPrinted(saleOf(c.ticketId)));
        EXPECT_TRUE(screen->ticket().isEmpty());

        delete screen;
        screen = nullptr;
        WidgetDriver::settle();
    }
}

} // namespace
} // namespace tepali::test
