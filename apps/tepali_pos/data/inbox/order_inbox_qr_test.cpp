/*
 * Tests the QR order inbox against a scripted back end and a clock fixed at 12:00. Most cases hand
 * an order to the inbox, script or hold the back end's answer, run the accept or reject, and then
 * check the tickets, the kitchen sends, the recorded answers and the audit entries. Holding a gate
 * stops a coroutine at a known point, so that a test can change tickets, send a second answer or
 * destroy the model there. An accept is also repeated after a failure, to show that the guest's
 * lines are saved once and on the right ticket.
 */
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/scripted_backend.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/testing/inbox_samples.h"
#include "apps/tepali_pos/data/testing/one_time_events.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using namespace test;

QrOrderLine qrLine(const char* productId, const char* name, int quantity = 1, Money price = Money(2800)) {
    return QrOrderLine(QrOrderLine::Fields{.productId = QString::fromUtf8(productId),
                                           .name = QString::fromUtf8(name),
                                           .quantity = quantity,
                                           .unitPrice = price});
}

/// Guest order q1 at Mesa 2: two ají de gallina.
QrOrder qrOrder(const char* id = "q1", const QDateTime& date = limaAt(11, 55),
                const QList<QrOrderLine>& lines = {qrLine("p-aji", "Ají de gallina", 2)}) {
    // The total stays at 5600, which is 2 × 2800 for the default lines, whatever lines a test
    // passes. The default time is five minutes before the fixed clock, so the order is visible.
    return QrOrder(QrOrder::Fields{.id = QString::fromUtf8(id),
                                   .tableId = QStringLiteral("t-2"),
                                   .table = QStringLiteral("Mesa 2"),
                                   .lines = lines,
                                   .total = Money(5600),
                                   .date = date});
}

// Keeps the sequence and repeats, so comparing with a one-entry list also proves that nothing else
// was audited.
QStringList actionsOf(const QList<AuditEntry>& audits) {
    QStringList actions;
    for (const AuditEntry& entry : audits) {
        actions.append(entry.action());
    }
    return actions;
}

// Each test gets its own back end and model, with the clock standing still unless the test moves
// it.
class QrInboxTest : public ::testing::Test {
protected:
    QString failureOf(QCoro::Task<Ticket>&& task) {
        // Without a refusal the result is an empty string, which then fails the comparison with
        // the expected message.
        const auto error = awaitError<PosActionException>(std::move(task));
        return error ? error->message() : QString();
    }

    /// Mesa 2's ticket "ticket-2" of a leche de tigre, saved.
    Ticket savedMesa2() {
        return awaitTask(
            model.tickets().saveToTable(dineIn(QStringLiteral("ticket-2"), {QStringLiteral("t-2")},
                                               {lineOf(QStringLiteral("p-leche"), "l1")}),
                                        delia()));
    }

    /// Starts accepting q1 for Mesa 2 and holds the back end's answer until `meanwhile` has changed
    /// the tickets, as a pull or the next worker does.
    QCoro::Task<Ticket> acceptWhile(const std::function<void()>& meanwhile) {
        // A plain function, not a coroutine: it runs through to the release and hands back the
        // task still to be awaited, so a test can look at either its ticket or its refusal.
        model.inbox().updateQrInbox({qrOrder()});
        day.backend.holdResponses = true;
        auto accepting = model.inbox().acceptQrOrder(qrOrder(), delia());
        // A recorded response means that the accept has already chosen its ticket and copied it; a
        // change made now comes between that choice and the save.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !day.backend.qrResponses.isEmpty(); }, 5000));
        meanwhile();
        day.backend.holdResponses = false;
        Q_EMIT day.backend.responseGate.settled();
        return accepting;
    }

    /// Takes the open tickets over as a pull from another device brings them.
    void pulled(const QList<Ticket>& openTickets) {
        // The cash session, receipt and sales are passed back as they are, so the open tickets are
        // the one thing the pull changes.
        model.applyRemoteOperations(model.cash().cashSession(), {}, model.cash().lastReceipt(), openTickets,
                                    model.cash().sales());
    }

