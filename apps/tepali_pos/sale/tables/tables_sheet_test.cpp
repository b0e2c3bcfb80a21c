/*
 * Runs the tables sheet in a window and reads it as a worker would, by object name, accessible
 * name and position. A test puts tickets and kitchen orders in the model with `restore`, shows the
 * sheet with `open`, then changes the model, the clock or the filter and lets the events settle
 * before it looks again. The choice arrives in `answer` once the sheet closes. Both fixtures share
 * one standing clock, and `FloorPlanTest` swaps in a model with its own tables by overriding
 * `model()`.
 */
#include "apps/tepali_pos/sale/tables/tables_sheet.h"

#include <chrono>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/testing/child_widget.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/sale/testing/window_content.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/testing/screenshots.h"
#include "testing/event_waits.h"

namespace tepali {
namespace {

using namespace std::chrono_literals;
using test::awaitTask;
using test::childOf;
using test::WidgetDriver;

// The ages in the tests are offsets from this moment: a ticket opened at `kNow.addSecs(-300)`
// reads "5 min" while the clock stands here.
const QDateTime kNow = test::limaAt(20, 0);

/// A saved ticket on `tables` with one line, opened at `openedAt` by Delia on this device.
Ticket openTicket(const QString& id, const QStringList& tables, std::optional<QDateTime> openedAt,
                  const QString& productId = QStringLiteral("p-aji")) {
    // The line's id is the ticket's id plus "-1", the same rule `sentOrder` uses for its kitchen
    // item, so an order and its ticket name the same line.
    Ticket::Fields fields{.id = id,
                          .mode = ServiceMode::dineIn,
                          .items = {test::lineOf(productId, id + QStringLiteral("-1"))},
                          .tableIds = tables};
    fields.openedBy = QStringLiteral("w-delia");
    // With no opening time the tile tells no age, as tables 4 and 5 show in the test of the busy
    // tiles.
    fields.openedAt = std::move(openedAt);
    return Ticket(fields);
}

/// The kitchen order of the ticket's one line of lomo saltado, sent at 20:00.
KitchenOrder sentOrder(const QString& ticketId, KitchenStatus status) {
    // The order goes out at `kNow` even when its ticket is older. A tile that still reads "10 min"
    // therefore takes its age from the ticket's opening and not from the order.
    return KitchenOrder(KitchenOrder::Fields{
        .id = QStringLiteral("k-") + ticketId,
        .ticketId = ticketId,
        .status = status,
        .items = {KitchenItem(KitchenItem::Fields{
            .id = ticketId + QStringLiteral("-1"), .name = QStringLiteral("Lomo saltado"), .quantity = 1})},
        .sentAt = kNow});
}

/// The demonstration with a floor plan of its own.
class FloorPlanBackend : public DemoBackend {
public:
    QList<PosTable> tables() const override { return plan; }

    // Empty until a test fills it, which stands for a business without tables.
    QList<PosTable> plan;
};

/// The tables sheet over the demonstration on a clock that stands still at 20:00.
class TablesSheetTest : public PosThemedTest {
protected:
    void open(QSize size = {1024, 768}, QStringList here = {}) {
        window.resize(size);
        window.show();
        QApplication::setActiveWindow(&window);
        // The task is dropped on purpose: a QCoro task starts at once and goes on without its
        // handle. `open` thus returns with the sheet still up and `answer` still empty.
        run(model(), std::move(here));
        WidgetDriver::settle();
        sheet = &test::childOf<TablesSheet>(window);
    }

    // Suspends until the sheet closes, and only then writes `answer`. `shown` is a reference held
    // across that wait, so it has to be a model the fixture keeps.
    QCoro::Task<> run(PosData& shown, QStringList here) {
        auto opened = openTablesSheet(&window, shown, std::move(here));
        answer = co_await std::move(opened);
    }

    // `open` and `restore` reach the model through here, so a derived fixture changes both with
    // one override. Tests that use `data` directly work on this fixture's own model.
    virtual PosData& model() { return data; }

    QString spoken(const QString& key) const { return driver.find(key).accessibleName(); }

    // A hidden label counts as no text, whatever text it still holds.
    QString emptyText() const {
        return driver.isShown(QStringLiteral("sin-mesas"))
                   ? driver.find<QLabel>(QStringLiteral("sin-mesas")).text()
                   : QString();
    }

