/*
 * Runs the charging of link orders through a whole POS model over a backend scripted by the test,
 * and checks what the cashier is told, what reaches the server and what is left pending. The usual
 * path is to open the cash, list the order, load it into a ticket and charge that ticket, after
 * which the backend logs the registration attempt in takes as order id and ticket id. Flags and
 * gates on the backend hold a slip or a take in mid-flight, so a test can act while it waits. Most
 * cases share one fixture with a noon clock; those needing a fresh backend per row or a printing
 * one build their own model.
 */
#include <algorithm>
#include <memory>
#include <optional>

#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/inbox/delivery_charges.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/scripted_backend.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/testing/inbox_samples.h"
#include "apps/tepali_pos/data/testing/one_time_events.h"
#include "apps/tepali_pos/data/testing/printing_backend.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/async/task_outcome.h"
#include "tepali_data/printing/testing/printer_fixtures.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/test_network_printer.h"
#include "testing/captured_warnings.h"

namespace tepali {
namespace {

using namespace test;

// The price is in cents, so 2800 is 28.00. The texts go through fromUtf8 because dish names carry
// accents.
QrOrderLine dishLine(const char* productId, const char* name) {
    return QrOrderLine(QrOrderLine::Fields{.productId = QString::fromUtf8(productId),
                                           .name = QString::fromUtf8(name),
                                           .unitPrice = Money(2800)});
}

/// Link order DL-7 of Lucía, placed at 11:30 and paid by Yape.
DeliveryOrder datedLinkOrder(const QDateTime& date = limaAt(11, 30),
                             const QList<QrOrderLine>& lines = {dishLine("p-aji", "Ají de gallina")}) {
    // The id, number and total are fixed, so two calls with the same arguments describe the same
    // order. The total stays 2800 even when a test passes two dishes of 2800 each.
    return DeliveryOrder(DeliveryOrder::Fields{
        .id = QStringLiteral("d1"),
        .number = QStringLiteral("DL-7"),
        .status = DeliveryStatus::pending,
        .fulfillment = DeliveryFulfillment::pickup,
        .payment = DeliveryPayment::yape,
        .total = Money(2800),
        .lines = lines,
        .customer = QStringLiteral("Lucía"),
        .date = date,
    });
}

/// A cashier's device with the cash open and order DL-7 in the inbox.
class DeliveryOrdersTest : public ::testing::Test {
protected:
    // The cash is opened first because a charged order is looked up among the sales of the current
    // cash session.
    void SetUp() override {
        awaitTask(model.cash().openCash(Money(10000), marta()));
        list();
    }

    // The order goes to both sides: the backend's list stands for the server, while
    // updateDeliveryInbox hands the model what a poll would bring. Changing one does not change
    // the other, which some tests use to replay an outdated poll.
    void list() {
        day.backend.demoDeliveryOrders() = {datedLinkOrder()};
        model.inbox().updateDeliveryInbox({datedLinkOrder()});
    }

    DeliveryCharges& charges() { return model.inbox().deliveryCharges(); }

    /// Loads DL-7 and charges it in cash, the take answered as each case says.
    ClosedSale loadAndCharge() {
        // The ticket is the one the load answered, since the charge recognises a link order by the
        // ticket it was loaded into. The 2800 in cash covers the total exactly.
        const Ticket loaded = awaitTask(charges().loadDeliveryOrder(datedLinkOrder(), marta()));
        return awaitTask(model.charge({.ticket = loaded,
                                       .payments = {cashOf(2800)},
                                       .kind = SaleDocumentKind::saleNote,
                                       .worker = marta()}));
    }