    // Declared before the back end and model, which are built from it: members are initialised in
    // the order of declaration.
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(limaAt(12));
    BackedModel<ScriptedBackend> day{clock, ScriptedBackend::Acting::linkedInbox};
    PosData& model = day.model;
};

TEST_F(QrInboxTest, OrdersOlderThanTwentyOneMinutesShowOnlyWhileAnsweredHere) {
    // At 12:00 the order from 11:38 is 22 minutes old and drops out; the one from 11:50 is listed
    // twice and shows once.
    model.inbox().updateQrInbox({qrOrder("q-old", limaAt(11, 38)), qrOrder("q-new", limaAt(11, 50)),
                                 qrOrder("q-new", limaAt(11, 50))});
    ASSERT_EQ(model.inbox().qrOrders().size(), 1);
    EXPECT_EQ(model.inbox().qrOrders()[0].id(), QStringLiteral("q-new"));

    // An order being answered here stays visible, old as it is.
    day.backend.holdSync = true;
    auto accepting = model.inbox().acceptQrOrder(qrOrder("q-old", limaAt(11, 38)), delia());
    // Still one: the accept is waiting for the sync, and the order is kept only after that, just
    // before the back end is asked.
    ASSERT_EQ(model.inbox().qrOrders().size(), 1);
    // A locked answer is the refusal that keeps the order, so it is still there to look at once
    // the accept has failed.
    day.backend.qrAnswers = {QrAnswer(refusedBy("bloqueada"))};
    day.backend.holdSync = false;
    Q_EMIT day.backend.syncGate.settled();
    awaitError<PosActionException>(std::move(accepting));
    ASSERT_EQ(model.inbox().qrOrders().size(), 2);
    // Second in the list, because kept orders are added after those of the inbox.
    EXPECT_EQ(model.inbox().qrOrders()[1].id(), QStringLiteral("q-old"));
}

TEST_F(QrInboxTest, AnOrderShowsUntilTwentyOneMinutesAndASecondHavePassed) {
    const struct {
        const char* name;
        QDateTime placed;
        bool shown;
    } cases[] = {
        {"21 min exactly", limaAt(12).addSecs(-21 * 60), true},
        {"21 min and 999 ms", limaAt(12).addMSecs(-21 * 60 * 1000 - 999), true},
        {"21 min and 1 s", limaAt(12).addSecs(-21 * 60 - 1), false},
        {"placed after now", limaAt(12).addSecs(30), true},
    };
    for (const auto& c : cases) {
        // The case name serves as the order id: with one id for all, the inbox would take the
        // second list for the first and ignore it.
        model.inbox().updateQrInbox({qrOrder(c.name, c.placed)});
        EXPECT_EQ(model.inbox().qrOrders().size(), c.shown ? 1 : 0) << c.name;
    }
}

TEST_F(QrInboxTest, TheSameOrdersAgainDoNotNotify) {
    model.inbox().updateQrInbox({qrOrder("q1"), qrOrder("q2")});
    // Attached after the first update, whose own notification must not be counted.
    QSignalSpy changes(&model, &PosData::changed);
    model.inbox().updateQrInbox({qrOrder("q1"), qrOrder("q2")});
    EXPECT_EQ(changes.size(), 0);
    // The same two ids in another sequence are a change, since the ids are compared by position.
    model.inbox().updateQrInbox({qrOrder("q2"), qrOrder("q1")});
    EXPECT_EQ(changes.size(), 1);
}