    // Stands for the whole state and not an addition: `restore({})` leaves no tickets and no
    // kitchen orders, which frees the tables. The settling lets a sheet that is already open catch
    // up.
    void restore(const QList<Ticket>& tickets, const QList<KitchenOrder>& kitchen = {}) {
        model().restoreOperations(std::nullopt, std::nullopt, tickets, {}, kitchen);
        WidgetDriver::settle();
    }

    // Declared before `data`, which takes it when it is built. Both hold the same object, so
    // `clock->set` moves the time the model reads.
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(kNow);
    PosData data{std::make_unique<DemoBackend>(), clock};
    QWidget window;
    test::WidgetDriver driver{&window};
    TablesSheet* sheet = nullptr;
    // Two levels for three outcomes: the outer one is empty while the sheet is open, the inner one
    // is empty when it closed without a tap, and otherwise it holds the table's id.
    std::optional<std::optional<QString>> answer;
};

// One sheet stays open through all the cases while the clock moves under it, so an age kept from
// the first drawing would fail from the second case on.
TEST_F(TablesSheetTest, AnAgeReadsTheClockAtEachRedraw) {
    restore({openTicket(QStringLiteral("a"), {QStringLiteral("t-1")}, kNow)});
    open();
    // The cases sit on both sides of each change of wording. Minutes start at 60 s, hours with
    // two-digit minutes at 60 min, the amber warning at 12 h and days at 24 h. The warning drops
    // what is left over: 23 h 59 min reads "23 h". The last case opens the ticket five minutes
    // ahead of the clock, which reads as just opened and not as a negative age.
    const struct {
        std::chrono::seconds age;
        const char* text;
        bool amber;
    } cases[] = {
        {59s, "recién", false},
        {60s, "1 min", false},
        {59min, "59 min", false},
        {60min, "1 h 00", false},
        {11h + 59min, "11 h 59", false},
        {12h, "Abierta hace 12 h", true},
        {23h + 59min, "Abierta hace 23 h", true},
        {24h, "Abierta hace 1 día", true},
        {48h, "Abierta hace 2 días", true},
        {-5min, "recién", false},
    };
    for (const auto& c : cases) {
        clock->set(kNow.addSecs(c.age.count()));
        data.notifyChanged();
        WidgetDriver::settle();
        const QWidget& time = driver.find(QStringLiteral("tiempo-mesa"));
        EXPECT_EQ(time.accessibleName(), QString::fromUtf8(c.text));
        const QColor shown = childOf<ElidedLabel>(time).palette().color(QPalette::WindowText);
        // A QColor made from a number ignores the alpha bits and is opaque, so six hex digits are
        // enough for the comparison.
        EXPECT_EQ(shown, QColor(c.amber ? 0x92400E : 0x6B6876)) << c.text;
        EXPECT_EQ(spoken(QStringLiteral("mesa-t-1")), QStringLiteral("Mesa 1, ocupada, S/ 28.00, ") +
                                                          QString::fromUtf8(c.text) +
                                                          QStringLiteral(", Delia"));
        if (c.age == 48h) {
            saveScreenshot(&window, QStringLiteral("mesas-abierta-hace-dias"));
        }
    }
}

TEST_F(TablesSheetTest, CountsAndFiltersFollowTheModel) {
    // 300 seconds before the clock gives the "5 min" below. Table 2 is also handed to `open` as
    // the table of the ticket under edit, hence "abierta aquí".
    restore({openTicket(QStringLiteral("a"), {QStringLiteral("t-2")}, kNow.addSecs(-300))});
    open({1024, 768}, {QStringLiteral("t-2")});
    EXPECT_EQ(spoken(QStringLiteral("mesas-ocupadas")), QStringLiteral("1 ocupada"));
    // The demonstration has eight tables and one is busy. The count of one also takes the
    // singular, "1 ocupada", where zero takes the plural further down.
    EXPECT_EQ(spoken(QStringLiteral("mesas-libres")), QStringLiteral("7 libres"));
    EXPECT_EQ(spoken(QStringLiteral("mesas-por-cobrar")), QStringLiteral("S/ 28.00 por cobrar"));
    EXPECT_EQ(spoken(QStringLiteral("mesa-t-2")),
              QStringLiteral("Mesa 2, ocupada, S/ 28.00, abierta aquí, 5 min, Delia"));

    driver.tap(QStringLiteral("filtro-ocupadas"));
    EXPECT_EQ(sheet->filter(), TablesSheet::Filter::busy);
    EXPECT_TRUE(driver.isShown(QStringLiteral("mesa-t-2")));
    EXPECT_FALSE(driver.isShown(QStringLiteral("mesa-t-1")));

    // The bill charged elsewhere frees the table while the sheet stays open with its filter.
    restore({});
    EXPECT_EQ(sheet->filter(), TablesSheet::Filter::busy);
    EXPECT_EQ(emptyText(), QStringLiteral("No hay mesas ocupadas"));
    EXPECT_EQ(spoken(QStringLiteral("mesas-ocupadas")), QStringLiteral("0 ocupadas"));

    // One ticket for each of the eight tables, t-1 to t-8, so that no table is free. Each comes to
    // S/ 28.00, and 8 x 28.00 gives the S/ 224.00 expected below.
    QList<Ticket> everyTable;
    for (int i = 1; i <= 8; ++i) {
        everyTable.append(openTicket(QString::number(i), {QStringLiteral("t-%1").arg(i)}, kNow));
    }
    restore(everyTable);
    driver.tap(QStringLiteral("filtro-libres"));
    EXPECT_EQ(emptyText(), QStringLiteral("No hay mesas libres"));
    EXPECT_EQ(spoken(QStringLiteral("mesas-libres")), QStringLiteral("0 libres"));
    EXPECT_EQ(spoken(QStringLiteral("mesas-por-cobrar")), QStringLiteral("S/ 224.00 por cobrar"));
    saveScreenshot(&window, QStringLiteral("mesas-libres-ninguna"));
    driver.tap(QStringLiteral("filtro-todas"));
    EXPECT_EQ(emptyText(), QString());
}

TEST_F(TablesSheetTest, BusyTilesTellWhatHappensOnTheTable) {
    Ticket reviewed = openTicket(QStringLiteral("r"), {QStringLiteral("t-3")}, kNow.addSecs(-3600));
    Ticket::Fields review = reviewed.fields();
    // This ticket's order is also ready in the kitchen, yet its tile must say "Revisar": the
    // review comes before the kitchen's state.
    review.needsReview = true;
    Ticket::Fields elsewhere =
        openTicket(QStringLiteral("e"), {QStringLiteral("t-4")}, std::nullopt).fields();
    // A ticket of another device reads "otro equipo" in place of the worker's name, although Delia
    // is still its opener.
    elsewhere.deviceId = QStringLiteral("caja-2");
    Ticket::Fields nobody = openTicket(QStringLiteral("n"), {QStringLiteral("t-5")}, std::nullopt).fields();
    // With neither opener nor opening time, the tile is left with its name, state and amount.
    nobody.openedBy.reset();
    // Table 1 gets two tickets, neither marked for review. Its tile adds them up, 28.00 + 14.00 =
    // 42.00, asks for a review because they share the table, and says "2 cuentas" where a single
    // ticket would tell its age and worker.
    restore(
        {
            openTicket(QStringLiteral("a"), {QStringLiteral("t-1")}, kNow.addSecs(-120)),
            openTicket(QStringLiteral("b"), {QStringLiteral("t-1")}, kNow, QStringLiteral("p-chicha")),
            Ticket(review),
            Ticket(elsewhere),
            Ticket(nobody),
            openTicket(QStringLiteral("k"), {QStringLiteral("t-6")}, kNow.addSecs(-600)),
        },
        {sentOrder(QStringLiteral("r"), KitchenStatus::ready),
         sentOrder(QStringLiteral("k"), KitchenStatus::preparing)});
    // No ticket lies on table 7. Being the table under edit adds "aquí" to it but does not make it
    // busy.
    open({1024, 768}, {QStringLiteral("t-7")});
    const struct {
        const char* table;
        QString spoken;
    } cases[] = {
        {"t-1", QStringLiteral("Mesa 1, ocupada, S/ 42.00, Revisar, 2 cuentas")},
        {"t-3", QStringLiteral("Mesa 3, ocupada, S/ 28.00, Revisar, 1 h 00, Delia")},
        {"t-4", QStringLiteral("Mesa 4, ocupada, S/ 28.00, otro equipo")},
        {"t-5", QStringLiteral("Mesa 5, ocupada, S/ 28.00")},
        {"t-6", QStringLiteral("Mesa 6, ocupada, S/ 28.00, En cocina, 10 min, Delia")},
        {"t-7", QStringLiteral("Terraza 1, libre, aquí")},
        {"t-8", QStringLiteral("Terraza 2, libre")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spoken(QStringLiteral("mesa-") + QString::fromUtf8(c.table)), c.spoken);
    }
    EXPECT_FALSE(driver.isShown(QStringLiteral("area-Mesas")))
        << "a floor plan of one area has no area titles";
    saveScreenshot(&window, QStringLiteral("mesas-dialogo"));

    driver.tap(QStringLiteral("mesa-t-4"));
    // Stops the test here if the sheet is still open, since the next line reads through the
    // optional.
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, QStringLiteral("t-4"));
}

TEST_F(TablesSheetTest, AnOpenSheetFollowsTheKitchenAndTheTicketsEachOnItsOwn) {
    const Ticket moved = openTicket(QStringLiteral("a"), {QStringLiteral("t-2")}, kNow.addSecs(-300));
    restore({moved, openTicket(QStringLiteral("k"), {QStringLiteral("t-6")}, kNow.addSecs(-600))},
            {sentOrder(QStringLiteral("k"), KitchenStatus::preparing)});
    open();

    // The kitchen display marks the order ready: only the kitchen changed.
    model().kitchen().applyKitchenOrders({sentOrder(QStringLiteral("k"), KitchenStatus::ready)});
    // The expected text changes from "En cocina" to "Listo" with no ticket touched, so the sheet
    // has to follow the kitchen's changes by themselves.
    WidgetDriver::settle();
    EXPECT_EQ(spoken(QStringLiteral("mesa-t-6")),
              QStringLiteral("Mesa 6, ocupada, S/ 28.00, Listo, 10 min, Delia"));

    // The bill of table 2 moves to table 3: only the tickets changed.
    awaitTask(model().tickets().changeTables(moved, {QStringLiteral("t-3")}, test::delia()));
    WidgetDriver::settle();
    // Both ends of the move are checked: table 2 is free again, and table 3 takes the amount along
    // with the age of 5 min, which belongs to the ticket and not to the table.
    EXPECT_EQ(spoken(QStringLiteral("mesa-t-2")), QStringLiteral("Mesa 2, libre"));
    EXPECT_EQ(spoken(QStringLiteral("mesa-t-3")), QStringLiteral("Mesa 3, ocupada, S/ 28.00, 5 min, Delia"));
}

TEST_F(TablesSheetTest, AChangeUpdatesTheTileInPlaceAndKeepsTheFocus) {
    // A tile built again on each change would drop the focus of a worker moving with the keyboard.
    restore({openTicket(QStringLiteral("k"), {QStringLiteral("t-6")}, kNow.addSecs(-600))},
            {sentOrder(QStringLiteral("k"), KitchenStatus::preparing)});
    open();
    // The address is kept to tell the same widget from a new one under the same name.
    QWidget* tile = &driver.find(QStringLiteral("mesa-t-6"));
    // The window's focus child, whether or not the window is active.
    tile->setFocus();
    ASSERT_EQ(window.focusWidget(), tile);
    model().kitchen().applyKitchenOrders({sentOrder(QStringLiteral("k"), KitchenStatus::ready)});
    WidgetDriver::settle();
    EXPECT_EQ(&driver.find(QStringLiteral("mesa-t-6")), tile);
    EXPECT_EQ(window.focusWidget(), tile);
    EXPECT_EQ(spoken(QStringLiteral("mesa-t-6")),
              QStringLiteral("Mesa 6, ocupada, S/ 28.00, Listo, 10 min, Delia"));

    // Going from busy to free is the larger change of a tile, and it too must keep the widget and
    // its focus.
    restore({});
    EXPECT_EQ(&driver.find(QStringLiteral("mesa-t-6")), tile);
    EXPECT_EQ(window.focusWidget(), tile);
    EXPECT_EQ(spoken(QStringLiteral("mesa-t-6")), QStringLiteral("Mesa 6, libre"));
}

TEST_F(TablesSheetTest, TheTilesAFilterShowsCloseUpInItsRows) {
    restore({openTicket(QStringLiteral("a"), {QStringLiteral("t-4")}, kNow),
             openTicket(QStringLiteral("b"), {QStringLiteral("t-8")}, kNow)});
    open();
    // Taken while every tile shows: these are the first two places of the grid. Positions are
    // relative to the parent, and the demonstration's single area makes them comparable.
    const QPoint first = driver.find(QStringLiteral("mesa-t-1")).pos();
    const QPoint second = driver.find(QStringLiteral("mesa-t-2")).pos();
    driver.tap(QStringLiteral("filtro-ocupadas"));
    WidgetDriver::settle();
    // Tables 4 and 8 must move into those two places. Hidden tiles that kept their cells would
    // leave gaps.
    EXPECT_EQ(driver.find(QStringLiteral("mesa-t-4")).pos(), first);
    EXPECT_EQ(driver.find(QStringLiteral("mesa-t-8")).pos(), second);
}

TEST_F(TablesSheetTest, ABottomSheetOnANarrowWindowClosesWithNothing) {
    // 13 hours is past the 12 h limit, so the narrow tile has to hold the long wording of the age.
    restore({openTicket(QStringLiteral("a"), {QStringLiteral("t-1")}, kNow.addSecs(-13 * 3600))});
    open({420, 760});
    EXPECT_FALSE(AdaptiveSheet::isWide(sheet));
    EXPECT_FALSE(driver.child(QStringLiteral("cerrar-ventana")).isVisible());
    EXPECT_EQ(driver.find(QStringLiteral("filtro-mesas")).width(), sheet->width() - 28)
        << "the filter fills the width";
    // Two tiles to a row, whatever the width.
    EXPECT_EQ(driver.find(QStringLiteral("mesa-t-1")).y(), driver.find(QStringLiteral("mesa-t-2")).y());
    EXPECT_LT(driver.find(QStringLiteral("mesa-t-1")).y(), driver.find(QStringLiteral("mesa-t-3")).y());
    saveScreenshot(&window, QStringLiteral("mesas-hoja"));
    // A change of the model redraws the tiles where the worker scrolled to.
    QScrollBar* bar = driver.find<QScrollArea>(QStringLiteral("lista-mesas")).verticalScrollBar();
    // Without something to scroll, the value would stay 0 and the comparison after the change
    // would prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    data.notifyChanged();
    WidgetDriver::settle();
    EXPECT_EQ(bar->value(), scrolled);
    AdaptiveSheet::of(sheet)->close();
    WidgetDriver::settle();
    // The outer optional shows that the sheet did close; the empty inner one, that no table was
    // chosen.
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, std::nullopt);
}

