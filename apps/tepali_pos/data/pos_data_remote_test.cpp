/*
 * Checks what a restore or a pull from other devices leaves in the model, and who hears of it.
 * Most tests run a table of cases, each on a fresh model with a fixed clock: a starting state is
 * restored, a pull is applied, and the resulting tickets, receipt number or kitchen status is
 * compared. Recorders are attached before the step under test, because they count only what is
 * sent from then on. The charge test uses a second model as the other device, so the sale it pulls
 * is a real one.
 */
#include <functional>
#include <memory>

#include <QMap>
#include <QString>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/one_time_events.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/testing/scripted_backend.h"
#include "apps/tepali_pos/data/testing/working_set_listeners.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/sale/ticket_merge.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using namespace test;

/// The account "cuenta" on "Mesa 1" with its lines sent to the kitchen.
Ticket account(const QList<TicketItem>& lines, const QStringList& tables = {QStringLiteral("t-1")}) {
    Ticket::Fields fields = dineIn(QStringLiteral("cuenta"), tables, lines).fields();
    // The notices and refusals name the account by this number, so the expected sentences below
    // all say A-3.
    fields.orderNumber = QStringLiteral("A-3");
    // Lines must be marked as sent here, since pending ones would be taken for additions not yet
    // saved.
    return Ticket(fields).markPendingAsSent(limaAt(12));
}

TicketItem line(const char* id) {
    return lineOf(QStringLiteral("p-aji"), QString::fromUtf8(id));
}

// What a sync that pulled other devices' operations does to the ticket under edit here.
TEST(RemoteOperationsTest, TheTicketUnderEditFollowsItsSavedVersion) {
    const Ticket saved = account({line("l1")});
    const Ticket addedElsewhere = account({line("l1"), line("l2")});
    // These two lines exist only in the editor; the saved version the pull is compared with still
    // holds l1 alone.
    const Ticket withTwoUnsaved = saved.addItem(line("u1")).addItem(line("u2"));
    // Has an id that is in no list of open tickets, so the pull finds no saved version to follow.
    const Ticket neverSaved = dineIn(QStringLiteral("nueva"), {QStringLiteral("t-2")}, {line("n1")});
    const QString changed = QStringLiteral("La cuenta A-3 cambió en otro equipo");
    // Each case gives the ticket under edit, the open tickets pulled, and what the editor must
    // hold afterwards. A case with 0 revisions expects the editor's ticket to be left as it was,
    // with no notice.
    const struct {
        const char* name;
        Ticket underEdit;
        QList<Ticket> pulled;
        std::optional<Ticket> after;
        std::optional<QString> notice;
        int revisions;
        /// The account closed: what was added here stays on a ticket of its own.
        bool newTicket = false;
    } cases[] = {
        {"guardada de nuevo sin cambios", withTwoUnsaved, {saved}, withTwoUnsaved, std::nullopt, 0},
        {"otra línea agregada en otro equipo",
         withTwoUnsaved,
         {addedElsewhere},
         addedElsewhere.addItem(line("u1")).addItem(line("u2")),
         changed,
         1},
        {"mesas unidas en otro equipo",
         saved,
         {account({line("l1")}, {"t-1", "t-2"})},
         account({line("l1")}, {"t-1", "t-2"}),
         changed,
         1},
        {"cerrada en otro equipo",
         withTwoUnsaved,
         {},
         dineIn(QStringLiteral("nuevo"), {QStringLiteral("t-1")}, {line("u1"), line("u2")}),
         QStringLiteral("La cuenta A-3 se cobró o se anuló en otro equipo"),
         1,
         true},
        {"cerrada en otro equipo sin nada agregado aquí",
         saved,
         {},
         std::nullopt,
         QStringLiteral("La cuenta A-3 se cobró o se anuló en otro equipo"),
         1},
        {"nunca guardada", neverSaved, {addedElsewhere}, neverSaved, std::nullopt, 0},
    };
    for (const auto& each : cases) {
        PosData model{std::make_unique<DemoBackend>(), std::make_shared<FixedClock>(limaAt(13))};
        // The saved version must be among the open tickets before the pull; that is where the pull
        // looks up what the editor's ticket was based on.
        model.restoreOperations(std::nullopt, std::nullopt, {saved}, {});
        model.tickets().editor().setTicket(each.underEdit);
        // Set after the ticket, so that each case starts with a reason in place and the check
        // below can tell whether the pull cleared it.
        model.tickets().editor().setReadOnlyReason(
            QStringLiteral("Rosa está editando esta mesa. Espera a que la suelte."));
        int notifications = 0;
        // Connected after the set-up, so restoring and opening the ticket above aren't counted.
        QObject::connect(&model, &PosData::changed, [&notifications] { ++notifications; });
        const OneTimeEvents heard(model);

        model.applyRemoteOperations(std::nullopt, {}, std::nullopt, each.pulled, {});
        // The open tickets become exactly the pulled ones, whatever happens to the editor: the
        // unsaved lines must not leak into the saved list.
        EXPECT_EQ(model.tickets().openTickets(), each.pulled) << each.name;
        const std::optional<Ticket>& after = model.tickets().editor().ticket();
        if (each.newTicket) {
            ASSERT_TRUE(after) << each.name;
            // The new ticket must not reuse the closed account's id. The id in the expected ticket
            // is not compared, only the lines and tables are.
            EXPECT_NE(after->id(), saved.id()) << each.name;
            EXPECT_EQ(after->items(), each.after->items()) << each.name;
            EXPECT_EQ(after->tableIds(), each.after->tableIds()) << each.name;
        } else {
            // Whole tickets are compared here, so the order of lines counts: with l2 added
            // elsewhere the result is l1, l2, u1, u2, the pulled lines first and the unsaved ones
            // after them.
            EXPECT_EQ(after, each.after) << each.name;
        }
        // A list of as many copies of the notice as there are revisions: 0 gives an empty list, so
        // an unchanged ticket must raise no event at all.
        EXPECT_EQ(heard.ticketReplacements, QList<std::optional<QString>>(each.revisions, each.notice))
            << each.name;
        // The reason outlives a pull that keeps the same account, changed or not. Once the account
        // is closed it must go, whether the editor is left empty or with a new ticket, or that new
        // ticket would stay locked for an account that no longer exists.
        EXPECT_EQ(model.tickets().editor().readOnlyReason().has_value(),
                  each.after.has_value() && !each.newTicket)
            << each.name;
        // One notification comes from swapping the working set, and one more from replacing the
        // editor's ticket: a changed account gives 2, an unchanged one gives 1.
        EXPECT_EQ(notifications, 1 + each.revisions) << each.name;
        // Holds for the two closed cases. A screen may still have the old copy, and saving it must
        // not open the account again.
        if (!model.tickets().openTicket(saved.id()) && each.underEdit.id() == saved.id()) {
            // No sale of it came with the pull: it was voided there.
            const auto refused =
                awaitError<PosActionException>(model.tickets().saveToTable(each.underEdit, delia()));
            ASSERT_TRUE(refused) << each.name;
            EXPECT_EQ(refused->message(), QStringLiteral("La cuenta A-3 ya se anuló")) << each.name;
        }
    }
}

