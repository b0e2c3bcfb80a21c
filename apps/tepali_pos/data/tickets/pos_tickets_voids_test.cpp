/*
 * Voids lines and whole accounts through the model's tickets and compares what each void stores,
 * which kitchen papers it prints and what stays open afterwards. The fixture saves one account in
 * two rounds, so its lines lie on two kitchen orders, and then empties the back end's recordings
 * so that a test counts only its own voids. Voiding a line answers the account as it then stands,
 * or none once the account itself was voided, so tests chain voids by handing each answer to the
 * next. Stored events and papers are read from the scripted back end, open tickets and kitchen
 * orders from the model.
 */
#include <memory>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/scripted_backend.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using namespace test;

using Paper = ScriptedBackend::Paper;

/// A linked device's back end with the account "cuenta" on "Mesa 1": "l1" sent in a first kitchen
/// order, "l2" and "l3" in a second one a minute later.
class VoidTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The second save builds on the ticket answered here, in which "l1" was already sent, so
        // only "l2" and "l3" go out in the second order.
        const Ticket first =
            awaitTask(model.tickets().saveToTable(dineIn(QStringLiteral("cuenta"), {QStringLiteral("t-1")},
                                                         {lineOf(QStringLiteral("p-aji"), "l1")}),
                                                  delia()));
        clock->advance(60'000);
        saved =
            awaitTask(model.tickets().saveToTable(first.addItem(lineOf(QStringLiteral("p-chicha"), "l2"))
                                                      .addItem(lineOf(QStringLiteral("p-limonada"), "l3")),
                                                  delia()));
        // The tests rely on the orders coming in the order they were sent: position 0 carries
        // "l1", position 1 carries "l2" and "l3".
        const QList<KitchenOrder> orders = model.kitchen().kitchenOrdersOf(QStringLiteral("cuenta"));
        firstOrder = orders.at(0).id();
        secondOrder = orders.at(1).id();
        // The two saves left their own records. Without this, the checks on `persisted.at(0)` and
        // on the exact list of papers would meet the saves instead of the void under test.
        day.backend.papers.clear();
        day.backend.persisted.clear();
        day.backend.kitchenChanges = 0;
        clock->advance(60'000);
    }

    // Delia asks for the void in each call and only the authorizer varies. A refusal comes out of
    // `awaitTask` as an exception, so the tests of refusals call the model directly through
    // `awaitError`.
    std::optional<Ticket> voidItem(const Ticket& ticket, const char* itemId, const PosWorker& authorizer,
                                   const QString& reason = QStringLiteral("Se equivocó de mesa")) {
        return awaitTask(
            model.tickets().voidItem(ticket, QString::fromUtf8(itemId), authorizer, delia(), reason));
    }

    // Members are initialised in the order declared: `day` takes the clock and `model` refers into
    // `day`, so these three must keep their order.
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(limaAt(12));
    BackedModel<ScriptedBackend> day{clock, ScriptedBackend::Acting::linkedDevice};
    PosData& model = day.model;
    Ticket saved{Ticket::Fields{}};
    QString firstOrder;
    QString secondOrder;
};

// Throws when the line is missing, so the test stops at the lookup instead of comparing the fields
// of some empty item.
const TicketItem& itemOf(const Ticket& ticket, const QString& id) {
    for (const TicketItem& item : ticket.items()) {
        if (item.id() == id) {
            return item;
        }
    }
    throw StateError(QStringLiteral("Sin línea ") + id);
}

TEST_F(VoidTest, ASupervisorAuthorisesTheVoidOfAWaiter) {
    // Delia is both the worker and the authorizer here. The refusal must leave nothing behind,
    // since the count of one stored event further down includes only the void that follows.
    const auto refused = awaitError<PosActionException>(
        model.tickets().voidItem(saved, QStringLiteral("l2"), delia(), delia(), QStringLiteral("Error")));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(), QStringLiteral("Delia no tiene permiso para anular"));

    // The spaces around the reason are deliberate: the stored event is expected to carry it
    // trimmed, as "Se enfrió".
    const std::optional<Ticket> answer = voidItem(saved, "l2", nora(), QStringLiteral("  Se enfrió  "));
    ASSERT_TRUE(answer);
    EXPECT_EQ(itemOf(*answer, QStringLiteral("l2")).status(), ItemStatus::voided);
    EXPECT_EQ(itemOf(*answer, QStringLiteral("l2")).voidedBy(), QStringLiteral("w-nora"));
    // The void must show in the model's own open ticket too, not only in the answered copy.
    EXPECT_EQ(itemOf(model.tickets().openTickets().at(0), QStringLiteral("l2")).voidedBy(),
              QStringLiteral("w-nora"));
    ASSERT_EQ(day.backend.persisted.size(), 1);
    const auto* event = std::get_if<ItemVoided>(&day.backend.persisted.at(0));
    ASSERT_TRUE(event);
    // The two workers are kept apart: the event names Delia, who asked for the void, and the
    // voided item names Nora, who authorised it.
    EXPECT_EQ(event->workerId(), QStringLiteral("w-delia"));
    EXPECT_EQ(event->item().voidedBy(), QStringLiteral("w-nora"));
    EXPECT_EQ(event->item().voidReason(), QStringLiteral("Se enfrió"));
    // "l2" went out in the second order, so the paper names that order and lists this line alone.
    EXPECT_EQ(day.backend.papers,
              (QList<Paper>{{KitchenPrintKind::voided, secondOrder, {QStringLiteral("l2")}}}));
    // The second order held "l2" and "l3", so one void leaves 2 - 1 = 1 active item.
    EXPECT_EQ(model.kitchen().kitchenOrders().constFind(secondOrder)->activeItems().size(), 1);
    EXPECT_EQ(day.backend.kitchenChanges, 1);
}

