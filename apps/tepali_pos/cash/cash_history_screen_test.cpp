/*
 * Checks the cash history from the wording of one session up to the pages a worker taps through.
 * The first test gives hand-built reports to the free functions; the next ones open the history
 * from the shift screen on the demonstration model, in windows of several sizes. The last ones
 * swap in a linked device by overriding shiftModel and shiftWorker, and use a loopback server
 * whose faults and recorded requests show how paging, retrying and refreshing behave. These tests
 * begin with openHistory, which waits for the first load, so sessions and faults meant for that
 * load must be set up before it.
 */
#include "apps/tepali_pos/cash/cash_history_screen.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/testing/linked_pos.h"
#include "apps/tepali_pos/cash/shift_screen.h"
#include "apps/tepali_pos/testing/child_widget.h"
#include "apps/tepali_pos/common/paper_preview.h"
#include "apps/tepali_pos/cash/testing/cash_fixture.h"
#include "tepali_data/services/cash_history_source.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_ui/widgets/settings_status.h"
#include "tepali_ui/testing/screen_checks.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali::test {
namespace {

// The year is fixed because the expected texts name weekdays: 7 March 2025 is a Friday, "Vie".
// Without a zone given, QDateTime takes the time as local.
QDateTime local(int month, int day, int hour, int minute) {
    return QDateTime(QDate(2025, month, day), QTime(hour, minute));
}

// `closed` decides the open flag, the closing name and the closing time together, so they cannot
// contradict each other. The opening cash is 10000 cents and no sales are set, so a count of 9500
// is S/ 5.00 short.
CashReport::Fields session(const QString& id, QDateTime opened, std::optional<QDateTime> closed,
                           std::optional<Money> counted, int receipts = 3) {
    return CashReport::Fields{.id = id,
                              .isOpen = !closed,
                              .openedByName = QStringLiteral("Marta"),
                              .openedAt = std::move(opened),
                              .closedByName =
                                  closed ? std::optional<QString>(QStringLiteral("Nora")) : std::nullopt,
                              .closedAt = closed,
                              .openingCash = Money(10000),
                              .countedCash = counted,
                              .receipts = receipts};
}

TEST(CashHistoryTextsTest, RangesAndStatuses) {
    // One row for each form of the range (same day, past midnight, still open) and each status
    // (exact, short, over, not counted, open).
    const struct {
        const char* name;
        CashReport::Fields fields;
        QString range;
        QString status;
        SettingsTone tone;
    } cases[] = {
        {"same day, exact", session("a", local(3, 7, 9, 15), local(3, 7, 23, 40), Money(10000)),
         "Vie 07/03 · 09:15 → 23:40", "Cuadra", SettingsTone::ok},
        {"past midnight, short", session("b", local(3, 7, 22, 10), local(3, 8, 1, 30), Money(9500)),
         "Vie 07/03 22:10 → Sáb 08/03 01:30", "Faltan S/ 5.00", SettingsTone::problem},
        {"over", session("c", local(9, 15, 9, 0), local(9, 15, 18, 0), Money(10200)),
         "Lun 15/09 · 09:00 → 18:00", "Sobran S/ 2.00", SettingsTone::wait},
        {"never counted", session("d", local(3, 9, 9, 0), local(3, 9, 20, 0), std::nullopt),
         "Dom 09/03 · 09:00 → 20:00", "Sin conteo", SettingsTone::neutral},
        {"open", session("e", local(3, 10, 9, 15), std::nullopt, std::nullopt), "Lun 10/03 · desde 09:15",
         "Caja abierta", SettingsTone::neutral},
    };
    for (const auto& c : cases) {
        // Names the row in a failure, since all rows share the same three checks.
        SCOPED_TRACE(c.name);
        const CashReport report(c.fields);
        EXPECT_EQ(sessionRange(report), c.range);
        EXPECT_EQ(historyStatus(report).label, c.status);
        EXPECT_EQ(historyStatus(report).tone, c.tone);
    }
}

class CashHistoryTest : public CashScreenTest {
protected:
    // The shift screen refers to the fixture's model, so it goes before the base class tears down.
    // Deleting it also takes it out of the window, which then won't delete it again. In a test
    // that never opened the history the pointer is null and nothing happens.
    void TearDown() override {
        delete shift;
        CashScreenTest::TearDown();
    }
    /// The shift screen for Nora, from which the history opens.
    void openHistory(QSize size = {1280, 800}) {
        window.resize(size);
        shift = new ShiftScreen(shiftModel(), shiftWorker());
        // A widget takes only one layout, so a test calls openHistory once.
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(shift);
        WidgetDriver::settle();
        driver.tap(driver.waitShown(QStringLiteral("historial-cajas")));
        // The page must be shown before find may look for it, hence the order of the two
        // conditions. A failed load ends the wait as well, because loading() turns false either
        // way.
        ASSERT_TRUE(WidgetDriver::waitUntil(
            [&] { return dialogShown<CashHistoryScreen>() && !driver.find<CashHistoryScreen>().loading(); }));
        WidgetDriver::settle();
    }
    /// The model the shift screen reads and who uses it: the demonstration and Nora.
    virtual PosData& shiftModel() { return *model; }
    virtual PosWorker shiftWorker() { return worker(QStringLiteral("7539")); }
    CashHistoryScreen& history() const { return driver.find<CashHistoryScreen>(); }
    // The ids of the visible tiles in the order the page added them, newest session first.
    QStringList tiles() const {
        QStringList ids;
        for (QWidget* tile : history().findChildren<QWidget*>()) {
            // Labels such as "rango-caja" end with the word and do not match. mid(5) then cuts the
            // five characters of "caja-", so "caja-s2" gives "s2".
            if (tile->objectName().startsWith(QStringLiteral("caja-")) && tile->isVisible()) {
                ids.append(tile->objectName().mid(5));
            }
        }
        return ids;
    }
    // Searches below `root` only, since the same label name occurs in each tile.
    static QString textIn(const QWidget& root, const QString& key) {
        return childOf<QLabel>(root, key).text();
    }