TEST_F(QrInboxTest, AnAcceptedOrderJoinsTheTablesOpenTicketAndGoesToTheKitchen) {
    const Ticket open =
        awaitTask(model.tickets().saveToTable(dineIn(QStringLiteral("ticket-2"), {QStringLiteral("t-2")},
                                                     {lineOf(QStringLiteral("p-leche"), "l1")}),
                                              delia()));
    model.inbox().updateQrInbox({qrOrder()});
    // Clears what saving the first ticket wrote, so the audit check below sees only the accept.
    day.backend.persisted.clear();
    // Saving the first ticket may have reached the kitchen already, so the accept is measured as a
    // difference.
    const int sends = day.backend.kitchenChanges;

    const Ticket saved = awaitTask(model.inbox().acceptQrOrder(qrOrder(), delia()));

    EXPECT_EQ(saved.id(), open.id());
    ASSERT_EQ(saved.items().size(), 2);
    EXPECT_EQ(saved.items()[1].name(), QStringLiteral("Ají de gallina"));
    EXPECT_EQ(saved.items()[1].quantity(), 2);
    EXPECT_EQ(saved.items()[1].status(), ItemStatus::sent);
    EXPECT_EQ(day.backend.kitchenChanges, sends + 1);
    // The recorded text ends with the ticket id: the back end was told of the table's open ticket,
    // not of a new one.
    EXPECT_EQ(day.backend.qrResponses, QStringList{QStringLiteral("q1 aceptar ticket-2")});
    EXPECT_TRUE(model.inbox().qrOrders().isEmpty());
    const QList<AuditEntry> audits = test::audits(model, day.backend.persisted);
    ASSERT_EQ(actionsOf(audits), QStringList{QStringLiteral("pedido_qr.aceptar")});
    EXPECT_EQ(audits[0].details().dump(), R"({"pedido_qr":"q1","mesa":"Mesa 2","total_cents":5600})");
}

TEST_F(QrInboxTest, TheLinesJoinTheTicketAsAPullLeftItWhileTheBackEndAnswered) {
    const Ticket open = savedMesa2();
    // The accept copied the ticket while l1 was still live. Saving that copy would bring the
    // voided line back; saving on the stored ticket keeps it voided.
    const Ticket saved = awaitTask(acceptWhile([this, &open] {
        pulled({open.voidItem(QStringLiteral("l1"), limaAt(12), QStringLiteral("w-marta"),
                              QStringLiteral("Se equivocó de mesa"))});
    }));

    ASSERT_EQ(saved.items().size(), 2);
    EXPECT_EQ(saved.items()[0].status(), ItemStatus::voided) << "a line voided elsewhere came back";
    EXPECT_EQ(saved.items()[1].productId(), QStringLiteral("p-aji"));
    EXPECT_EQ(saved.items()[1].status(), ItemStatus::sent);
    // The order did not open a second ticket beside the one it joined.
    EXPECT_EQ(model.tickets().openTickets(), QList<Ticket>{saved});
}

/// How the ticket an order was accepted for closes while the back end answers.
enum class QrTicketClosing {
    /// Saved, then charged or voided on another device: a pull no longer lists it.
    savedClosedElsewhere,
    /// The unsaved ticket under edit, charged here as a take-away.
    unsavedChargedHere,
};

// Runs the same steps for a saved ticket and for one that exists only in the editor, since the
// accept finds them in different ways.
class QrTicketClosedTest : public QrInboxTest, public ::testing::WithParamInterface<QrTicketClosing> {};