    // Members are built in this order and depend on it: the clock goes into the day, the model is
    // a reference into the day, and the listener attaches to the model. Noon falls after the
    // sample order's 11:30, so a sale made now counts as made after the order.
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(limaAt(12));
    BackedModel<ScriptedBackend> day{clock, ScriptedBackend::Acting::linkedInbox};
    PosData& model = day.model;
    OneTimeEvents heard{model};
};

TEST_F(DeliveryOrdersTest, LoadingPutsTheOrderOnANewTakeAwayTicketUnderEdit) {
    const Ticket loaded = awaitTask(charges().loadDeliveryOrder(datedLinkOrder(), marta()));

    EXPECT_EQ(model.tickets().editor().ticket(), loaded);
    EXPECT_EQ(loaded.mode(), ServiceMode::takeAway);
    EXPECT_EQ(loaded.orderNumber(), QStringLiteral("DL-7"));
    ASSERT_EQ(loaded.items().size(), 1);
    EXPECT_EQ(loaded.items()[0].status(), ItemStatus::pending);
    EXPECT_EQ(heard.ticketReplacements, QList<std::optional<QString>>{QStringLiteral(
                                            "Pedido DL-7 de Lucía cargado: cóbralo cuando llegue el pago")});
    // One request to show the sale screen so far; the second load below raises the count to 2.
    EXPECT_EQ(heard.goHomeAsks, 1);
    EXPECT_TRUE(charges().deliveryLoadedHere(datedLinkOrder()));
    EXPECT_EQ(model.tickets().kitchenLabel(loaded), QStringLiteral("Recojo · Lucía"));
    // Loading also marks the order on the backend with the worker's name, not just on this device.
    EXPECT_EQ(day.backend.demoDeliveryOrders()[0].loadedBy(), QStringLiteral("Marta"));

    // Loading it again only brings the sale to the front.
    const Ticket again = awaitTask(charges().loadDeliveryOrder(datedLinkOrder(), marta()));
    // The same ticket id shows that the second load found the existing ticket instead of building
    // another, which would let one order be charged twice.
    EXPECT_EQ(again.id(), loaded.id());
    EXPECT_EQ(heard.goHomeAsks, 2);
}

TEST_F(DeliveryOrdersTest, ASoldOutDishIsNamedButStillLoaded) {
    const DeliveryOrder order = datedLinkOrder(
        limaAt(11, 30), {dishLine("p-causa", "Causa limeña"), dishLine("p-aji", "Ají de gallina")});
    // Only the backend's copy is replaced; the inbox still holds the one-dish order from SetUp.
    // The two items expected below therefore cannot come from the inbox's copy.
    day.backend.demoDeliveryOrders() = {order};
    const Ticket loaded = awaitTask(charges().loadDeliveryOrder(order, marta()));
    EXPECT_EQ(loaded.items().size(), 2);
    EXPECT_EQ(heard.ticketReplacements, QList<std::optional<QString>>{QStringLiteral(
                                            "Pedido DL-7 cargado. Ojo: Causa limeña figura agotado")});
}

TEST_F(DeliveryOrdersTest, ATicketUnderWayMustBeFinishedFirst) {
    // Answers an empty text when the load was not refused, so a missing refusal fails the
    // comparison with the expected message instead of dereferencing nothing.
    const auto refusal = [&](const PosWorker& worker) {
        const auto refused =
            awaitError<PosActionException>(charges().loadDeliveryOrder(datedLinkOrder(), worker));
        return refused ? refused->message() : QString();
    };
    // Nothing is under edit yet, so the worker's role is the sole ground for this refusal.
    EXPECT_EQ(refusal(delia()), QStringLiteral("Tu rol no permite cobrar: pide a caja que cargue el pedido"));
    // One line is enough to make the draft a ticket under way; the same draft without lines is
    // replaced further down.
    model.tickets().editor().setTicket(
        takeAway(QStringLiteral("draft"), {lineOf(QStringLiteral("p-leche"), "l1")}));
    EXPECT_EQ(refusal(marta()),
              QStringLiteral("Termina o vacía la cuenta que estás armando antes de cargar el pedido"));
    // A refused load must leave no entry behind, or the order would count as loaded with no ticket
    // to charge.
    EXPECT_FALSE(charges().deliveryLoadedHere(datedLinkOrder()));

    // An empty ticket under edit gives way.
    model.tickets().editor().setTicket(takeAway(QStringLiteral("draft"), {}));
    // The order gets a ticket of its own rather than filling the empty draft, hence the different
    // id.
    const Ticket loaded = awaitTask(charges().loadDeliveryOrder(datedLinkOrder(), marta()));
    EXPECT_NE(loaded.id(), QStringLiteral("draft"));
}

TEST_F(DeliveryOrdersTest, ChargingALoadedOrderRegistersItOnceDespiteQuickPolls) {
    const Ticket loaded = awaitTask(charges().loadDeliveryOrder(datedLinkOrder(), marta()));
    // Holding the take keeps the registration unanswered, which opens the window in which the
    // polls below arrive.
    day.backend.holdTakes = true;
    // Kept as a task and awaited only after the gate opens, because the polls must run while the
    // registration is still in flight.
    auto charging = model.charge({.ticket = loaded,
                                  .payments = {cashOf(2800)},
                                  .kind = SaleDocumentKind::saleNote,
                                  .worker = marta()});
    // Waits until the first take has reached the backend; polling earlier would not prove that a
    // registration under way is respected.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !day.backend.takes.isEmpty(); }, 2000));
    // Both polls still list the order as unregistered. They must leave the registration under way
    // alone instead of sending a second take.
    model.inbox().updateDeliveryInbox({datedLinkOrder()});
    model.inbox().updateDeliveryInbox({datedLinkOrder()});
    Q_EMIT day.backend.takeGate.settled();
    const ClosedSale sale = awaitTask(std::move(charging));
    // The charge can finish before the registration is answered, so the order's busy mark is
    // awaited separately before anything is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.inbox().deliveryBusy(datedLinkOrder()); }, 5000));

    // Comparing the whole list checks the count as well: one take, for order d1 with the ticket of
    // the sale.
    EXPECT_EQ(day.backend.takes, QStringList{QStringLiteral("d1 ") + sale.ticket().id()});
    EXPECT_EQ(day.backend.demoTakenOrders().value(QStringLiteral("d1")), sale.ticket().id());
    EXPECT_EQ(charges().deliveryOrderForSale(sale), datedLinkOrder());
    EXPECT_TRUE(model.inbox().deliveryOrders().isEmpty());
    EXPECT_FALSE(charges().deliveryUnlinkBlocker());
    EXPECT_TRUE(heard.deliveryNotices.isEmpty());
    // A late poll that still carries the order, as if it had left the server before the take was
    // answered. The count stays at 1.
    model.inbox().updateDeliveryInbox({datedLinkOrder()});
    EXPECT_EQ(day.backend.takes.size(), 1);
}

TEST_F(DeliveryOrdersTest, ADeadPrinterAndAnUnansweredRegistrationLeaveTheTillFree) {
    day.backend.keepStoredPrinters(
        {bluetoothPrinter(QStringLiteral("Caja"), QStringLiteral("00:11:22:33:44:55"), QStringLiteral("caja"))
             .copyWith(false, true, true)});
    // Slip and registration are held separately, so the test can stop first at one and then at the
    // other and try the till at both points.
    day.backend.holdPapers = true;
    day.backend.holdTakes = true;
    const Ticket loaded = awaitTask(charges().loadDeliveryOrder(datedLinkOrder(), marta()));
    // The outcome is shared with the running task, so the result can be looked at without waiting
    // for the charge and has somewhere to land even if an assertion ends the test early.
    auto charged = std::make_shared<TaskOutcome<ClosedSale>>();
    settle(model.charge({.ticket = loaded,
                         .payments = {cashOf(2800)},
                         .kind = SaleDocumentKind::saleNote,
                         .worker = marta()}),
           charged);
    // Starts a save and answers whether it ended without error within 5 seconds. It is called once
    // per held step, with a different ticket and table, so the second save cannot collide with the
    // first.
    const auto savedAtOnce = [this](const char* ticketId, const char* tableId) {
        auto saved = std::make_shared<TaskOutcome<Ticket>>();
        settle(model.tickets().saveToTable(dineIn(QString::fromUtf8(ticketId), {QString::fromUtf8(tableId)},
                                                  {lineOf(QStringLiteral("p-leche"), "l1")}),
                                           marta()),
               saved);
        return QTest::qWaitFor([&saved] { return saved->done; }, 5000) && !saved->error;
    };

    // The slip has been sent and is now stuck, so the checks that follow run against a printer
    // that does not answer.
    ASSERT_TRUE(QTest::qWaitFor([this] { return day.backend.sentPapers == 1; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&charged] { return charged->done; }, 5000))
        << "the charge waited for the slip";
    // Must hold before the sale's ticket id is read from the outcome's value at the end.
    ASSERT_FALSE(charged->error);
    EXPECT_TRUE(savedAtOnce("mesa-1", "t-1")) << "a save waited for the slip";
    // The flag is lowered before the signal, so neither a waiting slip that looks at it again nor
    // a later one finds it raised.
    day.backend.holdPapers = false;
    Q_EMIT day.backend.paperGate.settled();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !day.backend.takes.isEmpty(); }, 5000));
    EXPECT_TRUE(savedAtOnce("mesa-2", "t-2")) << "a save waited for the registration";

    day.backend.holdTakes = false;
    Q_EMIT day.backend.takeGate.settled();
    // The blocker clears once the registration is answered, which makes it the sign that the work
    // left running after the charge is over.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !charges().deliveryUnlinkBlocker(); }, 5000));
    EXPECT_EQ(day.backend.takes, QStringList{QStringLiteral("d1 ") + charged->value->ticket().id()});
    EXPECT_TRUE(heard.printProblems.isEmpty());
}

