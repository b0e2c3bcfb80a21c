/*
 * Drives the items page through its widgets, over a demonstration backend whose stock counts the
 * tests can alter and whose storing of availabilities they can hold back. Each test opens the page
 * for the worker of a PIN, acts by tapping or typing, or changes the backend behind the page, and
 * then reads labels and switches by object name. Storing is asynchronous, so a test waits for the
 * page's message first and lets the widgets settle before it checks the rows. The page reads the
 * fixture's model and must be deleted before it.
 */
#include "apps/tepali_pos/settings/items/items_screen.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/catalog/pos_catalogue.h"
#include "apps/tepali_pos/data/demo/demo_data.h"
#include "apps/tepali_pos/data/testing/counted_stock.h"
#include "apps/tepali_pos/cash/testing/cash_fixture.h"
#include "apps/tepali_pos/settings/items/stock_dialog.h"
#include "tepali_data/async/signal_wait.h"
#include "tepali_data/async/task_outcome.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali::test {
namespace {

/// The demonstration whose chicha counts its stock, and whose "Queso" extra also appears in the
/// ceviche's options, counted as well.
class StockedBackend : public DemoBackend {
public:
    // The starting state the tests count on: five chichas, and the "Queso" option already at zero
    // and so sold out.
    QHash<QString, int> counts{{QStringLiteral("p-chicha"), 5}, {QStringLiteral("o-queso"), 0}};

    // The counts are looked up on each call, so a test that writes to `counts` changes what the
    // next reading of the products gives.
    QList<Product> products() const override {
        return test::withCountedStock(DemoBackend::products(),
                                      {{QStringLiteral("p-chicha"), counts.value(QStringLiteral("p-chicha"))},
                                       {QStringLiteral("o-queso"), counts.value(QStringLiteral("o-queso"))}});
    }

    /// Holds the storing of availabilities until `release`, so that a saving is seen under way.
    void hold() { m_held = true; }
    /// Lets the held storing go on, and any that comes later: on a loaded machine the storing may
    /// reach the gate after the release.
    void release() {
        // The flag falls before the signal: a storing already waiting is woken by the signal, and
        // one that arrives afterwards finds the flag down and does not wait.
        m_held = false;
        Q_EMIT m_gate.settled();
    }

    QCoro::Task<> saveAvailability(Product product, bool available, PosWorker worker) override {
        if (m_held) {
            auto released = signalOf(&m_gate, &TaskSettled::settled);
            co_await std::move(released);
        }
        auto saving = DemoBackend::saveAvailability(std::move(product), available, std::move(worker));
        co_await std::move(saving);
    }
    QCoro::Task<qint64> saveStock(StockChange change, PosWorker) override {
        const int now = counts.value(change.id());
        // Adding takes the quantity with its sign, so 5 and -2 give 3; the other mode replaces the
        // count by the quantity. An id not in `counts` starts from 0.
        const int next =
            change.mode() == StockMode::add ? now + int(change.quantity()) : int(change.quantity());
        counts.insert(change.id(), next);
        co_return next;
    }

private:
    TaskSettled m_gate;
    bool m_held = false;
};

class ItemsScreenTest : public CashScreenTest {
protected:
    std::unique_ptr<PosData> makeModel() override { return modelOver(stocked); }
    StockedBackend* stocked = nullptr;
    void TearDown() override {
        // The page holds a reference to the model, so it goes before the base class tears its part
        // down. A test that showed no page deletes a null pointer, which does nothing.
        delete screen;
        CashScreenTest::TearDown();
    }
    void show(const QString& pin, QSize size = {1280, 800}) {
        screen = new ItemsScreen(*model, worker(pin));
        place(screen, size);
    }
    QString textOf(const QString& key) const { return shownText(key); }
    void search(const QString& text) {
        driver.find<QLineEdit>(QStringLiteral("buscar-articulo")).setText(text);
        WidgetDriver::settle();
    }
    bool listed(const QString& productId) const {
        return driver.isShown(QStringLiteral("articulo-") + productId);
    }

