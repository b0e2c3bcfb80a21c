/*
 * Checks how a floor-plan model turns tables, open tickets, kitchen orders, the clock and a filter
 * into rows, counts, areas and an empty-state text. The fixture keeps the model over a
 * demonstration backend with a settable clock, while a recorder logs the row signals the model
 * sends. A case changes an input, calls notifyChanged() where the plan or the clock moved, then
 * takes the log and reads the model. Since take() also empties the log, what a setup step causes
 * has to be taken before the step under test.
 */
#include "apps/tepali_pos/sale/tables/floor_tables_model.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/orders/testing/row_changes.h"
#include "tepali_data/testing/await_task.h"

namespace tepali::test {
namespace {

const QDateTime kFloorNow = limaAt(20, 0);

/// The demonstration, whose floor plan a case may redraw.
class RedrawnFloorBackend : public DemoBackend {
public:
    QList<PosTable> tables() const override { return redrawn.value_or(DemoBackend::tables()); }

    // Unset gives the demonstration's own plan; an empty list is a plan in its own right, one with
    // no tables. The cases call notifyChanged() after setting it, so that the model reads the plan
    // again.
    std::optional<QList<PosTable>> redrawn;
};

/// Ticket `id` of Delia on `tables` with one ají de gallina (S/ 28.00), opened at `openedAt`.
Ticket tableTicket(const QString& id, const QStringList& tables, const QDateTime& openedAt) {
    // Starts from the fields of a ready-made dine-in ticket, so only the opener and the opening
    // time need setting. The line id comes from the ticket id ("cuenta" gives "cuenta-1"), so
    // tickets with different ids do not share a line id.
    Ticket::Fields fields =
        dineIn(id, tables, {lineOf(QStringLiteral("p-aji"), id + QStringLiteral("-1"))}).fields();
    fields.openedBy = QStringLiteral("w-delia");
    fields.openedAt = openedAt;
    return Ticket(fields);
}

/// The demonstration's floor plan (Mesa 1 to 6, Terraza 1 and 2, one area) at 20:00, the ticket
/// under edit on Mesa 5.
class FloorTablesModelTest : public ::testing::Test {
protected:
    PosData& data() { return backed.model; }

    // Puts `tickets` in place of those open before: restore({}) frees the tables, and a ticket
    // that should stay open has to be passed again.
    void restore(const QList<Ticket>& tickets, const QList<KitchenOrder>& kitchen = {}) {
        data().restoreOperations(std::nullopt, std::nullopt, tickets, {}, kitchen);
    }

    // A filter leaves hidden rows in the model with `shown` false, so the keys are picked row by
    // row and row numbers stay the same under every filter.
    QStringList shownKeys() const {
        QStringList keys;
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.rowAt(row).shown) {
                keys.append(model.rowAt(row).key());
            }
        }
        return keys;
    }

    // The order of these members matters: the clock goes into the backend, the model reads its
    // data, and the recorder listens to the model. Destruction runs the other way, so none
    // outlives what it refers to.
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(kFloorNow);
    BackedModel<RedrawnFloorBackend> backed{clock};
    FloorTablesModel model{data(), {QStringLiteral("t-5")}};
    RowChanges changes{model};
};