    ShiftScreen* shift = nullptr;
    WidgetDriver driver{&window};
};

TEST_F(CashHistoryTest, TheDemonstrationListsItsClosesAndPrintsOne) {
    // Opened before the history, so that the first load already lists a running session beside the
    // closes.
    openCash();
    openHistory();
    const QStringList ids = tiles();
    ASSERT_EQ(ids.size(), 3) << "the open session and two invented closes";
    // Newest first puts the running session at the head, which makes index 1 below the latest
    // close.
    EXPECT_EQ(history().reports().first().id(), model->cash().cashSession()->id());
    saveScreenshot(&window, QStringLiteral("cash-history-wide"));

    // A reference into the page's own list: it holds as long as the history is not loaded again.
    const CashReport& closed = history().reports()[1];
    driver.tap(driver.waitShown(QStringLiteral("caja-") + closed.id()));
    const auto& page = driver.find<CashReportScreen>();
    EXPECT_EQ(textIn(page, QStringLiteral("titulo-pagina")),
              QStringLiteral("Cierre del ") + dayMonth(*closed.closedAt()));
    saveScreenshot(&window, QStringLiteral("cash-history-report"));
    driver.tap(driver.waitShown(QStringLiteral("imprimir-reporte")));
    ASSERT_TRUE(WidgetDriver::waitUntil([&] { return dialogShown<PaperPreviewDialog>(); }));
    EXPECT_EQ(driver.find<PaperPreviewDialog>().title(), QStringLiteral("Cierre de caja"));
    driver.tap(driver.waitShown(QStringLiteral("cerrar-papel")));
    // Closes the report page only; the two checks below tell it apart from leaving the history
    // too.
    driver.tap(QStringLiteral("volver"));
    EXPECT_FALSE(dialogShown<CashReportScreen>());
    EXPECT_TRUE(dialogShown<CashHistoryScreen>()) << "back goes to the list";
}

// The page's back arrow and the refresh beside the title are as large as a finger.
TEST_F(CashHistoryTest, TheBarsButtonsAreLargeEnoughForAFinger) {
    openHistory({420, 800});
    // Only faults that name one of the two buttons count here, so other widgets of the page cannot
    // fail this test.
    EXPECT_THAT(test::containmentFaults(driver).filter(
                    QRegularExpression(QStringLiteral("«volver»|«actualizar-historial»"))),
                testing::IsEmpty());
}

TEST_F(CashHistoryTest, TheNarrowHistoryStacksTheTiles) {
    openHistory({390, 800});
    saveScreenshot(&window, QStringLiteral("cash-history-narrow"));
    EXPECT_FALSE(tiles().isEmpty());
}

// A phone held upright is 360 px wide: the tiles asked for 386 and widened the window past it.
TEST_F(CashHistoryTest, TheTilesFitAWindowOf360Px) {
    openHistory({360, 800});
    saveScreenshot(&window, QStringLiteral("cash-history-360"));
    // A layout that needs more room widens its window, so both the least width asked for and the
    // width the window ended up with are checked.
    EXPECT_LE(window.minimumSizeHint().width(), 360);
    EXPECT_EQ(window.width(), 360);
    ASSERT_FALSE(tiles().isEmpty());
    for (const QString& id : tiles()) {
        SCOPED_TRACE(id.toStdString());
        const QWidget& tile = driver.find(QStringLiteral("caja-") + id);
        const int left = tile.mapTo(&window, QPoint(0, 0)).x();
        // The right margin must be at least the left one: with a tile starting at 16, its right
        // edge may reach 344 at most.
        EXPECT_LE(tile.mapTo(&window, QPoint(tile.width(), 0)).x(), 360 - left)
            << "with the same margin as left";
        const QWidget& chip = test::childOf<QWidget>(tile, QStringLiteral("estado-caja"));
        // Narrower than its size hint, the chip would have its text cut.
        EXPECT_GE(chip.width(), chip.sizeHint().width()) << "the status chip is whole";
        EXPECT_LE(chip.mapTo(&window, QPoint(chip.width(), 0)).x(), 360);
    }
}

// One closed session as the backend would send it. The opening cash is 10000 cents with no sales,
// so the default count matches it exactly.
Json sessionJson(const QString& id, const QDateTime& opened, const QDateTime& closed,
                 std::optional<qint64> counted = 10000) {
    // UTC in ISO form with milliseconds, the same form the paging test expects back in "p_before".
    const auto utc = [](const QDateTime& time) {
        return time.toUTC().toString(Qt::ISODateWithMs).toStdString();
    };
    Json json{
        {"id", id.toStdString()},    {"status", "closed"},
        {"opened_by_name", "Marta"}, {"opened_at", utc(opened)},
        {"closed_by_name", "Nora"},  {"closed_at", utc(closed)},
        {"opening_cents", 10000},    {"receipts", 1},
    };
    // A session that was never counted leaves the key out instead of sending a zero, which would
    // be a count of nothing in the drawer.
    if (counted) {
        json["counted_cents"] = *counted;
    }
    return json;
}

/// The history of a linked device, read from the backend's "pos_cash_history" on loopback.
class BackendHistoryTest : public CashHistoryTest {
protected:
    void SetUp() override {
        CashHistoryTest::SetUp();
        linked = &device.start();
        // Waits for the device's first refresh, so that the shift screen is built over a model
        // that has already read the business.
        awaitTask(linked->refresh());
    }
    void TearDown() override {
        // The base class deletes the shift screen first; the pages still in the window follow
        // below, all before `device` is destroyed with the fixture.
        CashHistoryTest::TearDown();
        // The history and report pages outlive the shift screen in the window: they go before the
        // device's model.
        for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            delete child;
        }
    }
    PosData& shiftModel() override { return *linked; }
    PosWorker shiftWorker() override { return LinkedPos::admin(); }
    /// One session a day, the newest first, closed the same evening.
    void daysOfSessions(int count) {
        // Counts down, so 3 gives s3, s2, s1, each opened on the November day of its number.
        // `count` can therefore be 30 at most.
        for (int day = count; day >= 1; --day) {
            business.functions.cashSessions.append(
                sessionJson(QStringLiteral("s%1").arg(day), local(11, day, 9, 0), local(11, day, 21, 0)));
        }
    }
    const QString path = QStringLiteral("/rest/v1/rpc/pos_cash_history");
    LinkedBusiness business;
    // Takes `business`, so it is declared after it: members are built in this order and destroyed
    // in reverse.
    LinkedPos device{business, QStringLiteral("caja-a"), QStringLiteral("B01"), QStringLiteral("A")};
    PosData* linked = nullptr;
};