// Another device may charge the account while one more of a sent dish is asked here, and sell that
// very raise: every copy that raises a sent dish carries it on the same line. What is left here is
// only what the sale did not take, or the dish is cooked and billed twice.
TEST(RemoteOperationsTest, WhatIsLeftAfterAChargeElsewhereIsOnlyWhatTheSaleDidNotTake) {
    // The dish is already in the kitchen when the charge happens elsewhere; only what is added
    // after this point can be left over.
    const Ticket saved = account({line("l1")});
    // Asking for 2 of the sent l1 gives a separate line for what goes beyond the sent one. Both
    // devices use this same line, so its id tells whether the sale took it.
    const TicketItem raise = *editBeyondSent(saved.items()[0], lineOf(QStringLiteral("p-aji"), "l1", 2));
    const Ticket underEdit = saved.addItem(raise).addItem(line("u1"));
    // In both cases u1 is unknown to the other device and must stay. The raise stays only when the
    // charged ticket lacked it, so the lines left are u1 in the first case and the raise followed
    // by u1 in the second.
    const struct {
        const char* name;
        Ticket charged;
        QStringList left;
    } cases[] = {
        {"cobrada con el mismo plato de más", saved.addItem(raise), {QStringLiteral("u1")}},
        {"cobrada sin él", saved, {raise.id(), QStringLiteral("u1")}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Plays the other device: it has its own back end and cash session, and shares nothing
        // with the model under test but the tickets handed over.
        BackedModel<ScriptedBackend> elsewhere{std::make_shared<FixedClock>(limaAt(13))};
        awaitTask(elsewhere.model.cash().openCash(Money(0), marta()));
        const ClosedSale sale =
            awaitTask(elsewhere.model.charge({.ticket = each.charged,
                                              .payments = {cashOf(each.charged.total().cents())},
                                              .kind = SaleDocumentKind::saleNote,
                                              .worker = marta()}));
        PosData model{std::make_unique<DemoBackend>(), std::make_shared<FixedClock>(limaAt(13))};
        awaitTask(model.cash().openCash(Money(0), marta()));
        // The session just opened is passed back in, because restoring replaces the cash session
        // too and an empty one would drop it.
        model.restoreOperations(model.cash().openCashSession(), std::nullopt, {saved}, {});
        model.tickets().editor().setTicket(underEdit);

        // The account is gone from the open tickets and its sale arrives in the same pull. The
        // sale is what allows the lines it took to be told from those it did not.
        model.applyRemoteOperations(model.cash().openCashSession(), {}, std::nullopt, {}, {sale});
        const std::optional<Ticket>& after = model.tickets().editor().ticket();
        ASSERT_TRUE(after);
        EXPECT_NE(after->id(), saved.id());
        QStringList left;
        for (const TicketItem& item : after->items()) {
            // The leftover must still be waiting to be sent. A line already marked as sent would
            // mean a dish the kitchen has cooked was carried onto the new ticket.
            EXPECT_EQ(item.status(), ItemStatus::pending);
            left.append(item.id());
        }
        // Compared as a list, so the leftovers must also keep the order in which they were added.
        EXPECT_EQ(left, each.left);
    }
}

// A snapshot changes the cash, the tickets and the kitchen at once: the views of each topic hear it,
// the model's listeners once, and nobody hears that the back end's answers changed.
TEST(RemoteOperationsTest, ASnapshotTellsEachTopicAndTheWholeModelOnce) {
    // Both ways in are held to the same counts. The pull here has no ticket under edit, so it
    // returns after the restore and adds no second notification.
    const struct {
        const char* name;
        std::function<void(PosData&)> take;
    } steps[] = {
        {"restaurada al abrir",
         [](PosData& model) {
             model.restoreOperations(std::nullopt, std::nullopt, {account({line("l1")})}, {});
         }},
        {"traída de otros equipos",
         [](PosData& model) {
             model.applyRemoteOperations(std::nullopt, {}, std::nullopt, {account({line("l1")})}, {});
         }},
    };
    for (const auto& step : steps) {
        PosData model{std::make_unique<DemoBackend>(), std::make_shared<FixedClock>(limaAt(13))};
        const WorkingSetListeners listeners(model);

        step.take(model);
        // The whole map is compared, so a topic heard twice fails, and so does an unexpected one.
        const QMap<QString, int> once{{QStringLiteral("caja"), 1},
                                      {QStringLiteral("cuentas"), 1},
                                      {QStringLiteral("cocina"), 1},
                                      {QStringLiteral("modelo"), 1}};
        EXPECT_EQ(listeners.heard, once) << step.name;
    }
}

TEST(RemoteOperationsTest, ThePulledReceiptNumberWinsOnlyWhenFurtherOnInTheSameSeries) {
    const ReceiptNumber p5(QStringLiteral("P01"), 5);
    // A pull may bring a number that is behind this device's own, and going back would issue the
    // same receipt twice. Numbers are only comparable within a series: B01 9 doesn't replace P01
    // 5, though 9 is larger.
    const struct {
        const char* name;
        std::optional<ReceiptNumber> here;
        std::optional<ReceiptNumber> pulled;
        std::optional<ReceiptNumber> kept;
    } cases[] = {
        {"menor de la misma serie", p5, ReceiptNumber(QStringLiteral("P01"), 3), p5},
        {"mayor de la misma serie", p5, ReceiptNumber(QStringLiteral("P01"), 7),
         ReceiptNumber(QStringLiteral("P01"), 7)},
        {"otra serie", p5, ReceiptNumber(QStringLiteral("B01"), 9), p5},
        {"ninguno traído", p5, std::nullopt, p5},
        {"ninguno aquí", std::nullopt, ReceiptNumber(QStringLiteral("B01"), 9),
         ReceiptNumber(QStringLiteral("B01"), 9)},
    };
    for (const auto& each : cases) {
        PosData model{std::make_unique<DemoBackend>(), std::make_shared<FixedClock>(limaAt(13))};
        // Restoring sets the number as given, with no comparison; only the pull that follows
        // chooses between the two.
        model.restoreOperations(std::nullopt, each.here, {}, {});
        model.applyRemoteOperations(std::nullopt, {}, each.pulled, {}, {});
        EXPECT_EQ(model.cash().lastReceipt(), each.kept) << each.name;
    }
}

// Orders changed on the kitchen display or other devices: progress never moves back, and the home
// shell hears once that an order sent from here is ready.
TEST(RemoteOperationsTest, KitchenOrdersMergeAndAnnounceWhatBecameReadyHere) {
    // A notice needs a known order that was sent from this device, becomes ready with the pull,
    // and has lines that aren't voided. The cases other than the second each miss one of these and
    // expect 0.
    const struct {
        const char* name;
        QList<KitchenOrder> known;
        KitchenOrder incoming;
        KitchenStatus status;
        int notices;
    } cases[] = {
        {"lista aquí, pendiente afuera",
         {ajiKitchenOrder("k", "equipo-demo", KitchenStatus::ready)},
         ajiKitchenOrder("k", "equipo-demo", KitchenStatus::pending),
         KitchenStatus::ready,
         0},
        {"enviada desde aquí, ahora lista",
         {ajiKitchenOrder("k", "equipo-demo", KitchenStatus::preparing)},
         ajiKitchenOrder("k", "equipo-demo", KitchenStatus::ready),
         KitchenStatus::ready,
         1},
        {"enviada desde otro equipo",
         {ajiKitchenOrder("k", "caja-2", KitchenStatus::pending)},
         ajiKitchenOrder("k", "caja-2", KitchenStatus::ready),
         KitchenStatus::ready,
         0},
        {"desconocida y ya lista",
         {},
         ajiKitchenOrder("k", "equipo-demo", KitchenStatus::ready),
         KitchenStatus::ready,
         0},
        {"solo líneas anuladas",
         {ajiKitchenOrder("k", "equipo-demo", KitchenStatus::pending, true)},
         ajiKitchenOrder("k", "equipo-demo", KitchenStatus::ready, true),
         KitchenStatus::ready,
         0},
    };
    for (const auto& each : cases) {
        PosData model{std::make_unique<DemoBackend>(), std::make_shared<FixedClock>(limaAt(13))};
        const OneTimeEvents heard(model);
        // Sets the starting status. The recorder is already listening, so an announcement made by
        // this step would be counted as well.
        model.kitchen().rememberKitchen(each.known);
        model.applyRemoteOperations(std::nullopt, {each.incoming}, std::nullopt, {}, {});
        // The same order arrives a second time, as repeated pulls would bring it. It is already
        // ready by then, so the count must stay at 1 and not reach 2.
        model.kitchen().applyKitchenOrders({each.incoming});
        EXPECT_EQ(model.kitchen().kitchenOrders().constFind(QStringLiteral("k"))->status(), each.status)
            << each.name;
        EXPECT_EQ(heard.kitchenNotices.size(), each.notices) << each.name;
        if (each.notices > 0) {
            EXPECT_EQ(heard.kitchenNotices.last(), QStringLiteral("Pedido A-3 · Mesa 1: listo en cocina"));
        }
    }
}

TEST(RemoteOperationsTest, RestoringMergesKitchenOrdersAndReplacesTheRest) {
    PosData model{std::make_unique<DemoBackend>(), std::make_shared<FixedClock>(limaAt(13))};
    model.restoreOperations(std::nullopt, std::nullopt, {account({line("l1")})}, {},
                            {ajiKitchenOrder("k", "equipo-demo", KitchenStatus::ready)});
    // The second restore brings no ticket and an older status for the same order. The ticket list
    // is replaced and ends empty, while the order is merged by id and stays ready.
    model.restoreOperations(std::nullopt, std::nullopt, {}, {},
                            {ajiKitchenOrder("k", "equipo-demo", KitchenStatus::pending)});
    EXPECT_TRUE(model.tickets().openTickets().isEmpty());
    EXPECT_EQ(model.kitchen().kitchenOrders().constFind(QStringLiteral("k"))->status(), KitchenStatus::ready);
}

TEST(RemoteOperationsTest, SameItemsComparesIdsAndStatusesInOrder) {
    const Ticket a = account({line("l1"), line("l2")});
    EXPECT_TRUE(PosData::_sameItems(a, account({line("l1"), line("l2")})));
    // The same lines in another order count as a change, since they are compared position by
    // position.
    EXPECT_FALSE(PosData::_sameItems(a, account({line("l2"), line("l1")})));
    EXPECT_FALSE(PosData::_sameItems(a, account({line("l1")})));
    EXPECT_FALSE(PosData::_sameItems(a, a.voidItem(QStringLiteral("l1"), limaAt(13), "w-nora", "Error")));
}

} // namespace
} // namespace tepali