// The cases run in order on one model, each from the state the last one left, so they cannot be
// reordered or run alone. Row numbers start at zero: row 1 is Mesa 2, row 2 is Mesa 3. `busy` and
// `amount` are the totals after the step.
TEST_F(FloorTablesModelTest, EachChangeTellsOnlyTheRowsWhoseTilesItChanges) {
    // Opened 300 seconds before 20:00, at 19:55, so the ticket is five minutes old when the cases
    // start.
    const Ticket cuenta =
        tableTicket(QStringLiteral("cuenta"), {QStringLiteral("t-2")}, kFloorNow.addSecs(-300));
    const struct {
        const char* change;
        std::function<void()> act;
        QStringList told;
        qsizetype busy;
        Money amount;
    } cases[] = {
        {"a ticket opens on Mesa 2",
         [&] { restore({cuenta}); },
         {QStringLiteral("changed 1")},
         1,
         Money(2800)},
        {"its order goes to the kitchen",
         [&] {
             data().kitchen().applyKitchenOrders({ajiKitchenOrder(
                 QStringLiteral("k"), QStringLiteral("equipo-demo"), KitchenStatus::preparing)});
         },
         {QStringLiteral("changed 1")},
         1,
         Money(2800)},
        {"the kitchen has it ready",
         [&] {
             data().kitchen().applyKitchenOrders(
                 {ajiKitchenOrder(QStringLiteral("k"), QStringLiteral("equipo-demo"), KitchenStatus::ready)});
         },
         {QStringLiteral("changed 1")},
         1,
         Money(2800)},
        {"the bill moves to Mesa 3",
         [&] { awaitTask(data().tickets().changeTables(cuenta, {QStringLiteral("t-3")}, delia())); },
         {QStringLiteral("changed 1"), QStringLiteral("changed 2")},
         1,
         Money(2800)},
        {"ten minutes later the configuration is read again",
         [&] {
             // The ticket's age goes from 300 to 900 seconds, from 5 to 15 minutes, so the one
             // busy tile, now in row 2, changes.
             clock->set(kFloorNow.addSecs(600));
             data().notifyChanged();
         },
         {QStringLiteral("changed 2")},
         1,
         Money(2800)},
        {"ten seconds later the age reads the same",
         [&] {
             // 910 seconds still read as 15 minutes, so no row may be told.
             clock->set(kFloorNow.addSecs(610));
             data().notifyChanged();
         },
         {},
         1,
         Money(2800)},
        {"a take-away ticket counts in the amount only",
         [&] {
             // The open ticket is read back from the data because `cuenta` still names Mesa 2,
             // from before the move. The take-away adds a second 2800 to the amount, 5600 in all,
             // without making a table busy.
             restore({data().tickets().openTickets().first(),
                      takeAway(QStringLiteral("llevar"),
                               {lineOf(QStringLiteral("p-aji"), QStringLiteral("l-1"))})});
         },
         {},
         1,
         Money(5600)},
        {"the floor plan gains a table",
         [&] {
             // The qualified call skips the override and gives the demonstration's plan whatever
             // `redrawn` holds. A ninth table changes the number of rows, which is told as a reset
             // and not as a changed row.
             QList<PosTable> plan = backed.backend.DemoBackend::tables();
             plan.append({QStringLiteral("t-9"), QStringLiteral("Barra"), std::nullopt});
             backed.backend.redrawn = plan;
             data().notifyChanged();
         },
         {QStringLiteral("reset")},
         1,
         Money(5600)},
    };
    for (const auto& c : cases) {
        c.act();
        EXPECT_EQ(changes.take(), c.told) << c.change;
        EXPECT_EQ(model.busyCount(), c.busy) << c.change;
        // With one busy table this is 8 - 1 = 7, and 9 - 1 = 8 once the plan has gained a table.
        EXPECT_EQ(model.freeCount(), model.rowCount() - c.busy) << c.change;
        EXPECT_EQ(model.openAmount(), c.amount) << c.change;
    }
}

TEST_F(FloorTablesModelTest, ARowHoldsWhatItsTileShows) {
    restore({tableTicket(QStringLiteral("cuenta"), {QStringLiteral("t-2")}, kFloorNow.addSecs(-300))},
            {ajiKitchenOrder(QStringLiteral("k"), QStringLiteral("equipo-demo"), KitchenStatus::ready)});
    EXPECT_EQ(rowKeys(model), (QStringList{"mesa-t-1", "mesa-t-2", "mesa-t-3", "mesa-t-4", "mesa-t-5",
                                           "mesa-t-6", "mesa-t-7", "mesa-t-8"}));
    const FloorTableRow& busy = model.rowAt(1);
    EXPECT_EQ(busy.table.name, QStringLiteral("Mesa 2"));
    EXPECT_EQ(busy.area, QStringLiteral("Mesas"));
    // Ends the case here when the row has no facts, since the lines below dereference them.
    ASSERT_TRUE(busy.facts.has_value());
    EXPECT_EQ(busy.facts->status, QStringLiteral("Listo"));
    EXPECT_EQ(busy.facts->openTime, QStringLiteral("5 min"));
    EXPECT_EQ(busy.facts->who, QStringLiteral("Delia"));
    EXPECT_FALSE(busy.here);
    // Busy and here are independent: no ticket is open on Mesa 5, yet the model was built with
    // "t-5" as the table under edit.
    EXPECT_FALSE(model.rowAt(4).busy());
    EXPECT_TRUE(model.rowAt(4).here) << "the ticket under edit sits on Mesa 5";
}

