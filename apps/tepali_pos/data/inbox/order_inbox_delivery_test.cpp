/*
 * Drives the link-order inbox through the whole model on a scripted back end with a fixed clock,
 * checking what is listed, when the model notifies and how server refusals and failures are
 * handled. The fixture tests put orders in the inbox directly or by a poll, then script the next
 * step's answer, failure or delay before acting as a worker. The last two tests cover the
 * demonstration's own server: the marks it sets and how a poll picks up its list.
 */
#include <memory>
#include <optional>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/inbox/delivery_charges.h"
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

/// Link order DL-7 of Lucía: one ají de gallina to deliver.
DeliveryOrder linkOrder(const char* id = "d1", DeliveryStatus status = DeliveryStatus::pending) {
    // Amounts are in cents: the 2800 here comes back as `total_cents` in the audit entry of a
    // discard. No seen or loaded mark is set, so the order starts out unseen.
    return DeliveryOrder(DeliveryOrder::Fields{
        .id = QString::fromUtf8(id),
        .number = QStringLiteral("DL-7"),
        .status = status,
        .total = Money(2800),
        .lines = {QrOrderLine(QrOrderLine::Fields{.productId = QStringLiteral("p-aji"),
                                                  .name = QStringLiteral("Ají de gallina"),
                                                  .unitPrice = Money(2800)})},
        .customer = QStringLiteral("Lucía"),
        .date = limaAt(11, 30),
    });
}

// Sets just the time, which is the field `deliveryUnseen` reads to tell a server mark.
DeliveryOrder seenOnServer(const DeliveryOrder& order) {
    DeliveryOrder::Fields fields = order.fields();
    fields.seenAt = limaAt(11, 40);
    return DeliveryOrder(std::move(fields));
}

// Keeps the order of the list, so comparing the result checks the sequence as well as the
// contents.
QStringList idsOf(const QList<DeliveryOrder>& orders) {
    QStringList ids;
    for (const DeliveryOrder& order : orders) {
        ids.append(order.id());
    }
    return ids;
}

class DeliveryInboxTest : public ::testing::Test {
protected:
    /// The order listed both in the demonstration's own list and in the inbox.
    void list(const QList<DeliveryOrder>& orders) {
        // The server steps look the order up in this list and answer that it expired when it is
        // missing; the call below fills the inbox without a poll.
        day.backend.demoDeliveryOrders() = orders;
        model.inbox().updateDeliveryInbox(orders);
    }

    // Declared before `day`, whose initializer takes it, as `model` in turn refers into `day`.
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(limaAt(12));
    BackedModel<ScriptedBackend> day{clock, ScriptedBackend::Acting::linkedInbox};
    PosData& model = day.model;
};

TEST_F(DeliveryInboxTest, OnlyPendingOrdersAreListedAndTheSameInboxAgainDoesNotNotify) {
    QSignalSpy changes(&model, &PosData::changed);
    model.inbox().updateDeliveryInbox(
        {linkOrder("d1"), linkOrder("d2", DeliveryStatus::accepted), linkOrder("d3")});
    EXPECT_EQ(idsOf(model.inbox().deliveryOrders()),
              (QStringList{QStringLiteral("d1"), QStringLiteral("d3")}));
    // One notification for the whole inbox, not one per listed order.
    EXPECT_EQ(changes.size(), 1);
    // The accepted d2 has no part in the signature, and d1 and d3 are unchanged, so the signature
    // matches the stored one.
    model.inbox().updateDeliveryInbox(
        {linkOrder("d1"), linkOrder("d2", DeliveryStatus::accepted), linkOrder("d3")});
    EXPECT_EQ(changes.size(), 1);
    // A seen mark from the server changes what the layer shows.
    model.inbox().updateDeliveryInbox({seenOnServer(linkOrder("d1")), linkOrder("d3")});
    EXPECT_EQ(changes.size(), 2);
    // Nothing was marked on this device, so the answer rests on the server's time alone.
    EXPECT_FALSE(model.inbox().deliveryUnseen(model.inbox().deliveryOrders()[0]));
    // The unseen d3 keeps the alarm on although d1 is seen.
    EXPECT_TRUE(model.inbox().deliveryAlarm());
}