// The ticket's id is then no account's to save on: the order forgets it, says so, and goes on a new
// account at the next try, cooked once, whatever the back end now answers.
TEST_P(QrTicketClosedTest, ATicketClosedWhileTheBackEndAnsweredIsNotOpenedAgain) {
    const Ticket draft =
        dineIn(QStringLiteral("draft"), {QStringLiteral("t-2")}, {lineOf(QStringLiteral("p-leche"), "l1")});
    QString closedId;
    if (GetParam() == QrTicketClosing::savedClosedElsewhere) {
        closedId = savedMesa2().id();
    } else {
        awaitTask(model.cash().openCash(Money(0), marta()));
        // Placed in the editor without a save, so the accept finds it as the unsaved ticket that
        // covers the table.
        model.tickets().editor().setTicket(draft);
        closedId = draft.id();
    }
    auto accepting = acceptWhile([this, &draft] {
        if (GetParam() == QrTicketClosing::savedClosedElsewhere) {
            // An empty list from the other device takes ticket-2 out of the open ones.
            pulled({});
        } else {
            awaitTask(model.charge({.ticket = draft.withMode(ServiceMode::takeAway),
                                    .payments = {cashOf(1800)},
                                    .kind = SaleDocumentKind::saleNote,
                                    .worker = marta()}));
        }
    });
    EXPECT_EQ(
        failureOf(std::move(accepting)),
        QStringLiteral("La cuenta de Mesa 2 se cobró o se anuló mientras se aceptaba el pedido: acepta el "
                       "pedido otra vez para abrirle una cuenta nueva"));
    EXPECT_TRUE(model.tickets().openTickets().isEmpty());
    // The refusal comes from inside the save, before the order is forgotten, so it is still there
    // to accept again.
    EXPECT_EQ(model.inbox().qrOrders().size(), 1);

    // The back end took the accept already: the next try puts the guest's lines on a new ticket.
    day.backend.qrAnswers = {QrAnswer(refusedBy("accepted"))};
    const int sends = day.backend.kitchenChanges;
    // The first try noted the back end's accept, so "accepted" lets this one through. The refusal
    // also dropped the remembered ticket id, so a new one is made.
    const Ticket saved = awaitTask(model.inbox().acceptQrOrder(qrOrder(), delia()));
    EXPECT_NE(saved.id(), closedId);
    // The guest's line alone: the leche de tigre belonged to the closed ticket and must not be
    // charged again.
    ASSERT_EQ(saved.items().size(), 1);
    EXPECT_EQ(saved.items()[0].productId(), QStringLiteral("p-aji"));
    EXPECT_EQ(saved.items()[0].quantity(), 2);
    EXPECT_EQ(saved.items()[0].status(), ItemStatus::sent);
    EXPECT_EQ(saved.tableIds(), QStringList{QStringLiteral("t-2")});
    EXPECT_EQ(model.tickets().openTickets(), QList<Ticket>{saved});
    EXPECT_EQ(day.backend.kitchenChanges, sends + 1);
    EXPECT_TRUE(model.inbox().qrOrders().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Closings, QrTicketClosedTest,
                         ::testing::Values(QrTicketClosing::savedClosedElsewhere,
                                           QrTicketClosing::unsavedChargedHere),
                         [](const ::testing::TestParamInfo<QrTicketClosing>& closing) {
                             // Ends each test's name with a word instead of the index 0 or 1;
                             // GoogleTest allows no spaces or dashes there.
                             return closing.param == QrTicketClosing::savedClosedElsewhere
                                        ? std::string("SavedClosedElsewhere")
                                        : std::string("UnsavedChargedHere");
                         });

TEST_F(QrInboxTest, AnOrderWhoseAmountsCannotBeHeldIsRefusedBeforeTheBackEnd) {
    const QString refusal = QStringLiteral(
        "Con este pedido la cuenta de Mesa 2 suma un monto demasiado grande: rechaza el pedido");
    // The largest 64-bit amount is about 9.22e18. Two such lines make 8e18 and fit; the third
    // makes 12e18 and does not. In the other case a single line is already too much, with 10 ×
    // 1e18.
    const Money huge(4'000'000'000'000'000'000);
    const struct {
        const char* name;
        QList<QrOrderLine> lines;
    } cases[] = {
        {"diez de 1e18", {qrLine("p-aji", "Ají de gallina", 10, Money(1'000'000'000'000'000'000))}},
        {"tres líneas de 4e18",
         {qrLine("p-aji", "Ají de gallina", 1, huge), qrLine("p-aji", "Ají de gallina", 1, huge),
          qrLine("p-aji", "Ají de gallina", 1, huge)}},
    };
    for (const auto& each : cases) {
        const QrOrder order = qrOrder("q-grande", limaAt(11, 55), each.lines);
        // Both cases share one id, so the inbox ignores the second update; the accept works on the
        // order it is given, with that case's own lines.
        model.inbox().updateQrInbox({order});
        EXPECT_EQ(failureOf(model.inbox().acceptQrOrder(order, delia())), refusal) << each.name;
        // Refused before the order is kept or answered, so what shows here is the inbox's own
        // entry.
        EXPECT_EQ(model.inbox().qrOrders().size(), 1) << each.name;
    }
    EXPECT_TRUE(day.backend.qrResponses.isEmpty());
    EXPECT_TRUE(model.tickets().openTickets().isEmpty());

    // The table stays usable, and the order can still be rejected.
    const Ticket open =
        awaitTask(model.tickets().saveToTable(dineIn(QStringLiteral("ticket-2"), {QStringLiteral("t-2")},
                                                     {lineOf(QStringLiteral("p-leche"), "l1")}),
                                              delia()));
    // A rejection does not look at the amounts, so the order that cannot be accepted can still be
    // cleared away.
    awaitTask(model.inbox().rejectQrOrder(qrOrder("q-grande"), QStringLiteral("Pedido de prueba"), delia()));

    // The table's ticket counts too: a small order on a ticket that already holds nearly the most.
    TicketItem::Fields large = open.items()[0].fields();
    // Leaves room for at most 5000 more, while the guest order adds 2 × 2800 = 5600.
    large.unitPrice = Money(std::numeric_limits<qint64>::max() - 5000);
    model.restoreOperations(
        std::nullopt, std::nullopt,
        {dineIn(QStringLiteral("ticket-2"), {QStringLiteral("t-2")}, {TicketItem(large)})}, {});
    EXPECT_EQ(failureOf(model.inbox().acceptQrOrder(qrOrder(), delia())), refusal);
    EXPECT_EQ(day.backend.qrResponses.size(), 1) << "only the rejection reached the back end";
}

TEST_F(QrInboxTest, AnOrderForTheUnsavedTicketUnderEditKeepsTheUnsentLinesPending) {
    // Set in the editor and not saved: l1 has not been sent to the kitchen.
    model.tickets().editor().setTicket(
        dineIn(QStringLiteral("draft"), {QStringLiteral("t-2")}, {lineOf(QStringLiteral("p-leche"), "l1")}));
    // Starts listening before the accept, or the replacement message would be missed.
    const OneTimeEvents heard(model);

    const Ticket saved = awaitTask(model.inbox().acceptQrOrder(qrOrder(), delia()));

    EXPECT_EQ(saved.id(), QStringLiteral("draft"));
    // One line: the unsaved ticket lent its id and table to the saved one, but its pending line
    // stayed behind.
    ASSERT_EQ(saved.items().size(), 1);
    EXPECT_EQ(saved.items()[0].productId(), QStringLiteral("p-aji"));
    ASSERT_TRUE(model.tickets().editor().ticket());
    // The editor now shows the guest's line first and then the worker's own l1, still pending, so
    // nothing typed is lost.
    ASSERT_EQ(model.tickets().editor().ticket()->items().size(), 2);
    EXPECT_EQ(model.tickets().editor().ticket()->items()[1].id(), QStringLiteral("l1"));
    EXPECT_EQ(model.tickets().editor().ticket()->items()[1].status(), ItemStatus::pending);
    EXPECT_EQ(heard.ticketReplacements,
              QList<std::optional<QString>>{
                  QStringLiteral("Se sumó el pedido por QR de Mesa 2 a esta cuenta y se envió a cocina")});
}

TEST_F(QrInboxTest, ASecondAnswerWhileOneRunsIsRefusedAtOnce) {
    // Stops the first accept at the sync, with its mark set and the back end not yet asked.
    day.backend.holdSync = true;
    auto first = model.inbox().acceptQrOrder(qrOrder(), delia());
    // Ends while the gate is still shut: the refusal comes before any wait.
    EXPECT_EQ(failureOf(model.inbox().acceptQrOrder(qrOrder(), delia())),
              QStringLiteral("Ya se está respondiendo este pedido"));
    // Accept and reject share one set of marks, so a rejection is refused as well.
    const auto reject = awaitError<PosActionException>(
        model.inbox().rejectQrOrder(qrOrder(), QStringLiteral("Cerrado"), delia()));
    ASSERT_TRUE(reject);
    EXPECT_EQ(reject->message(), QStringLiteral("Ya se está respondiendo este pedido"));
    day.backend.holdSync = false;
    Q_EMIT day.backend.syncGate.settled();
    awaitTask(std::move(first));
    // Only the first accept got as far as the back end.
    EXPECT_EQ(day.backend.qrResponses.size(), 1);
}

TEST_F(QrInboxTest, AfterALockedTableTheNextAcceptUsesTheSameTicket) {
    model.inbox().updateQrInbox({qrOrder()});
    day.backend.qrAnswers = {QrAnswer(refusedBy("bloqueada"))};
    EXPECT_EQ(failureOf(model.inbox().acceptQrOrder(qrOrder(), delia())),
              QStringLiteral("Rosa (Caja 2) está editando la cuenta de esta mesa: espera a que la suelte e "
                             "inténtalo otra vez"));
    // A locked table may be free again soon, so the order remains for another try.
    EXPECT_EQ(model.inbox().qrOrders().size(), 1);

    const Ticket saved = awaitTask(model.inbox().acceptQrOrder(qrOrder(), delia()));
    ASSERT_EQ(day.backend.qrResponses.size(), 2);
    // The text includes the ticket id. No ticket was open at the table, so the second try could
    // match the first only by reusing the remembered id.
    EXPECT_EQ(day.backend.qrResponses[0], day.backend.qrResponses[1]);
    EXPECT_EQ(day.backend.qrResponses[1], QStringLiteral("q1 aceptar ") + saved.id());
}

TEST_F(QrInboxTest, ARefusalByTheBackEndForgetsTheOrderWithWhoWasFirst) {
    const struct {
        const char* state;
        const char* message;
    } cases[] = {
        {"accepted", "Rosa (Caja 2) ya aceptó este pedido"},
        {"rejected", "Rosa (Caja 2) ya rechazó este pedido"},
        {"expired", "El pedido venció: pasaron más de 20 minutos sin respuesta"},
        {"no_existe", "No se pudo responder el pedido"},
    };
    // The states other than a locked table are final: the order goes at once. That includes
    // "accepted", because this device had no accept of its own for q1.
    for (const auto& each : cases) {
        model.inbox().updateQrInbox({qrOrder()});
        day.backend.qrAnswers = {QrAnswer(refusedBy(each.state))};
        EXPECT_EQ(failureOf(model.inbox().acceptQrOrder(qrOrder(), delia())),
                  QString::fromUtf8(each.message));
        EXPECT_TRUE(model.inbox().qrOrders().isEmpty()) << each.state;
        model.inbox().updateQrInbox({});
    }
    // A refused accept leaves neither a ticket nor an audit entry behind.
    EXPECT_TRUE(model.tickets().openTickets().isEmpty());
    EXPECT_TRUE(audits(model, day.backend.persisted).isEmpty());
}

TEST_F(QrInboxTest, AnAcceptWhoseSaveFailedIsSavedOnceAtTheNextTry) {
    // The back end took the accept, then the local save failed: the guest's order must still reach
    // the ticket and the kitchen, once.
    model.inbox().updateQrInbox({qrOrder()});
    day.backend.failPersist = true;
    // A StateError from the save, not a refusal in the worker's terms, so it is awaited by its own
    // type.
    const auto failed = awaitError<StateError>(model.inbox().acceptQrOrder(qrOrder(), delia()));
    ASSERT_TRUE(failed);
    // The order outlives the failed save, since it is forgotten only after a save that worked.
    EXPECT_EQ(model.inbox().qrOrders().size(), 1);
    EXPECT_TRUE(model.tickets().openTickets().isEmpty());

    day.backend.failPersist = false;
    day.backend.persisted.clear();
    const int sends = day.backend.kitchenChanges;
    // The back end took q1 at the first try and now says so; the inbox reads this as its own
    // accept and goes on to the save.
    day.backend.qrAnswers = {QrAnswer(refusedBy("accepted"))};
    const Ticket saved = awaitTask(model.inbox().acceptQrOrder(qrOrder(), delia()));

    ASSERT_EQ(model.tickets().openTickets().size(), 1);
    EXPECT_EQ(saved.items().size(), 1);
    // One kitchen send for the two tries together with the single line above: the guest's dish is
    // not cooked twice.
    EXPECT_EQ(day.backend.kitchenChanges, sends + 1);
    EXPECT_EQ(actionsOf(audits(model, day.backend.persisted)),
              QStringList{QStringLiteral("pedido_qr.aceptar")});
    EXPECT_TRUE(model.inbox().qrOrders().isEmpty());
    ASSERT_EQ(day.backend.qrResponses.size(), 2);
    // Both tries named the same ticket, so the back end and this device agree on where the order
    // went.
    EXPECT_EQ(day.backend.qrResponses[0], day.backend.qrResponses[1]);

    // Once saved, the order is forgotten: another "accepted" is a refusal again.
    day.backend.qrAnswers = {QrAnswer(refusedBy("accepted"))};
    // Forgetting the order also cleared the note of its accept, so the same answer now means that
    // someone else was first.
    EXPECT_EQ(failureOf(model.inbox().acceptQrOrder(qrOrder(), delia())),
              QStringLiteral("Rosa (Caja 2) ya aceptó este pedido"));
}

TEST_F(QrInboxTest, RefusalsBeforeTheBackEndIsAsked) {
    // Two open tickets at t-2, so the inbox cannot tell which one the guest's lines belong to.
    model.restoreOperations(
        std::nullopt, std::nullopt,
        {dineIn(QStringLiteral("a"), {QStringLiteral("t-2")}, {lineOf(QStringLiteral("p-leche"), "l1")}),
         dineIn(QStringLiteral("b"), {QStringLiteral("t-2")}, {lineOf(QStringLiteral("p-aji"), "l2")})},
        {});
    EXPECT_EQ(failureOf(model.inbox().acceptQrOrder(qrOrder(), delia())),
              QStringLiteral("Mesa 2 tiene dos cuentas por revisar: revísalas antes de aceptar el pedido"));
    // Empties the table again; otherwise the next order would be refused for the two tickets
    // before its product is looked at.
    model.restoreOperations(std::nullopt, std::nullopt, {}, {});

    EXPECT_EQ(failureOf(model.inbox().acceptQrOrder(
                  qrOrder("q2", limaAt(11, 55), {qrLine("p-causa", "Causa limeña")}), delia())),
              QStringLiteral("Causa limeña está agotado: rechaza el pedido con «Producto agotado»"));
    // The role is checked before anything else, so the cook is refused without a sync.
    EXPECT_EQ(failureOf(model.inbox().acceptQrOrder(qrOrder(), cook())),
              QStringLiteral("Tu rol no permite tomar pedidos"));
    EXPECT_TRUE(day.backend.qrResponses.isEmpty());
    // No pull so far: the table and the products of these orders were known, even the one that is
    // sold out.
    EXPECT_EQ(day.backend.refreshes, 0);

    // A product the catalogue does not know yet asks for the configuration first.
    awaitTask(model.inbox().acceptQrOrder(qrOrder("q3", limaAt(11, 55), {qrLine("p-nuevo", "Tacu tacu")}),
                                          delia()));
    // The unknown product caused exactly one pull, and the accept still went through.
    EXPECT_EQ(day.backend.refreshes, 1);
}

// The accept went on after the configuration pull in the model that had gone meanwhile.
TEST_F(QrInboxTest, AModelGoneDuringTheConfigurationPullEndsTheAccept) {
    // A second model on the heap, so that it can be destroyed in the middle of an accept while the
    // fixture's own stays.
    auto doomed = std::make_unique<BackedModel<ScriptedBackend>>(clock, ScriptedBackend::Acting::linkedInbox);
    doomed->backend.holdRefresh = true;
    const QrOrder unknownDish = qrOrder("q3", limaAt(11, 55), {qrLine("p-nuevo", "Tacu tacu")});
    auto accepting = doomed->model.inbox().acceptQrOrder(unknownDish, delia());
    // The coroutine runs as soon as it is called, up to the held pull; nothing has to await it
    // first.
    ASSERT_EQ(doomed->backend.refreshes, 1) << "the accept waits for the pull";
    // Destroys the model under the waiting accept, which must then end without touching a member.
    doomed.reset();
    // The accept sees that its guarded pointer is null and throws; its answering mark is then not
    // removed from a set that no longer exists.
    const auto gone = awaitError<StateError>(std::move(accepting));
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->message(),
              QStringLiteral("Se cerró el punto de venta antes de terminar: inténtalo otra vez"));
}