// The rows told are those whose visibility flips between one filter and the next, so the order of
// the cases matters. From all to busy the seven free rows hide; from busy to free row 1 hides and
// the seven return, eight in all; the same filter again tells nothing; from free to all only row 1
// comes back.
TEST_F(FloorTablesModelTest, TheFilterTellsTheRowsThatAppearOrHide) {
    restore({tableTicket(QStringLiteral("cuenta"), {QStringLiteral("t-2")}, kFloorNow)});
    // Drops the change told when the ticket opened, which is not the filter's doing.
    changes.take();
    const QStringList everyRow{"changed 0", "changed 1", "changed 2", "changed 3",
                               "changed 4", "changed 5", "changed 6", "changed 7"};
    const struct {
        FloorTablesModel::Filter filter;
        QStringList told;
        QStringList shown;
    } cases[] = {
        {FloorTablesModel::Filter::busy,
         {"changed 0", "changed 2", "changed 3", "changed 4", "changed 5", "changed 6", "changed 7"},
         {"mesa-t-2"}},
        {FloorTablesModel::Filter::free,
         everyRow,
         {"mesa-t-1", "mesa-t-3", "mesa-t-4", "mesa-t-5", "mesa-t-6", "mesa-t-7", "mesa-t-8"}},
        {FloorTablesModel::Filter::free,
         {},
         {"mesa-t-1", "mesa-t-3", "mesa-t-4", "mesa-t-5", "mesa-t-6", "mesa-t-7", "mesa-t-8"}},
        {FloorTablesModel::Filter::all, {"changed 1"}, rowKeys(model)},
    };
    for (const auto& c : cases) {
        model.setFilter(c.filter);
        EXPECT_EQ(changes.take(), c.told) << static_cast<int>(c.filter);
        EXPECT_EQ(shownKeys(), c.shown) << static_cast<int>(c.filter);
    }

    // A table freed while only the busy show hides its row.
    model.setFilter(FloorTablesModel::Filter::busy);
    // Drops what setFilter() told, so the next take() holds only the effect of freeing the table.
    changes.take();
    restore({});
    EXPECT_EQ(changes.take(), QStringList{"changed 1"});
    EXPECT_EQ(shownKeys(), QStringList());
}

// `busy` and `total` ignore the filter and `shown` follows it: with Mesa 2 taken, Salón shows 6,
// then 1, then 5 of its 6 tables. An area with nothing to show, as Terraza under the busy filter,
// stays in the list with `shown` at 0.
TEST_F(FloorTablesModelTest, AreasCountTheWholeAreaWhateverTheFilter) {
    QList<PosTable> plan = backed.backend.DemoBackend::tables();
    for (PosTable& table : plan) {
        table.areaName = table.name.startsWith(QStringLiteral("Terraza")) ? QStringLiteral("Terraza")
                                                                          : QStringLiteral("Salón");
    }
    backed.backend.redrawn = plan;
    data().notifyChanged();
    restore({tableTicket(QStringLiteral("cuenta"), {QStringLiteral("t-2")}, kFloorNow)});
    const struct {
        FloorTablesModel::Filter filter;
        QList<FloorArea> areas;
    } cases[] = {
        {FloorTablesModel::Filter::all,
         {{.name = "Salón", .busy = 1, .total = 6, .shown = 6},
          {.name = "Terraza", .busy = 0, .total = 2, .shown = 2}}},
        {FloorTablesModel::Filter::busy,
         {{.name = "Salón", .busy = 1, .total = 6, .shown = 1},
          {.name = "Terraza", .busy = 0, .total = 2, .shown = 0}}},
        {FloorTablesModel::Filter::free,
         {{.name = "Salón", .busy = 1, .total = 6, .shown = 5},
          {.name = "Terraza", .busy = 0, .total = 2, .shown = 2}}},
    };
    for (const auto& c : cases) {
        model.setFilter(c.filter);
        EXPECT_EQ(model.areas(), c.areas) << static_cast<int>(c.filter);
    }
}

TEST_F(FloorTablesModelTest, TheEmptyTextSaysWhyNoTableShows) {
    QList<Ticket> everyTable;
    // Read before the loop below redraws the plan, so these are the demonstration's eight tables,
    // each with a ticket of its own.
    for (const PosTable& table : data().tables()) {
        everyTable.append(tableTicket(table.id, {table.id}, kFloorNow));
    }
    const struct {
        const char* floor;
        std::optional<QList<PosTable>> plan;
        QList<Ticket> tickets;
        FloorTablesModel::Filter filter;
        std::optional<QString> text;
    } cases[] = {
        {"no tables",
         QList<PosTable>{},
         {},
         FloorTablesModel::Filter::all,
         QStringLiteral("Este negocio aún no tiene mesas configuradas.")},
        {"no tables, only the free",
         QList<PosTable>{},
         {},
         FloorTablesModel::Filter::free,
         QStringLiteral("Este negocio aún no tiene mesas configuradas.")},
        {"every table free", std::nullopt, {}, FloorTablesModel::Filter::all, std::nullopt},
        {"every table free, only the busy",
         std::nullopt,
         {},
         FloorTablesModel::Filter::busy,
         QStringLiteral("No hay mesas ocupadas")},
        {"every table busy, only the free", std::nullopt, everyTable, FloorTablesModel::Filter::free,
         QStringLiteral("No hay mesas libres")},
        {"every table busy, only the busy", std::nullopt, everyTable, FloorTablesModel::Filter::busy,
         std::nullopt},
    };
    for (const auto& c : cases) {
        // Each case sets plan, tickets and filter afresh, since all three last from one case to
        // the next. An unset plan brings the demonstration's tables back after the cases without
        // any.
        backed.backend.redrawn = c.plan;
        data().notifyChanged();
        restore(c.tickets);
        model.setFilter(c.filter);
        EXPECT_EQ(model.emptyText(), c.text) << c.floor;
    }
}

} // namespace
} // namespace tepali::test