TEST_F(DeliveryInboxTest, MarkingSeenKeepsTheMarkUntilTheServerShowsItsOwn) {
    day.backend.demoDeliveryOrders() = {linkOrder()};
    day.backend.deliveryOn = true;
    model.inbox().updateDeliveryPolling();
    awaitTask(model.inbox().markDeliverySeen(linkOrder(), marta()));
    // This `linkOrder()` is a fresh copy without a server mark, so the answer comes from the mark
    // kept on this device.
    EXPECT_FALSE(model.inbox().deliveryUnseen(linkOrder()));
    EXPECT_FALSE(model.inbox().deliveryAlarm());
    // The poll that follows brought the server's mark.
    ASSERT_EQ(model.inbox().deliveryOrders().size(), 1);
    EXPECT_EQ(model.inbox().deliveryOrders()[0].seenBy(), QStringLiteral("Marta"));
    EXPECT_EQ(model.inbox().deliveryOrders()[0].seenDevice(), QStringLiteral("Equipo de demostración"));
}

TEST_F(DeliveryInboxTest, AMarkThatFailsForLackOfConnectionIsTakenBack) {
    list({linkOrder()});
    // Makes the server step throw a state error, which is no refusal: the mark set ahead of the
    // answer must be undone and the order must stay listed.
    day.backend.stepFailure = std::make_exception_ptr(
        StateError(QStringLiteral("Sin internet: los pedidos por enlace necesitan conexión")));
    const auto failed = awaitError<StateError>(model.inbox().markDeliverySeen(linkOrder(), marta()));
    ASSERT_TRUE(failed);
    EXPECT_TRUE(model.inbox().deliveryUnseen(linkOrder()));
    EXPECT_EQ(model.inbox().deliveryOrders().size(), 1);

    day.backend.stepFailure = nullptr;
    // Now the server does answer, saying another device is charging the order.
    day.backend.stepAnswers = {DeliveryAnswer(refusedBy("cargado"))};
    const auto moved =
        awaitError<DeliveryMovedException>(model.inbox().markDeliverySeen(linkOrder(), marta()));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->message(), QStringLiteral("Rosa (Caja 2) lo está cobrando"));
    // The opposite of the first failure: a refusal keeps the mark, so the order does not ring
    // again here.
    EXPECT_FALSE(model.inbox().deliveryUnseen(linkOrder()));

    // The role is checked before anything else, so it makes no difference that d2 is not in the
    // inbox.
    const auto refused =
        awaitError<PosActionException>(model.inbox().markDeliverySeen(linkOrder("d2"), cook()));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(), QStringLiteral("Tu rol no permite atender pedidos"));
}

TEST_F(DeliveryInboxTest, ARefusedStepDropsTheOrderUnlessItIsBeingChargedElsewhere) {
    const struct {
        const char* state;
        const char* message;
        bool listed;
    } cases[] = {
        {"cargado", "Rosa (Caja 2) lo está cobrando", true},
        {"accepted", "Rosa (Caja 2) ya registró este pedido", false},
        {"rejected", "Rosa (Caja 2) ya descartó este pedido", false},
        {"expired", "El pedido venció (pasaron 6 horas)", false},
    };
    for (const auto& each : cases) {
        // Lists the order anew for each case, since a refusal in the previous one may have dropped
        // it; being dropped does not keep it from coming back with a fresh inbox.
        list({linkOrder()});
        day.backend.stepAnswers = {DeliveryAnswer(refusedBy(each.state))};
        const auto moved = awaitError<DeliveryMovedException>(
            model.inbox().rejectDelivery(linkOrder(), QStringLiteral("Sin stock"), marta()));
        ASSERT_TRUE(moved) << each.state;
        EXPECT_EQ(moved->message(), QString::fromUtf8(each.message));
        // Of the four states just "cargado" matches the one `_deliveryCall` treats as being
        // charged elsewhere, which leaves one order listed instead of none.
        EXPECT_EQ(model.inbox().deliveryOrders().size(), each.listed ? 1 : 0) << each.state;
        // The busy mark must come off after a refusal too, or each later step on the order would
        // be turned away.
        EXPECT_FALSE(model.inbox().deliveryBusy(linkOrder()));
    }
    // The audit entry is written after an accepted discard, and all four were refused.
    EXPECT_TRUE(audits(model, day.backend.persisted).isEmpty());
}