    ItemsScreen* screen = nullptr;
    WidgetDriver driver{&window};
};

TEST_F(ItemsScreenTest, ASoldOutProductIsMadeAvailable) {
    show(QStringLiteral("9416"));
    // The summary says one although the "Queso" option is at zero as well: the totals count
    // products, not options.
    EXPECT_EQ(textOf(QStringLiteral("resumen-articulos")), QStringLiteral("1 producto agotado hoy"));
    EXPECT_EQ(textOf(QStringLiteral("contador-agotados-numero")), QStringLiteral("1"));
    EXPECT_EQ(textOf(QStringLiteral("precio-p-causa")), QStringLiteral("S/ 16.00 · Agotado"));
    saveScreenshot(&window, QStringLiteral("items-wide"));
    auto* causa = &driver.find<QCheckBox>(QStringLiteral("disponible-p-causa"));
    EXPECT_FALSE(causa->isChecked());
    driver.tap(driver.waitShown(QStringLiteral("disponible-p-causa")));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !message().isEmpty(); }));
    EXPECT_EQ(message(), QStringLiteral("Causa limeña está disponible"));
    // The page shows its message before it lifts the saving mark, so the row may still change once
    // the message is there.
    WidgetDriver::settle();
    EXPECT_EQ(textOf(QStringLiteral("resumen-articulos")), QStringLiteral("Todo disponible hoy"));
    EXPECT_TRUE(driver.find<QCheckBox>(QStringLiteral("disponible-p-causa")).isChecked());

    driver.tap(driver.waitShown(QStringLiteral("disponible-p-causa")));
    // The first message is still set at this point, so the wait is for the exact new words;
    // waiting for any message would end at once.
    ASSERT_TRUE(test::WidgetDriver::waitUntil(
        [&] { return message() == QStringLiteral("Causa limeña: agotado por hoy"); }));
}

TEST_F(ItemsScreenTest, WhileSavingTheSwitchWaits) {
    // The storing is held before the tap, which keeps the row in its saving state for as long as
    // the checks need.
    stocked->hold();
    show(QStringLiteral("9416"));
    driver.tap(driver.waitShown(QStringLiteral("disponible-p-chicha")));
    // While the change is under way the saving sign stands in for both controls, the switch and
    // the stock button, so neither can start another change of this row.
    EXPECT_TRUE(driver.isShown(QStringLiteral("guardando-p-chicha")));
    EXPECT_FALSE(driver.isShown(QStringLiteral("disponible-p-chicha")));
    EXPECT_FALSE(driver.isShown(QStringLiteral("cambiar-stock-p-chicha")));
    stocked->release();
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !message().isEmpty(); }));
    EXPECT_EQ(message(), QStringLiteral("Chicha morada 1 L: agotado por hoy"));
    WidgetDriver::settle();
    EXPECT_FALSE(driver.find<QCheckBox>(QStringLiteral("disponible-p-chicha")).isChecked());
    EXPECT_TRUE(driver.isShown(QStringLiteral("cambiar-stock-p-chicha")));
}

TEST_F(ItemsScreenTest, AWaiterOnlyLooks) {
    // At 600 wide the page compares 552 with 640, so this also covers the narrow layout, with the
    // filter under the search.
    show(QStringLiteral("8052"), {600, 800});
    EXPECT_EQ(
        textOf(QStringLiteral("aviso-solo-ver-texto")),
        QStringLiteral("Tu rol solo puede ver la disponibilidad. La cambia la cajera o el administrador."));
    // One product that is sold out and one that is available: the switch is dead in both states.
    // The stock count stays readable, without its button.
    EXPECT_FALSE(driver.find(QStringLiteral("disponible-p-causa")).isEnabled());
    EXPECT_FALSE(driver.find(QStringLiteral("disponible-p-lomo")).isEnabled());
    EXPECT_FALSE(driver.isShown(QStringLiteral("cambiar-stock-p-chicha")));
    EXPECT_EQ(textOf(QStringLiteral("stock-p-chicha")), QStringLiteral("Stock: 5"));
    saveScreenshot(&window, QStringLiteral("items-narrow-waiter"));
}