// Blank counts as no reason, and the length is measured after trimming: 121 letters are refused,
// 120 between two spaces pass.
TEST_F(QrInboxTest, ARejectionNeedsAReasonOfAtMost120Letters) {
    const struct {
        QString reason;
        const char* refusal;
    } cases[] = {
        {QStringLiteral("   "), "Elige o escribe el motivo del rechazo"},
        {QString(121, QLatin1Char('x')), "El motivo puede tener hasta 120 letras"},
    };
    for (const auto& each : cases) {
        const auto refused =
            awaitError<PosActionException>(model.inbox().rejectQrOrder(qrOrder(), each.reason, delia()));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->message(), QString::fromUtf8(each.refusal));
    }
    // The reason is a good one here, so the role alone causes the refusal.
    const auto notAllowed = awaitError<PosActionException>(
        model.inbox().rejectQrOrder(qrOrder(), QStringLiteral("Cerrado"), cook()));
    ASSERT_TRUE(notAllowed);
    EXPECT_EQ(notAllowed->message(), QStringLiteral("Tu rol no permite responder pedidos"));
    EXPECT_TRUE(day.backend.qrResponses.isEmpty());

    model.inbox().updateQrInbox({qrOrder()});
    // 122 characters as typed, 120 once the outer spaces are cut.
    const QString longest = QStringLiteral(" ") + QString(120, QLatin1Char('x')) + QStringLiteral(" ");
    // Works for q1 right after the refusals above, so those left no answering mark on it.
    awaitTask(model.inbox().rejectQrOrder(qrOrder(), longest, delia()));
    // The back end gets the trimmed reason, not the text as typed.
    EXPECT_EQ(day.backend.qrResponses, QStringList{QStringLiteral("q1 rechazar ") + longest.trimmed()});
    EXPECT_TRUE(model.inbox().qrOrders().isEmpty());
    const QList<AuditEntry> audits = test::audits(model, day.backend.persisted);
    ASSERT_EQ(actionsOf(audits), QStringList{QStringLiteral("pedido_qr.rechazar")});
    // The audit entry is filed under the order, as a rejected order has no ticket.
    EXPECT_EQ(audits[0].entityId(), QStringLiteral("q1"));
}