TEST_F(DeliveryInboxTest, ASecondStepOnTheOrderWhileOneRunsIsRefused) {
    list({linkOrder()});
    awaitTask(model.cash().openCash(Money(10000), marta()));
    const Ticket loaded = awaitTask(model.inbox().deliveryCharges().loadDeliveryOrder(linkOrder(), marta()));
    // Holds the server's registration of the charged order until `takeGate` settles, which keeps
    // the busy mark on while a second step is tried.
    day.backend.holdTakes = true;
    auto charging = model.charge({.ticket = loaded,
                                  .payments = {cashOf(2800)},
                                  .kind = SaleDocumentKind::saleNote,
                                  .worker = marta()});
    // Waits for the registration to reach the back end; from there on the charge holds the order's
    // busy mark.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !day.backend.takes.isEmpty(); }, 2000));
    EXPECT_TRUE(model.inbox().deliveryBusy(linkOrder()));

    // The charge and the discard use the same set of busy marks, so `_deliveryCall` refuses before
    // asking the server.
    const auto refused = awaitError<PosActionException>(
        model.inbox().rejectDelivery(linkOrder(), QStringLiteral("Sin stock"), marta()));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(), QStringLiteral("Ya se está atendiendo este pedido"));

    // The charge completes while the registration is still held, so the sale does not depend on
    // the server's answer to it.
    const ClosedSale sale = awaitTask(std::move(charging));
    EXPECT_TRUE(model.inbox().deliveryBusy(linkOrder())) << "the registration goes on after the charge";
    // Lets the held registration finish, after which the busy mark comes off.
    Q_EMIT day.backend.takeGate.settled();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.inbox().deliveryBusy(linkOrder()); }, 5000));
    // The refused discard caused no second registration.
    EXPECT_EQ(day.backend.takes.size(), 1);
    EXPECT_EQ(model.inbox().deliveryCharges().deliveryOrderForSale(sale), linkOrder());
}

TEST_F(DeliveryInboxTest, DiscardingTheOrderLoadedUnderEditDropsThatTicket) {
    list({linkOrder()});
    awaitTask(model.inbox().deliveryCharges().loadDeliveryOrder(linkOrder(), marta()));
    // Created after the load, so that what it collects comes from the discard.
    const OneTimeEvents heard(model);

    // The spaces around the reason are there to be trimmed; the audit entry below holds it without
    // them.
    awaitTask(model.inbox().rejectDelivery(linkOrder(), QStringLiteral("  Fuera de zona  "), marta()));

    EXPECT_FALSE(model.tickets().editor().ticket());
    EXPECT_EQ(heard.ticketReplacements,
              QList<std::optional<QString>>{QStringLiteral("Pedido DL-7 descartado: se quitó de la venta")});
    EXPECT_FALSE(model.inbox().deliveryCharges().deliveryLoadedHere(linkOrder()));
    EXPECT_TRUE(model.inbox().deliveryOrders().isEmpty());
    // The discard reached the server's list and not just this device's copy.
    EXPECT_TRUE(day.backend.demoDeliveryOrders().isEmpty());
    const QList<AuditEntry> audits = test::audits(model, day.backend.persisted);
    ASSERT_EQ(audits.size(), 1);
    EXPECT_EQ(audits[0].action(), QStringLiteral("delivery.rechazado"));
    EXPECT_EQ(audits[0].details().dump(), R"({"pedido":"DL-7","motivo":"Fuera de zona","total_cents":2800})");
}

TEST_F(DeliveryInboxTest, ASavedTicketWithTheSameNumberIsLeftAlone) {
    list({linkOrder()});
    // A ticket saved to a table that is given the order's number afterwards, so that the number
    // alone would point to the link order.
    const Ticket saved =
        awaitTask(model.tickets().saveToTable(dineIn(QStringLiteral("mesa"), {QStringLiteral("t-1")},
                                                     {lineOf(QStringLiteral("p-aji"), "l1")}),
                                              delia()))
            .withOrderNumber(QStringLiteral("DL-7"));
    model.tickets().editor().setTicket(saved);
    awaitTask(model.inbox().rejectDelivery(linkOrder(), QStringLiteral("Fuera de zona"), marta()));
    // A discard drops an unsaved ticket that holds the order; a saved one stays under edit even
    // when its number matches.
    EXPECT_TRUE(model.tickets().editor().ticket());
}