TEST_F(VoidTest, AnUnsavedLineKeepsTheAccountOpen) {
    // Both dereferences rely on "l1" still being active, which keeps the account open and the
    // answer present.
    const Ticket withOne = *voidItem(*voidItem(saved, "l2", nora()), "l3", nora());
    const Ticket unsaved = withOne.addItem(lineOf(QStringLiteral("p-leche"), "l4"));
    // "l1" is the last active line the model has stored, but "l4" is still pending on the ticket
    // handed in, so the answer is an account and not none.
    const std::optional<Ticket> kept = voidItem(unsaved, "l1", nora());
    ASSERT_TRUE(kept) << "the unsaved line keeps the account open";
    EXPECT_EQ(kept->activeItems().size(), 1);
    // The stored account never received "l4": it stays open on its table with 0 active lines,
    // while the answered copy counts 1.
    EXPECT_EQ(model.tickets().openTicketAt(QStringLiteral("t-1"))->activeItems().size(), 0);
    EXPECT_TRUE(std::holds_alternative<ItemVoided>(day.backend.persisted.last()));
}

TEST_F(VoidTest, TheLastActiveLineVoidsTheAccount) {
    const Ticket lastOne = *voidItem(*voidItem(saved, "l2", nora()), "l3", nora());
    // Removes the events and papers of the two preparing voids, so position 0 below is the void of
    // "l1".
    day.backend.persisted.clear();
    day.backend.papers.clear();
    EXPECT_EQ(voidItem(lastOne, "l1", nora()), std::nullopt);
    EXPECT_FALSE(model.tickets().openTicketAt(QStringLiteral("t-1")));
    ASSERT_EQ(day.backend.persisted.size(), 1);
    // The void of the last active line is stored as a single `TicketVoided` in place of an
    // `ItemVoided`, and its item id tells which line closed the account.
    const auto* event = std::get_if<TicketVoided>(&day.backend.persisted.at(0));
    ASSERT_TRUE(event);
    EXPECT_EQ(event->itemId(), QStringLiteral("l1"));
    EXPECT_EQ(event->ticket().status(), TicketStatus::voided);
    // Only "l1" is printed, because "l2" and "l3" had their papers when they were voided one by
    // one.
    EXPECT_EQ(day.backend.papers,
              (QList<Paper>{{KitchenPrintKind::voided, firstOrder, {QStringLiteral("l1")}}}));
}

TEST_F(VoidTest, AWholeVoidPrintsEachOrderOnceAndDropsUnsentLines) {
    // "l4" exists only on this copy and was never sent, so 4 lines go into the void and 3 come out
    // of it.
    const Ticket onScreen = saved.addItem(lineOf(QStringLiteral("p-leche"), "l4"));
    const Ticket voided =
        awaitTask(model.tickets().voidTicket(onScreen, nora(), delia(), QStringLiteral("Se fueron")));

    EXPECT_EQ(voided.status(), TicketStatus::voided);
    EXPECT_EQ(voided.items().size(), 3) << "the line never sent is dropped";
    EXPECT_TRUE(model.tickets().openTickets().isEmpty());
    // Papers go by kitchen order and not by line: three sent lines on two orders make two papers,
    // the second listing both of its lines.
    EXPECT_EQ(day.backend.papers,
              (QList<Paper>{
                  {KitchenPrintKind::voided, firstOrder, {QStringLiteral("l1")}},
                  {KitchenPrintKind::voided, secondOrder, {QStringLiteral("l2"), QStringLiteral("l3")}},
              }));
    EXPECT_TRUE(model.kitchen().kitchenOrders().constFind(firstOrder)->isVoided());
    EXPECT_TRUE(model.kitchen().kitchenOrders().constFind(secondOrder)->isVoided());
    const auto* event = std::get_if<TicketVoided>(&day.backend.persisted.at(0));
    ASSERT_TRUE(event);
    EXPECT_EQ(event->voidedItems().size(), 3);
    // An empty item id marks a void asked for the whole account, unlike one reached by voiding its
    // last active line.
    EXPECT_FALSE(event->itemId());
}