TEST_F(QrInboxTest, ARejectionRefusedByTheBackEndForgetsTheOrderAndAuditsNothing) {
    model.inbox().updateQrInbox({qrOrder()});
    // Another device was first: the order is settled, so it leaves the inbox although this
    // rejection failed.
    day.backend.qrAnswers = {QrAnswer(refusedBy("accepted"))};
    const auto refused = awaitError<PosActionException>(
        model.inbox().rejectQrOrder(qrOrder(), QStringLiteral("Cerrado"), delia()));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(), QStringLiteral("Rosa (Caja 2) ya aceptó este pedido"));
    EXPECT_TRUE(model.inbox().qrOrders().isEmpty());
    // The refusal is thrown before the audit, so the log does not claim a rejection that did not
    // happen.
    EXPECT_TRUE(audits(model, day.backend.persisted).isEmpty());
}

TEST(DemoQrInboxTest, TheDemonstrationAnswersAndShowsWhatIsLeft) {
    const auto clock = std::make_shared<FixedClock>(limaAt(12));
    BackedModel<ScriptedBackend> day{clock, ScriptedBackend::Acting::linkedInbox};
    PosData& model = day.model;
    // Assigned through the returned reference, so the back end itself holds the two orders that
    // the inbox is then given.
    day.backend.demoQrOrders() = {qrOrder("q1"), qrOrder("q2")};
    model.inbox().updateQrInbox(day.backend.demoQrOrders());
    awaitTask(model.inbox().rejectQrOrder(qrOrder("q1"), QStringLiteral("Cerrado"), delia()));
    // The test passes no new list after the rejection; q1 is gone from the inbox and q2 is
    // untouched.
    ASSERT_EQ(model.inbox().qrOrders().size(), 1);
    EXPECT_EQ(model.inbox().qrOrders()[0].id(), QStringLiteral("q2"));
}

} // namespace
} // namespace tepali