TEST_F(DeliveryInboxTest, ADiscardNeedsAReasonOfAtMost120Letters) {
    list({linkOrder()});
    // One case on each side of the allowed length: two spaces are empty once trimmed, and 121
    // letters are one too many.
    const struct {
        QString reason;
        const char* refusal;
    } cases[] = {
        {QStringLiteral("  "), "Elige o escribe el motivo"},
        {QString(121, QLatin1Char('x')), "El motivo puede tener hasta 120 letras"},
    };
    for (const auto& each : cases) {
        const auto refused =
            awaitError<PosActionException>(model.inbox().rejectDelivery(linkOrder(), each.reason, marta()));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->message(), QString::fromUtf8(each.refusal));
    }
    // Both refusals came before the server was asked, so its list still has the order.
    EXPECT_EQ(day.backend.demoDeliveryOrders().size(), 1);
    // Exactly 120 letters is the longest reason accepted.
    awaitTask(model.inbox().rejectDelivery(linkOrder(), QString(120, QLatin1Char('x')), marta()));
    EXPECT_TRUE(day.backend.demoDeliveryOrders().isEmpty());
}

TEST(DemoDeliveryServerTest, TheDemonstrationAnswersLikeTheBackEnd) {
    const auto clock = std::make_shared<FixedClock>(limaAt(12));
    BackedModel<ScriptedBackend> day{clock, ScriptedBackend::Acting::linkedInbox};
    PosData& model = day.model;
    day.backend.demoDeliveryOrders() = {linkOrder("d1"), linkOrder("d2")};

    // An order the demonstration does not list has expired.
    const auto gone =
        awaitError<DeliveryMovedException>(model.inbox().markDeliverySeen(linkOrder("d9"), marta()));
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->message(), QStringLiteral("El pedido venció (pasaron 6 horas)"));

    // Loading sets the loaded mark and, as the order was unseen, the seen mark too, both in
    // Marta's name at 12:00.
    awaitTask(model.inbox().deliveryCharges().loadDeliveryOrder(linkOrder("d1"), marta()));
    // The list keeps its order, so index 0 is d1 and index 1 is d2.
    const DeliveryOrder loaded = day.backend.demoDeliveryOrders()[0];
    EXPECT_EQ(loaded.loadedAt(), limaAt(12));
    EXPECT_EQ(loaded.loadedBy(), QStringLiteral("Marta"));
    EXPECT_EQ(loaded.seenBy(), QStringLiteral("Marta"));

    // Seen marks already set stay as they were.
    clock->advance(60000);
    awaitTask(model.inbox().markDeliverySeen(linkOrder("d2"), nora()));
    EXPECT_EQ(day.backend.demoDeliveryOrders()[1].seenBy(), QStringLiteral("Nora"));
    EXPECT_EQ(day.backend.demoDeliveryOrders()[0].seenAt(), limaAt(12));
}

TEST(DemoDeliveryServerTest, APollReReadsTheDemonstrationsOwnList) {
    const auto clock = std::make_shared<FixedClock>(limaAt(12));
    // Built without the linked inbox, so the poll takes the demonstration's own orders straight
    // in; `deliveryOn` is not set for it.
    BackedModel<ScriptedBackend> day{clock};
    PosData& model = day.model;
    awaitTask(model.inbox().pollDeliveryOrders());
    EXPECT_TRUE(model.inbox().deliveryOrders().isEmpty());
    EXPECT_FALSE(model.inbox().wantsAlarmFor(marta()));

    // Changing the list does not reach the inbox by itself; the next poll brings d1, which is
    // unseen and so sounds the alarm for Marta.
    day.backend.demoDeliveryOrders() = {linkOrder("d1")};
    awaitTask(model.inbox().pollDeliveryOrders());
    EXPECT_EQ(idsOf(model.inbox().deliveryOrders()), QStringList{QStringLiteral("d1")});
    EXPECT_TRUE(model.inbox().wantsAlarmFor(marta()));
}

} // namespace
} // namespace tepali