TEST_F(BackendHistoryTest, LoadingMorePassesTheLastOpeningTime) {
    // One session more than a page holds: the first load fills the page and leaves exactly one for
    // the next.
    daysOfSessions(SupabaseCashHistorySource::pageSize + 1);
    openHistory();
    EXPECT_EQ(tiles().size(), SupabaseCashHistorySource::pageSize);
    // The first load has no last session to start from, so the time it sends is null.
    EXPECT_EQ(business.server.requestsTo(path).constLast().body["p_before"], Json());
    driver.tap(driver.waitShown(QStringLiteral("cargar-mas-cajas")));
    ASSERT_TRUE(WidgetDriver::waitUntil([&] { return !history().loading(); }));
    WidgetDriver::settle();
    // The first page ends with s2, opened on 2 November at 09:00, so that time is sent, in UTC,
    // and only s1 is left to come.
    EXPECT_EQ(business.server.requestsTo(path).constLast().body["p_before"],
              local(11, 2, 9, 0).toUTC().toString(Qt::ISODateWithMs).toStdString());
    EXPECT_EQ(tiles().size(), SupabaseCashHistorySource::pageSize + 1);
    EXPECT_EQ(tiles().constLast(), QStringLiteral("s1"));
    // The second page reports nothing further, and the button goes with it.
    EXPECT_FALSE(driver.isShown(QStringLiteral("cargar-mas-cajas")));
}