class FloorPlanTest : public TablesSheetTest {
protected:
    PosData& model() override { return floorPlan.model; }

    // Takes the base fixture's clock, which exists by then because base members are built first.
    test::BackedModel<FloorPlanBackend> floorPlan{clock};
};

TEST_F(FloorPlanTest, AreaTitlesCountTheWholeArea) {
    // The inherited `data` serves as the source of the demonstration's tables. The plan is filled
    // before the sheet opens, then split by name into six tables of "Salón" and two of "Terraza".
    floorPlan.backend.plan = data.tables();
    for (PosTable& table : floorPlan.backend.plan) {
        table.areaName = table.name.startsWith(QStringLiteral("Terraza")) ? QStringLiteral("Terraza")
                                                                          : QStringLiteral("Salón");
    }
    restore({openTicket(QStringLiteral("a"), {QStringLiteral("t-2")}, kNow)});
    open();
    // The wording follows the busy count and not the total: 1 of 6 is "ocupada", 0 of 2 is
    // "ocupadas".
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("resumen-area-Salón")).text(),
              QStringLiteral("1 de 6 ocupada"));
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("resumen-area-Terraza")).text(),
              QStringLiteral("0 de 2 ocupadas"));
    driver.tap(QStringLiteral("filtro-libres"));
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("resumen-area-Salón")).text(),
              QStringLiteral("1 de 6 ocupada"))
        << "the summary counts the tiles the filter hides too";
    EXPECT_FALSE(driver.isShown(QStringLiteral("mesa-t-2")));
    ASSERT_TRUE(test::waitAnimationsEnded(window)); // the filter's marker slides over
    saveScreenshot(&window, QStringLiteral("mesas-areas"));
}

TEST_F(FloorPlanTest, ABusinessWithoutTablesSaysSo) {
    // Opens on the empty plan. The sentence differs from those of the filters, and the filter bar
    // hides because it has nothing to choose between.
    open();
    EXPECT_EQ(spoken(QStringLiteral("mesas-ocupadas")), QStringLiteral("0 ocupadas"));
    EXPECT_EQ(spoken(QStringLiteral("mesas-libres")), QStringLiteral("0 libres"));
    EXPECT_EQ(spoken(QStringLiteral("mesas-por-cobrar")), QStringLiteral("S/ 0.00 por cobrar"));
    EXPECT_FALSE(driver.child(QStringLiteral("filtro-mesas")).isVisible());
    EXPECT_EQ(emptyText(), QStringLiteral("Este negocio aún no tiene mesas configuradas."));
}

} // namespace
} // namespace tepali
