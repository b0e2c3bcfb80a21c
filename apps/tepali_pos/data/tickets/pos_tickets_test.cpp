/*
 * Checks what the model answers after tickets are saved, moved, voided and charged, and what it
 * passes on to its backend. The tests build a BackedModel over a test backend and a fixed clock,
 * run each action to its end with awaitTask or awaitError, and then read the tickets, the kitchen,
 * the cash and what the backend recorded. Cash is opened before anything is charged. Rounds of a
 * loop build their own model, so no round sees the tickets of another.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/floor_backend.h"
#include "apps/tepali_pos/data/testing/one_time_events.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/testing/scripted_backend.h"
#include "apps/tepali_pos/data/tickets/pos_ticket_locks.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using namespace test;

// The tickets are never saved here: the label is worked out from the ticket passed in and the
// floor the backend gives.
TEST(TicketPlacesTest, LabelsNameTheTablesAndTheirArea) {
    BackedModel<FloorBackend> day{std::make_shared<FixedClock>(limaAt(12))};
    PosData& model = day.model;
    const TicketItem line = lineOf(QStringLiteral("p-aji"), "l1");
    // Tables are named in the ticket's own order, s-2 before s-1, and the area follows when they
    // share one. Salón 1 with Patio 1 spans two areas, so none is named. A table the floor does
    // not know, x-9, falls back to Mesa, and a dine-in ticket with no table reads Comer aquí. The
    // spaces around and inside a customer's name are tidied by the time it is shown, and the DL-12
    // order gets a label of its own.
    const struct {
        Ticket ticket;
        const char* label;
    } cases[] = {
        {dineIn("a", {"s-2", "s-1"}, {line}), "Salón 2 + Salón 1 — Salón"},
        {dineIn("b", {"s-1", "p-1"}, {line}), "Salón 1 + Patio 1"},
        {dineIn("c", {"s-1", "b-1"}, {line}), "Salón 1 + Barra"},
        {dineIn("d", {"x-9"}, {line}), "Mesa"},
        {dineIn("e", {}, {line}), "Comer aquí"},
        {takeAway("f", {line}), "Para llevar"},
        {takeAway("g", {line}).withCustomerName(QStringLiteral("  Ana  Ruiz ")), "Para llevar · Ana Ruiz"},
        {Ticket(Ticket::Fields{.id = "h", .mode = ServiceMode::takeAway, .orderNumber = "DL-12"}),
         "Pedido por enlace"},
    };
    for (const auto& each : cases) {
        // The labels hold accents and dashes, so they are decoded as UTF-8 before they are
        // compared.
        EXPECT_EQ(model.tickets().kitchenLabel(each.ticket), QString::fromUtf8(each.label))
            << qPrintable(each.ticket.id());
    }
    EXPECT_TRUE(model.tickets().takesCustomerName(takeAway("f", {line})));
    // Index 7 is the DL-12 order, the last of the cases; a case added before it shifts the index.
    // It is take-away like f, yet takes no customer name.
    EXPECT_FALSE(model.tickets().takesCustomerName(cases[7].ticket));
    EXPECT_FALSE(model.tickets().takesCustomerName(dineIn("e", {}, {line})));
}

/// What the open tickets answer for each of `tableIds` and `ticketIds`, one line each: through the
/// model's lookups, or with `walk`, by walking the open tickets in their order.
QStringList placesOf(const PosTickets& tickets, const QStringList& tableIds, const QStringList& ticketIds,
                     bool walk) {
    // Writes a whole ticket as text: account a on s-1 with its line l1 sent reads a[s-1|l1 sent].
    // The tables and line states are in it so that an outdated copy of the right ticket shows up
    // as a difference too.
    auto described = [](const Ticket& ticket) {
        QStringList lines;
        for (const TicketItem& item : ticket.items()) {
            lines.append(item.id() + QLatin1Char(' ') + codeOf(item.status()));
        }
        return ticket.id() + QLatin1Char('[') + ticket.tableIds().join(QLatin1Char('+')) + QLatin1Char('|') +
               lines.join(QLatin1Char(',')) + QLatin1Char(']');
    };
    QStringList places;
    // The ids first: right after a change they are answered before any table builds the lookups.
    for (const QString& ticketId : ticketIds) {
        bool saved = false;
        if (walk) {
            for (const Ticket& open : tickets.openTickets()) {
                // Keeps a match found earlier, since later tickets with other ids would otherwise
                // turn it back to false.
                saved = saved || open.id() == ticketId;
            }
        } else {
            saved = tickets.isSavedTicket(ticketId);
        }
        places.append(ticketId + (saved ? QStringLiteral(" saved") : QStringLiteral(" not saved")));
    }
    for (const QString& tableId : tableIds) {
        QStringList all;
        std::optional<Ticket> first;
        if (walk) {
            for (const Ticket& open : tickets.openTickets()) {
                if (open.tableIds().contains(tableId)) {
                    all.append(described(open));
                    // value_or keeps the ticket already found, so the first one in the order of
                    // the open tickets stays, however many share the table.
                    first = first.value_or(open);
                }
            }
        } else {
            for (const Ticket& open : tickets.openTicketsAt(tableId)) {
                all.append(described(open));
            }
            first = tickets.openTicketAt(tableId);
        }
        // The lookup for all tickets and the one for the first are written side by side, so the
        // two must agree with the walk and with each other. A free table ends in first none.
        places.append(tableId + QStringLiteral(": ") + all.join(QLatin1Char(' ')) +
                      QStringLiteral(" first ") + (first ? described(*first) : QStringLiteral("none")));
    }
    return places;
}

// The tables' tickets and the saved ids are looked up rather than walked: every way the open tickets
// change (a save, a move, a join, a line void, a ticket void, a charge, another device's working set
// that reopens a ticket and puts two on one table) must show in the next answer as a walk sees it.
TEST(TicketPlacesTest, TheTablesAnswerAsAWalkOfTheOpenTicketsAfterEveryChange) {
    BackedModel<FloorBackend> day{std::make_shared<FixedClock>(limaAt(12))};
    PosData& model = day.model;
    PosTickets& tickets = model.tickets();
    // The charge further down needs an open cash session; the saves and moves before it do not
    // depend on this line's place.
    awaitTask(model.cash().openCash(Money(0), marta()));
    // No ticket below sits at x-9 and none is called nadie, so the lookups are also asked for what
    // they must not find.
    const QStringList tables{"s-1", "s-2", "p-1", "b-1", "x-9", ""};
    const QStringList ids{"a", "b", "c", "d", "e", "nadie"};
    // Makes one change and compares the lookups with the walk. The lookups are asked first,
    // straight after the change, so that what they kept from the step before would show. The trace
    // names the step in a failure.
    const auto step = [&](const char* name, const auto& change) {
        SCOPED_TRACE(name);
        change();
        const QStringList looked = placesOf(tickets, tables, ids, false);
        EXPECT_EQ(looked, placesOf(tickets, tables, ids, true));
        // Asked twice: the answers kept for the next question match as well.
        EXPECT_EQ(placesOf(tickets, tables, ids, false), looked);
    };

    // Both tickets are reassigned from each answer, because the next step has to start from the
    // account as it was last stored. The steps build on each other and cannot be reordered freely.
    Ticket a = dineIn("a", {"s-1"}, {lineOf(QStringLiteral("p-aji"), "l1")});
    Ticket b = dineIn("b", {"s-2"},
                      {lineOf(QStringLiteral("p-aji"), "l2"), lineOf(QStringLiteral("p-chicha"), "l3")});
    step("nothing saved", [] {});
    step("a saved", [&] { a = awaitTask(tickets.saveToTable(a, delia())); });
    step("b saved", [&] { b = awaitTask(tickets.saveToTable(b, delia())); });
    // The account now has l1 sent and l4 pending, so this goes through the save of an account that
    // is already open.
    step("a saved again with a line more", [&] {
        a = awaitTask(tickets.saveToTable(a.addItem(lineOf(QStringLiteral("p-leche"), "l4")), delia()));
    });
    step("a moved", [&] { a = awaitTask(tickets.changeTables(a, {"p-1"}, delia())); });
    // Table s-1 is free only because a moved to p-1 in the step before; ensureTablesFree guards
    // the tables a move asks for.
    step("b joined a table", [&] { b = awaitTask(tickets.changeTables(b, {"s-2", "s-1"}, delia())); });
    step("a line of b voided", [&] {
        // The answer can be dereferenced because l2 still stands on the ticket. Voiding the last
        // line would give none.
        b = *awaitTask(tickets.voidItem(b, QStringLiteral("l3"), nora(), marta(), QStringLiteral("Demora")));
    });
    step("a voided",
         [&] { awaitTask(tickets.voidTicket(a, nora(), marta(), QStringLiteral("Cuenta duplicada"))); });
    step("b charged", [&] {
        // With l3 voided only l2 is left to pay, one p-aji at 2800.
        awaitTask(model.charge({.ticket = b,
                                .payments = {cashOf(2800)},
                                .kind = SaleDocumentKind::saleNote,
                                .worker = marta()}));
    });
    step("another device reopened a and put two tickets on a table", [&] {
        // Ticket c lists s-1 twice but must be found there once, as the walk finds it. Ticket a,
        // voided above, is open again and shares s-1 with c, and d sits at no table at all.
        model.applyRemoteOperations(model.cash().cashSession(), {}, std::nullopt,
                                    {dineIn("c", {"s-1", "s-1"}, {lineOf(QStringLiteral("p-aji"), "l5")}),
                                     dineIn("a", {"b-1", "s-1"}, {lineOf(QStringLiteral("p-aji"), "l1")}),
                                     dineIn("d", {}, {lineOf(QStringLiteral("p-leche"), "l6")})},
                                    model.cash().sales());
    });
    step("e saved on a free table", [&] {
        // Table s-2 is free again since b was charged, and this save has to be added to lookups
        // last filled from the other device's tickets.
        awaitTask(
            tickets.saveToTable(dineIn("e", {"s-2"}, {lineOf(QStringLiteral("p-aji"), "l7")}), delia()));
    });
    step("the working set restored empty", [&] {
        // The open tickets are replaced by none, so the lookups must let go of a, c, d and e
        // together.
        model.restoreOperations(model.cash().cashSession(), std::nullopt, {}, model.cash().sales(), {});
    });
}

/// The demonstration acting as a linked device: it records what goes to the kitchen side and what
/// it would store.
class LinkedLikeBackend : public DemoBackend {
public:
    bool demo = false;
    QStringList papers;
    int kitchenChanges = 0;
    QList<OrderNumberCounter> counters;

    bool isDemo() const override { return demo; }
    void kitchenOrdersChanged() override { ++kitchenChanges; }
    void kitchenPrint(KitchenPrintKind kind, const KitchenOrder& order, const QStringList& itemIds) override {
        // The two id lists are written one after the other with nothing between them, so the
        // expected papers, such as comanda Mesa 1 l1, name each line once across both.
        papers.append(codeOf(kind) + QLatin1Char(' ') + order.label() + QLatin1Char(' ') +
                      idsOf(order.items()).join(QLatin1Char(',')) + itemIds.join(QLatin1Char(',')));
    }
    void saveOrderCounter(const OrderNumberCounter& counter) override { counters.append(counter); }
};

// A linked device prints each kitchen order once and keeps its order counter; the demonstration
// prints nothing and stores no counter, yet both tell the kitchen side about every change.
TEST(TicketPlacesTest, SavesAndChargesReachTheKitchenSide) {
    for (const bool demo : {false, true}) {
        const auto clock = std::make_shared<FixedClock>(limaAt(12));
        BackedModel<LinkedLikeBackend> linkedLike{clock};
        PosData& model = linkedLike.model;
        // Set before the first action, so the whole round runs as one kind of device.
        linkedLike.backend.demo = demo;
        awaitTask(model.cash().openCash(Money(0), marta()));
        const Ticket saved = awaitTask(model.tickets().saveToTable(
            dineIn("cuenta", {"t-1"}, {lineOf(QStringLiteral("p-aji"), "l1")}), delia()));
        // Moves the clock on by one minute, so that the move happens later than the save whose
        // kitchen order it relabels.
        clock->advance(60'000);
        awaitTask(model.tickets().changeTables(saved, {"t-2"}, delia()));
        // This ticket was never saved at a table: the charge itself sends it to the kitchen and
        // takes its order number.
        awaitTask(model.charge({.ticket = takeAway("llevar", {lineOf(QStringLiteral("p-leche"), "l2")}),
                                .payments = {cashOf(1800)},
                                .kind = SaleDocumentKind::saleNote,
                                .worker = marta()}));

        // One change each for the save, the move and the charge. The move counts although it
        // prints nothing, as the two papers below show.
        EXPECT_EQ(linkedLike.backend.kitchenChanges, 3) << "demo " << demo;
        if (demo) {
            EXPECT_TRUE(linkedLike.backend.papers.isEmpty());
            EXPECT_TRUE(linkedLike.backend.counters.isEmpty());
        } else {
            EXPECT_EQ(linkedLike.backend.papers,
                      (QStringList{"comanda Mesa 1 l1", "comanda Para llevar l2"}));
            // Asserted, not expected, because last() needs a counter to read. The save takes
            // number 1 and the charge number 2, while the move takes none.
            ASSERT_EQ(linkedLike.backend.counters.size(), 2);
            EXPECT_EQ(linkedLike.backend.counters.last(),
                      OrderNumberCounter(QStringLiteral("A"), QDate(2026, 12, 14), 2));
        }
    }
}

// The sale screen may go while its save, charge or void runs (a worker switch): the model itself
// must not keep the copy from before the action as the ticket under edit, or the next worker saves,
// charges or voids it again.
TEST(TicketUnderEditTest, ASaveChargeOrVoidLeavesOrReplacesTheTicketUnderEdit) {
    enum class Action { save, saveOnPickedTables, charge, voidLine, voidLastLine, voidTicket };
    const struct {
        const char* name;
        Action action;
        // When false, the editor holds another ticket, otra, which must come through the action
        // untouched.
        bool underEdit;
        /// The ticket under edit afterwards: none when it was left.
        std::optional<QStringList> lines;
    } cases[] = {
        {"a save", Action::save, true, std::nullopt},
        {"a save on the tables picked for it", Action::saveOnPickedTables, true, QStringList{"l1 sent"}},
        {"a charge", Action::charge, true, std::nullopt},
        {"a line void", Action::voidLine, true, QStringList{"l1 sent", "l2 voided"}},
        {"the void of the last line", Action::voidLastLine, true, std::nullopt},
        {"a ticket void", Action::voidTicket, true, std::nullopt},
        {"a save of a ticket not under edit", Action::save, false, QStringList{"l9 pending"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BackedModel<ScriptedBackend> day{std::make_shared<FixedClock>(limaAt(12))};
        PosData& model = day.model;
        awaitTask(model.cash().openCash(Money(0), marta()));
        Ticket ticket = dineIn("cuenta", {"t-1"}, {lineOf(QStringLiteral("p-aji"), "l1")});
        // The ticket under edit starts with no table, as on a screen where the tables are picked
        // only while saving. The editor must then end with the saved account, l1 sent, and not be
        // emptied.
        if (c.action == Action::saveOnPickedTables) {
            ticket = dineIn("cuenta", {}, {lineOf(QStringLiteral("p-aji"), "l1")});
        }
        // A second line is needed here so that the account stays open after l2 is voided.
        if (c.action == Action::voidLine) {
            ticket = ticket.addItem(lineOf(QStringLiteral("p-chicha"), "l2"));
        }
        // Only a saved account can be voided, so these cases save it first. The lock is taken by
        // the worker who will act, which gives the check at the end a lock to see returned.
        if (c.action == Action::voidLine || c.action == Action::voidLastLine ||
            c.action == Action::voidTicket) {
            ticket = awaitTask(model.tickets().saveToTable(ticket, delia()));
            ASSERT_TRUE(awaitTask(model.locks().takeTicket(ticket, marta())).granted);
        }
        // Its line l9 is pending and in no other ticket, so finding l9 pending afterwards shows
        // that the editor kept this very ticket.
        const Ticket other = dineIn("otra", {"t-2"}, {lineOf(QStringLiteral("p-leche"), "l9")});
        model.tickets().editor().setTicket(c.underEdit ? ticket : other);
        // Given a reason beforehand, so that the check for none below proves it was removed
        // together with the ticket.
        model.tickets().editor().setReadOnlyReason(QStringLiteral("Sin internet"));
        // Starts listening after the editor is set up, so that setting the ticket is not counted
        // as a replacement.
        const OneTimeEvents heard(model);

        switch (c.action) {
        case Action::save:
            awaitTask(model.tickets().saveToTable(ticket, delia()));
            break;
        case Action::saveOnPickedTables:
            // The screen saves a copy on the tables picked, the ticket under edit still without them.
            awaitTask(model.tickets().saveToTable(ticket.withTables({QStringLiteral("t-1")}), delia()));
            break;
        case Action::charge:
            awaitTask(model.charge({.ticket = ticket,
                                    .payments = {cashOf(2800)},
                                    .kind = SaleDocumentKind::saleNote,
                                    .worker = marta()}));
            break;
        case Action::voidLine:
            awaitTask(model.tickets().voidItem(ticket, QStringLiteral("l2"), nora(), marta(),
                                               QStringLiteral("Demora")));
            break;
        case Action::voidLastLine:
            // With l1 voided no line is left, so the model closes the whole account and the editor
            // is left as after a ticket void.
            awaitTask(model.tickets().voidItem(ticket, QStringLiteral("l1"), nora(), marta(),
                                               QStringLiteral("Demora")));
            break;
        case Action::voidTicket:
            awaitTask(
                model.tickets().voidTicket(ticket, nora(), marta(), QStringLiteral("Cuenta duplicada")));
            break;
        }

        const std::optional<Ticket>& current = model.tickets().editor().ticket();
        if (c.lines) {
            // Asserted because the loop below reads through the optional.
            ASSERT_TRUE(current.has_value());
            QStringList lines;
            for (const TicketItem& item : current->items()) {
                lines.append(item.id() + QLatin1Char(' ') + codeOf(item.status()));
            }
            EXPECT_EQ(lines, *c.lines);
        } else {
            EXPECT_FALSE(current.has_value());
            EXPECT_EQ(model.tickets().editor().readOnlyReason(), std::nullopt);
            EXPECT_EQ(model.locks().lockedTicketId(), std::nullopt) << "its lock was given back";
        }
        // Built as a count and a value: one empty entry when the ticket was under edit, an empty
        // list when it was not. A second announcement would fail as surely as a missing one.
        EXPECT_EQ(heard.ticketReplacements, QList<std::optional<QString>>(c.underEdit ? 1 : 0, std::nullopt))
            << "a shown sale screen follows the model's change";
    }
}

// A ticket may close without ever having been open on this device: charged before any save, here or
// on another device before a pull showed it. A copy of it still on a screen, or its kitchen order,
// must not cook, bill or seat it again: every action on it is refused as on any closed account,
// before anything is stored, printed or sent.
TEST(TicketClosedTest, ATicketChargedBeforeItWasEverOpenHereRefusesEveryActionOnACopy) {
    // The ways the sale can reach this model: charged by it, merged into it while it runs, or
    // restored into it as at a start.
    enum class Road { chargedHere, chargedElsewhere, chargedBeforeStart };
    using Action =
        std::function<std::optional<PosActionException>(PosData&, const Ticket&, const KitchenOrder&)>;
    const struct {
        const char* name;
        Action act;
    } actions[] = {
        {"seated at a free table and saved",
         [](PosData& model, const Ticket& copy, const KitchenOrder&) {
             // The take-away copy is made dine-in with a table, as a save asks for both. The
             // closed account is then the one ground left for refusing it.
             return awaitError<PosActionException>(model.tickets().saveToTable(
                 copy.withMode(ServiceMode::dineIn).withTables({QStringLiteral("t-2")}), delia()));
         }},
        {"charged",
         [](PosData& model, const Ticket& copy, const KitchenOrder&) {
             return awaitError<PosActionException>(model.charge({.ticket = copy,
                                                                 .payments = {cashOf(1800)},
                                                                 .kind = SaleDocumentKind::saleNote,
                                                                 .worker = marta()}));
         }},
        {"moved",
         [](PosData& model, const Ticket& copy, const KitchenOrder&) {
             // The account is not among the open tickets, so savedVersionOf asks refuseClosed
             // before it would throw its own text about saving first. The voids below go the same
             // way.
             return awaitError<PosActionException>(
                 model.tickets().changeTables(copy, {QStringLiteral("t-3")}, delia()));
         }},
        {"a line voided",
         [](PosData& model, const Ticket& copy, const KitchenOrder&) {
             return awaitError<PosActionException>(model.tickets().voidItem(
                 copy, QStringLiteral("l1"), nora(), marta(), QStringLiteral("Demora")));
         }},
        {"voided",
         [](PosData& model, const Ticket& copy, const KitchenOrder&) {
             return awaitError<PosActionException>(
                 model.tickets().voidTicket(copy, nora(), marta(), QStringLiteral("Cuenta duplicada")));
         }},
        {"its pre-bill printed",
         [](PosData& model, const Ticket& copy, const KitchenOrder&) {
             return awaitError<PosActionException>(model.printers().printPreBill(copy, delia()));
         }},
        {"its kitchen order reprinted",
         [](PosData& model, const Ticket&, const KitchenOrder& order) {
             // Works from the kitchen order alone: the order has to lead back to the closed
             // account without a ticket being passed.
             return awaitError<PosActionException>(model.printers().reprintKitchenOrder(order, delia()));
         }},
    };
    const Ticket away = takeAway(QStringLiteral("llevar"), {lineOf(QStringLiteral("p-leche"), "l1")});
    const std::pair<Road, const char*> roads[] = {
        {Road::chargedHere, "charged here"},
        {Road::chargedElsewhere, "charged on another device, pulled"},
        {Road::chargedBeforeStart, "charged before the start"},
    };
    for (const auto& [road, roadName] : roads) {
        // Three roads and seven actions make 21 rounds, each with a new model, so that one
        // action's effects cannot hide behind another's.
        for (const auto& action : actions) {
            SCOPED_TRACE(action.name);
            SCOPED_TRACE(roadName);
            // Acts as a linked device because the demonstration prints nothing, and a count of
            // papers would then prove nothing.
            BackedModel<ScriptedBackend> day{std::make_shared<FixedClock>(limaAt(12)),
                                             ScriptedBackend::Acting::linkedDevice};
            PosData& model = day.model;
            awaitTask(model.cash().openCash(Money(0), marta()));
            if (road == Road::chargedHere) {
                awaitTask(model.charge({.ticket = away,
                                        .payments = {cashOf(1800)},
                                        .kind = SaleDocumentKind::saleNote,
                                        .worker = marta()}));
            } else {
                // A second model with a counter of its own, so its sale is numbered A-1 as well
                // and the same refusal is expected on every road.
                BackedModel<ScriptedBackend> elsewhere{std::make_shared<FixedClock>(limaAt(12))};
                awaitTask(elsewhere.model.cash().openCash(Money(0), marta()));
                const ClosedSale sale = awaitTask(elsewhere.model.charge({.ticket = away,
                                                                          .payments = {cashOf(1800)},
                                                                          .kind = SaleDocumentKind::saleNote,
                                                                          .worker = marta()}));
                const QList<KitchenOrder> orders = elsewhere.model.kitchen().kitchenOrdersOf(away.id());
                if (road == Road::chargedElsewhere) {
                    // The other device sends its sale and kitchen orders but no open tickets: this
                    // model learns of the account only once it is closed.
                    model.applyRemoteOperations(model.cash().openCashSession(), orders, std::nullopt, {},
                                                {sale});
                } else {
                    model.restoreOperations(model.cash().openCashSession(), std::nullopt, {}, {sale}, orders);
                }
            }
            // Makes sure the road did bring the kitchen order before constFirst reads it.
            ASSERT_EQ(model.kitchen().kitchenOrdersOf(away.id()).size(), 1);
            const KitchenOrder order = model.kitchen().kitchenOrdersOf(away.id()).constFirst();
            // Counted after the road was taken, since a charge made here has already stored and
            // printed. Only what the action adds may show below.
            const qsizetype stored = day.backend.persisted.size();
            const qsizetype printed = day.backend.papers.size();

            const std::optional<PosActionException> refused = action.act(model, away, order);
            // An action that was not refused gives no exception and so an empty text, which fails
            // the comparison too.
            EXPECT_EQ(refused ? refused->message() : QString(), QStringLiteral("La cuenta A-1 ya se cobró"));
            // An empty task sent through the same queue: work the refused action might have left
            // waiting there gets its turn before the counts are compared.
            awaitTask(model._serialized([]() -> QCoro::Task<> { co_return; }));
            EXPECT_EQ(day.backend.persisted.size(), stored) << "nothing stored";
            EXPECT_EQ(day.backend.papers.size(), printed) << "nothing printed";
            EXPECT_TRUE(model.tickets().openTickets().isEmpty());
            EXPECT_EQ(model.kitchen().kitchenOrdersOf(away.id()).size(), 1) << "nothing sent to the kitchen";
            // Still the single sale the road brought, so the account was not billed twice.
            EXPECT_EQ(model.cash().sales().size(), 1);
        }
    }
}

} // namespace
} // namespace tepali