TEST_F(ItemsScreenTest, AStockChangeShowsTheNewCount) {
    show(QStringLiteral("9416"));
    driver.tap(driver.waitShown(QStringLiteral("cambiar-stock-p-chicha")));
    ASSERT_TRUE(dialogShown<StockDialog>());
    // The dialog is left in the mode it opens with. The 3 expected below shows that it adds: 5 - 2
    // = 3, where setting the count would have given -2.
    driver.find<QLineEdit>(QStringLiteral("cantidad-stock")).setText(QStringLiteral("-2"));
    WidgetDriver::settle();
    saveScreenshot(&window, QStringLiteral("items-stock-dialog"));
    driver.tap(driver.waitShown(QStringLiteral("guardar-stock")));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !message().isEmpty(); }));
    EXPECT_EQ(message(), QStringLiteral("Stock de Chicha morada 1 L: quedan 3"));
    WidgetDriver::settle();
    EXPECT_EQ(textOf(QStringLiteral("stock-p-chicha")), QStringLiteral("Stock: 3"));
}

TEST_F(ItemsScreenTest, ACountThatArrivesFromTheBackEndShowsAtOnce) {
    show(QStringLiteral("9416"));
    EXPECT_EQ(textOf(QStringLiteral("stock-p-chicha")), QStringLiteral("Stock: 5"));
    // Another device's sales reached this one with the catalogue: only the back end's answer changed.
    stocked->counts.insert(QStringLiteral("p-chicha"), 2);
    // Changing `counts` tells nobody; this call makes the page read the products again.
    model->notifyChanged();
    WidgetDriver::settle();
    EXPECT_EQ(textOf(QStringLiteral("stock-p-chicha")), QStringLiteral("Stock: 2"));
}

TEST_F(ItemsScreenTest, SearchFoldsAccentsAndTheFilterKeepsTheSoldOut) {
    show(QStringLiteral("9416"));
    EXPECT_EQ(textOf(QStringLiteral("nombre-opcion-o-queso")), QStringLiteral("Extras: Queso · Agotado"))
        << "an option of two products is listed once";
    // Capitals without the tilde must find "limeño", and "clasico" below must find an accented
    // word.
    search(QStringLiteral("LIMENO"));
    EXPECT_TRUE(listed(QStringLiteral("p-suspiro")));
    EXPECT_FALSE(listed(QStringLiteral("p-ceviche")));
    search(QStringLiteral("clasico"));
    EXPECT_TRUE(listed(QStringLiteral("p-ceviche")));
    search(QStringLiteral("nada así"));
    EXPECT_EQ(textOf(QStringLiteral("sin-articulos")), QStringLiteral("No hay productos que coincidan"));

    // The search is cleared before the filter goes on, since the two apply together and the
    // sold-out words at the end need a blank search.
    search(QString());
    driver.tap(driver.waitShown(QStringLiteral("filtro-agotados")));
    EXPECT_TRUE(listed(QStringLiteral("p-causa")));
    EXPECT_FALSE(listed(QStringLiteral("p-lomo")));
    EXPECT_TRUE(driver.isShown(QStringLiteral("opcion-o-queso")));
    saveScreenshot(&window, QStringLiteral("items-sold-out"));
    // Two rows are left under the filter, the option and the causa. The option gets stock and the
    // causa is made available through the catalogue by another worker, not by a tap, so the list
    // empties through the model's own change.
    stocked->counts.insert(QStringLiteral("o-queso"), 4);
    awaitTask(model->catalogue().setProductAvailable(DemoData::products()[2], true,
                                                     worker(QStringLiteral("7539"))));
    WidgetDriver::settle();
    EXPECT_EQ(textOf(QStringLiteral("sin-articulos")), QStringLiteral("No hay productos agotados hoy"));
}

} // namespace
} // namespace tepali::test