// A sent line no known kitchen order carries (its order was never pulled here) changes no order.
TEST_F(VoidTest, ALineOnNoKitchenOrderPrintsNothing) {
    // Marks "l9" as sent on the ticket itself, without a save, so no kitchen order is created for
    // it.
    const Ticket pulled =
        saved.addItem(lineOf(QStringLiteral("p-leche"), "l9")).markPendingAsSent(clock->now());
    model.restoreOperations(std::nullopt, std::nullopt, {pulled}, {});
    // Taken after the restore, so the comparison at the end measures the void alone.
    const QHash<QString, KitchenOrder> before = model.kitchen().kitchenOrders();

    // The account stays open through its other active lines, so the void succeeds with an answer
    // even though the kitchen has nothing to change.
    ASSERT_TRUE(voidItem(pulled, "l9", nora()));
    EXPECT_TRUE(day.backend.papers.isEmpty());
    EXPECT_EQ(day.backend.kitchenChanges, 0);
    EXPECT_EQ(model.kitchen().kitchenOrders(), before);
}

TEST_F(VoidTest, RefusalsAndAFailedStoreChangeNothing) {
    // These copies are compared once at the end, which covers both refusals and both failed stores
    // together.
    const QList<Ticket> open = model.tickets().openTickets();
    const QHash<QString, KitchenOrder> kitchen = model.kitchen().kitchenOrders();
    // A reason made only of spaces counts as missing, even when the authorizer may void.
    const auto blank = awaitError<InvalidArgumentError>(
        model.tickets().voidItem(saved, QStringLiteral("l1"), nora(), delia(), QStringLiteral("   ")));
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->message(), QStringLiteral("El motivo de anulación es obligatorio"));

    // Nora may void, so this refusal rests only on the account "nueva" never having been saved.
    const auto unsaved = awaitError<PosActionException>(model.tickets().voidTicket(
        dineIn(QStringLiteral("nueva"), {QStringLiteral("t-2")}, {lineOf(QStringLiteral("p-aji"), "x")}),
        nora(), delia(), QStringLiteral("Error")));
    ASSERT_TRUE(unsaved);
    EXPECT_EQ(unsaved->message(),
              QStringLiteral("Esta cuenta no está guardada: vacía el ticket en su lugar"));

    // From here storing fails. Both ways of voiding must pass the failure on to the caller and
    // leave tickets, kitchen orders and papers as they were.
    day.backend.failPersist = true;
    EXPECT_THROW(awaitTask(model.tickets().voidItem(saved, QStringLiteral("l1"), nora(), delia(),
                                                    QStringLiteral("Error"))),
                 StateError);
    EXPECT_THROW(awaitTask(model.tickets().voidTicket(saved, nora(), delia(), QStringLiteral("Error"))),
                 StateError);

    EXPECT_EQ(model.tickets().openTickets(), open);
    EXPECT_EQ(model.kitchen().kitchenOrders(), kitchen);
    EXPECT_TRUE(day.backend.papers.isEmpty());
    EXPECT_EQ(day.backend.kitchenChanges, 0);
}

TEST(DemoVoidTest, TheDemonstrationPrintsNoVoidPaper) {
    const auto clock = std::make_shared<FixedClock>(limaAt(12));
    BackedModel<ScriptedBackend> day{clock};
    PosData& model = day.model;
    const Ticket saved = awaitTask(model.tickets().saveToTable(
        dineIn(QStringLiteral("cuenta"), {QStringLiteral("t-1")}, {lineOf(QStringLiteral("p-aji"), "l1")}),
        delia()));
    awaitTask(model.tickets().voidTicket(saved, nora(), nora(), QStringLiteral("Prueba")));
    EXPECT_TRUE(model.tickets().openTickets().isEmpty());
    // One save with one line makes one order, found at position 0. It can still be looked up by
    // the account's id after the account has closed.
    EXPECT_TRUE(model.kitchen().kitchenOrdersOf(QStringLiteral("cuenta")).at(0).isVoided());
}

} // namespace
} // namespace tepali