TEST_F(DeliveryOrdersTest, AnOrderDiscardedElsewhereButChargedHereIsToldToTheCashier) {
    // Both states are refusals by the server, but they ask different things of the cashier: a
    // discarded order was paid for and needs the customer told or the sale voided, while an
    // accepted one may have been charged twice.
    const struct {
        const char* state;
        const char* notice;
    } cases[] = {
        {"rejected",
         "Ojo: Rosa (Caja 2) ya descartó este pedido (DL-7), pero se cobró aquí: avísale al cliente o "
         "anula la venta"},
        {"accepted",
         "Ojo: Rosa (Caja 2) ya registró este pedido (DL-7). Revisa que no se haya cobrado dos veces"},
    };
    for (const auto& each : cases) {
        // A new day per row, because the sale and the recorded takes of one row would otherwise
        // count in the next.
        BackedModel<ScriptedBackend> chargingDay{clock, ScriptedBackend::Acting::linkedInbox};
        PosData& charging = chargingDay.model;
        const OneTimeEvents chargingHeard(charging);
        awaitTask(charging.cash().openCash(Money(10000), marta()));
        chargingDay.backend.demoDeliveryOrders() = {datedLinkOrder()};
        // This is an answer, not a failure: the server has decided, so nothing stays pending. A
        // thrown error, as in the next test, keeps the order waiting for another attempt.
        chargingDay.backend.takeAnswers = {DeliveryAnswer(refusedBy(each.state))};
        DeliveryCharges& deliveries = charging.inbox().deliveryCharges();
        const Ticket loaded = awaitTask(deliveries.loadDeliveryOrder(datedLinkOrder(), marta()));
        awaitTask(charging.charge({.ticket = loaded,
                                   .payments = {cashOf(2800)},
                                   .kind = SaleDocumentKind::saleNote,
                                   .worker = marta()}));
        EXPECT_EQ(chargingHeard.deliveryNotices, QStringList{QString::fromUtf8(each.notice)}) << each.state;
        // The sale stands and the order is not registered again.
        EXPECT_FALSE(deliveries.deliveryUnlinkBlocker());
        // The poll still lists the order and the sale still matches it, yet the settled refusal
        // must keep it from being sent again.
        charging.inbox().updateDeliveryInbox({datedLinkOrder()});
        EXPECT_EQ(chargingDay.backend.takes.size(), 1);
    }
}