TEST_F(BackendHistoryTest, AFailedFirstLoadOffersRetry) {
    daysOfSessions(2);
    // Set before the history opens, so that it hits the first load. It is spent on that one
    // request: the retry below is answered.
    business.server.addFault({path, Fault::drop()});
    openHistory();
    EXPECT_EQ(textIn(history(), QStringLiteral("titulo-vacio")),
              QStringLiteral("No se pudo traer el historial"));
    EXPECT_EQ(textIn(history(), QStringLiteral("texto-vacio")),
              QStringLiteral("No se pudo traer el historial: necesita internet. Revisa la conexión e "
                             "inténtalo otra vez"));
    saveScreenshot(&window, QStringLiteral("cash-history-failed"));
    driver.tap(driver.waitShown(QStringLiteral("reintentar-historial")));
    ASSERT_TRUE(WidgetDriver::waitUntil([&] { return !history().loading(); }));
    WidgetDriver::settle();
    EXPECT_EQ(tiles(), (QStringList{"s2", "s1"}));
}

TEST_F(BackendHistoryTest, AFailedNextPageKeepsTheListUnderABanner) {
    daysOfSessions(SupabaseCashHistorySource::pageSize + 1);
    openHistory();
    // Added once the first page is in, so the dropped request is the one for the next page.
    business.server.addFault({path, Fault::drop()});
    driver.tap(driver.waitShown(QStringLiteral("cargar-mas-cajas")));
    ASSERT_TRUE(WidgetDriver::waitUntil([&] { return !history().loading(); }));
    WidgetDriver::settle();
    // A failed next page neither clears nor shortens the list, and the button stays for another
    // try.
    EXPECT_EQ(tiles().size(), SupabaseCashHistorySource::pageSize);
    EXPECT_TRUE(driver.isShown(QStringLiteral("aviso-historial")));
    EXPECT_TRUE(driver.isShown(QStringLiteral("cargar-mas-cajas")));
}

TEST_F(BackendHistoryTest, RefreshingWhileTheNextPageLoadsDoesNothing) {
    daysOfSessions(SupabaseCashHistorySource::pageSize + 1);
    openHistory();
    // Holds the answer back, so that the checks and the second tap below happen while the load is
    // still running.
    business.server.addFault({path, Fault::delay(150)});
    driver.tap(driver.waitShown(QStringLiteral("cargar-mas-cajas")));
    EXPECT_TRUE(history().loading());
    EXPECT_FALSE(driver.find(QStringLiteral("actualizar-historial")).isEnabled());
    // A tap on the disabled refresh must not start a request of its own.
    driver.tap(driver.waitShown(QStringLiteral("actualizar-historial")));
    ASSERT_TRUE(WidgetDriver::waitUntil([&] { return !history().loading(); }));
    WidgetDriver::settle();
    // Counting the requests shows what the list alone would not: a refresh that slipped through
    // would be a third one.
    EXPECT_EQ(business.server.requestsTo(path).size(), 2) << "the first page and the next one only";
    EXPECT_EQ(tiles().size(), SupabaseCashHistorySource::pageSize + 1);
}

TEST_F(BackendHistoryTest, ANightSessionAndAnUncountedClose) {
    business.functions.cashSessions = {
        sessionJson(QStringLiteral("noche"), local(3, 7, 22, 10), local(3, 8, 1, 30)),
        sessionJson(QStringLiteral("sin-conteo"), local(3, 6, 9, 0), local(3, 6, 20, 0), std::nullopt),
    };
    openHistory();
    EXPECT_EQ(textIn(driver.find(QStringLiteral("caja-noche")), QStringLiteral("rango-caja")),
              QStringLiteral("Vie 07/03 22:10 → Sáb 08/03 01:30"));
    const QWidget& uncounted = driver.find(QStringLiteral("caja-sin-conteo"));
    const auto& status = childOf<SettingsStatusChip>(uncounted);
    QStringList chip;
    // Looks through all the labels of the chip, so the test does not depend on how the chip
    // arranges them.
    for (QLabel* label : status.findChildren<QLabel*>()) {
        chip.append(label->text());
    }
    EXPECT_TRUE(chip.contains(QStringLiteral("Sin conteo"))) << chip.join(',').toStdString();
    // The row was sent with one receipt, which takes the singular.
    EXPECT_EQ(textIn(uncounted, QStringLiteral("recibos-caja")), QStringLiteral("1 recibo"));
    saveScreenshot(&window, QStringLiteral("cash-history-backend"));
    driver.tap(driver.waitShown(QStringLiteral("caja-sin-conteo")));
    const auto& page = driver.find<CashReportScreen>();
    EXPECT_EQ(textIn(page, QStringLiteral("diferencia-cierre")), QStringLiteral("Sin conteo"));
    // The expected amount shows even without a count: the 10000 cents of opening cash and no
    // sales. Only the counted part is left out.
    EXPECT_EQ(textIn(page, QStringLiteral("esperado-contado")), QStringLiteral("Esperado S/ 100.00"));
    saveScreenshot(&window, QStringLiteral("cash-history-uncounted"));
}

} // namespace
} // namespace tepali::test