TEST_F(DeliveryOrdersTest, ALostConnectionRetriesSilentlyAndAnotherFailureIsToldOnce) {
    // Both failures in this test are StateErrors, so it is the message that sets a lost connection
    // apart from a failure worth telling.
    day.backend.takeFailure = std::make_exception_ptr(
        StateError(QStringLiteral("Sin internet: los pedidos por enlace necesitan conexión")));
    // Created before the charge because the first attempt, and its warning, happen during it.
    CapturedWarnings warnings;
    loadAndCharge();
    EXPECT_TRUE(heard.deliveryNotices.isEmpty());
    // The cashier is not told; the log says why the order waits.
    const QStringList lines = warnings.in(QStringLiteral("tepali.pos")).filter(QStringLiteral("DL-7"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.constFirst().contains(QStringLiteral("Sin internet")))
        << lines.constFirst().toStdString();
    EXPECT_EQ(
        charges().deliveryUnlinkBlocker(),
        QStringLiteral("Hay pedidos por enlace cobrados aquí que el servidor todavía no registra: conéctate "
                       "a internet y espera un momento"));

    day.backend.takeFailure = std::make_exception_ptr(StateError(QStringLiteral("El servidor no responde")));
    // The second take, after the one made by the charge, and the first whose failure is told to
    // the cashier.
    model.inbox().updateDeliveryInbox({datedLinkOrder()});
    // The order has left the inbox but its sale is still unregistered, so it is tried a third
    // time. The failure is the same and is not told again, which leaves one notice for three
    // takes.
    model.inbox().updateDeliveryInbox({});
    EXPECT_EQ(day.backend.takes.size(), 3);
    EXPECT_EQ(heard.deliveryNotices,
              QStringList{QStringLiteral("No se pudo registrar el pedido DL-7 en el servidor: El servidor no "
                                         "responde. Se reintenta solo")});

    // Before unlinking, the registrations are given their chance.
    day.backend.takeFailure = nullptr;
    // The fourth take, the first to succeed; it lifts the unlink blocker and adds no notice.
    awaitTask(charges().registerDeliveriesNow());
    EXPECT_EQ(day.backend.takes.size(), 4);
    EXPECT_FALSE(charges().deliveryUnlinkBlocker());
    EXPECT_EQ(heard.deliveryNotices.size(), 1);
}

// A sale may precede its order by less than 30 minutes, but only within one day. At 12:00 it
// matches an order placed at 12:20 and not one placed at 12:40; at 23:50 it misses one placed at
// 00:10, although just 20 minutes part them, because the day has changed.
TEST_F(DeliveryOrdersTest, ASaleMatchesAnOrderPlacedLittleAfterItOnTheSameDay) {
    const struct {
        const char* name;
        QDateTime charged;
        QDateTime placed;
        bool matches;
    } cases[] = {
        {"cobrado después del pedido", limaAt(12, 10), limaAt(12), true},
        {"cobrado 20 minutos antes", limaAt(12), limaAt(12, 20), true},
        {"cobrado 40 minutos antes", limaAt(12), limaAt(12, 40), false},
        {"cobrado 20 minutos antes, la víspera", limaAt(23, 50), limaAt(0, 10, 1), false},
    };
    for (const auto& each : cases) {
        BackedModel<ScriptedBackend> charging{clock, ScriptedBackend::Acting::linkedInbox};
        PosData& sale = charging.model;
        // Set before the cash is opened, so the session and the sale both carry the row's time.
        // The clock is shared by all rows and must be set in each.
        clock->set(each.charged);
        awaitTask(sale.cash().openCash(Money(10000), marta()));
        // The ticket is built by hand with the order number and never loaded, so the match can
        // rest only on the number and the times.
        const Ticket ticket = takeAway(QStringLiteral("t"), {lineOf(QStringLiteral("p-aji"), "l1")})
                                  .withOrderNumber(QStringLiteral("DL-7"));
        awaitTask(sale.charge({.ticket = ticket,
                               .payments = {cashOf(2800)},
                               .kind = SaleDocumentKind::saleNote,
                               .worker = marta()}));
        // The order is passed straight to the lookup with the row's time; it does not need to be
        // in the inbox.
        EXPECT_EQ(sale.inbox().deliveryCharges().deliverySale(datedLinkOrder(each.placed)).has_value(),
                  each.matches)
            << each.name;
    }
}

TEST_F(DeliveryOrdersTest, ASaleOfAnotherSeriesIsNeverRegisteredHere) {
    // The sale came from another device's series, as pulled operations bring it.
    day.backend.series = QStringLiteral("P02");
    const Ticket ticket = takeAway(QStringLiteral("t"), {lineOf(QStringLiteral("p-aji"), "l1")})
                              .withOrderNumber(QStringLiteral("DL-7"));
    awaitTask(model.charge({.ticket = ticket,
                            .payments = {cashOf(2800)},
                            .kind = SaleDocumentKind::saleNote,
                            .worker = marta()}));
    // Back to this device's series after the charge, which leaves the sale in the session with a
    // series that is no longer its own.
    day.backend.series = QStringLiteral("P01");

    model.inbox().updateDeliveryInbox({datedLinkOrder()});
    awaitTask(charges().registerDeliveriesNow());
    EXPECT_TRUE(day.backend.takes.isEmpty());
    // The sale hides the order from the inbox whatever its series, so nobody charges it again; the
    // series decides only who registers it.
    EXPECT_TRUE(model.inbox().deliveryOrders().isEmpty());
    // A sale of another series must not block unlinking, since this device will never register it.
    EXPECT_FALSE(charges().deliveryUnlinkBlocker());

    // The same sale made with this device's series is registered from the inbox.
    day.backend.series = QStringLiteral("P02");
    // With the series matching, the poll finds the sale charged here and registers it, though the
    // order was never loaded into a ticket.
    model.inbox().updateDeliveryInbox({datedLinkOrder()});
    EXPECT_EQ(day.backend.takes.size(), 1);
}

TEST(DeliverySlipTest, AChargedOrderPrintsItsSlipAndIsAudited) {
    const auto clock = std::make_shared<FixedClock>(limaAt(12));
    // Built without the fixture because this case needs a backend that really prints.
    BackedModel<PrintingBackend> day{clock};
    PosData& model = day.model;
    const OneTimeEvents heard(model);
    // Must exist before the printer is stored, as its port goes into the stored settings.
    TestNetworkPrinter caja;
    day.backend.keepStoredPrinters(
        {networkPrinter(QStringLiteral("Caja"), caja.port(), QStringLiteral("caja"))
             .copyWith(false, true, true)});
    day.backend.demoDeliveryOrders() = {datedLinkOrder()};
    awaitTask(model.cash().openCash(Money(10000), marta()));
    const Ticket loaded =
        awaitTask(model.inbox().deliveryCharges().loadDeliveryOrder(datedLinkOrder(), marta()));
    // Drops what opening the cash and loading wrote, so the audit entries counted below come from
    // the charge.
    day.backend.persisted.clear();

    const ClosedSale sale = awaitTask(model.charge({.ticket = loaded,
                                                    .payments = {yapeOf(2800)},
                                                    .kind = SaleDocumentKind::saleNote,
                                                    .worker = marta()}));

    // Searches all the jobs, since the charge may print other papers to the same printer. It is
    // polled because the charge does not wait for the slip.
    const auto slipPrinted = [&caja] {
        return std::any_of(caja.jobs().cbegin(), caja.jobs().cend(),
                           [](const QByteArray& job) { return job.contains("RECOJO DL-7"); });
    };
    EXPECT_TRUE(QTest::qWaitFor(slipPrinted, 5000));
    EXPECT_TRUE(heard.printProblems.isEmpty());
    EXPECT_EQ(day.backend.demoTakenOrders().value(QStringLiteral("d1")), sale.ticket().id());
    QList<AuditEntry> registered;
    // The charge may write other audit entries too, so they are filtered by action before being
    // counted.
    for (const AuditEntry& entry : audits(model, day.backend.persisted)) {
        if (entry.action() == QStringLiteral("delivery.registrado")) {
            registered.append(entry);
        }
    }
    ASSERT_EQ(registered.size(), 1);
    // The entry belongs to the sale's ticket; the order itself appears in the details.
    EXPECT_EQ(registered[0].entityId(), sale.ticket().id());
    // Comparing the dumped text fixes the key names, their order and the amount in cents, so
    // renaming or reordering a key fails here.
    EXPECT_EQ(registered[0].details().dump(),
              R"({"pedido":"DL-7","pedido_id":"d1","total_cents":2800,"pago":"yape"})");
}

} // namespace
} // namespace tepali
