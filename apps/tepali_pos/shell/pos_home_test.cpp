#include "apps/tepali_pos/shell/pos_home.h"

#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/inbox/delivery_charges.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/testing/inbox_samples.h"
#include "apps/tepali_pos/data/testing/one_time_events.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

const QDateTime kNoon(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC);

KitchenOrder orderHere(KitchenStatus status) {
    return KitchenOrder(KitchenOrder::Fields{
        .id = QStringLiteral("k-1"),
        .ticketId = QStringLiteral("cuenta"),
        .deviceId = QStringLiteral("equipo-demo"),
        .orderNumber = QStringLiteral("A-3"),
        .label = QStringLiteral("Mesa 1"),
        .status = status,
        .items = {KitchenItem({.id = QStringLiteral("l1"), .name = QStringLiteral("Ají de gallina")})},
        .sentBy = QStringLiteral("w-delia"),
        .sentAt = kNoon,
    });
}

/// The home shell of Delia over a live demonstration model, with the kitchen order A-3 known as
/// being prepared.
class PosHomeTest : public PosThemedTest {
protected:
    PosHomeTest() { model.kitchen().rememberKitchen({orderHere(KitchenStatus::preparing)}); }

    void show() {
        const std::optional<PosWorker> delia = test::awaitTask(model.verifyPin(QStringLiteral("8052")));
        ASSERT_TRUE(delia);
        home = std::make_unique<PosHome>(model, *delia, [] {});
        driver = test::WidgetDriver(home.get());
        home->resize(1280, 800);
        home->show();
        QApplication::processEvents();
    }

    /// The kitchen display marks A-3 ready, as a sync brings it in.
    void orderBecomesReady() {
        model.applyRemoteOperations(std::nullopt, {orderHere(KitchenStatus::ready)}, std::nullopt, {}, {});
        QApplication::processEvents();
    }

    /// The text of the floating message shown now, empty without one.
    QString shownMessage() const {
        for (const QLabel* label : home->findChildren<QLabel*>(QStringLiteral("mensaje-flotante-texto"))) {
            if (label->isVisible()) {
                return label->text();
            }
        }
        return {};
    }

    /// The name of the destination the shown navigation bar marks as current.
    QString markedDestination() const {
        for (TepaliDestination destination : allDestinations()) {
            // Both bars carry the same keys: the driver reaches the one shown.
            const QString key = navKey(destination);
            if (driver.isShown(key) && driver.find<QAbstractButton>(key).isChecked()) {
                return driver.find(key).accessibleName();
            }
        }
        return {};
    }

    /// Hides the messages shown and lets the model notify a change: answers whether none shows again.
    bool anotherChangeShowsNothing() {
        for (QWidget* message : home->findChildren<QWidget*>(QStringLiteral("mensaje-flotante"))) {
            message->hide();
        }
        model.notifyChanged();
        QApplication::processEvents();
        return shownMessage().isEmpty();
    }

    test::BackedModel<DemoBackend> day{std::make_shared<FixedClock>(kNoon)};

    PosData& model = day.model;
    test::OneTimeEvents heard{model};
    std::unique_ptr<PosHome> home;
    test::WidgetDriver driver;
};

TEST_F(PosHomeTest, AReadyOrderShowsOnce) {
    show();
    orderBecomesReady();
    EXPECT_EQ(shownMessage(), QStringLiteral("Pedido A-3 · Mesa 1: listo en cocina"));
    saveScreenshot(home.get(), QStringLiteral("home-aviso-cocina"));
    EXPECT_EQ(heard.kitchenNotices.size(), 1);
    EXPECT_EQ(home->destination(), TepaliDestination::home);
    EXPECT_TRUE(anotherChangeShowsNothing());
}

TEST_F(PosHomeTest, ANoticeFromBeforeTheFirstShowIsNeverShown) {
    orderBecomesReady();
    show();
    model.notifyChanged();
    QApplication::processEvents();
    EXPECT_EQ(shownMessage(), QString());
}

TEST_F(PosHomeTest, AReadyOrderAndAPrintProblemInOneChangeShowAsOneMessageKitchenFirst) {
    const QString problem =
        QStringLiteral("No se pudo imprimir la comanda A-12: configura la impresora en Configuración");
    show();
    // The printing failure comes inside the step that brings the ready order, before its change.
    QObject listening;
    QObject::connect(&model.kitchen(), &PosKitchen::kitchenNotice, &listening,
                     [&] { model.printers().notifyPrintProblem(problem); });
    orderBecomesReady();
    EXPECT_EQ(shownMessage(), QStringLiteral("Pedido A-3 · Mesa 1: listo en cocina\n") + problem);
    saveScreenshot(home.get(), QStringLiteral("home-aviso-cocina-e-impresion"));
    EXPECT_TRUE(anotherChangeShowsNothing());
}

// The model asks for the sale when it put a link order on the ticket under edit; the live home shows
// "Ventas" each time it asks, whichever destination the worker was on.
TEST_F(PosHomeTest, ALinkOrderLoadedElsewhereBringsTheSaleToTheFront) {
    const DeliveryOrder order = test::ajiLinkOrder(kNoon);
    day.backend.demoDeliveryOrders() = {order};
    const std::optional<PosWorker> nora = test::awaitTask(model.verifyPin(QStringLiteral("7539")));
    ASSERT_TRUE(nora);
    show();
    for (const TepaliDestination away : {TepaliDestination::receipts, TepaliDestination::settings}) {
        SCOPED_TRACE(label(away).toStdString());
        driver.tap(navKey(away));
        ASSERT_EQ(markedDestination(), label(away));
        const int asked = heard.goHomeAsks;
        test::awaitTask(model.inbox().deliveryCharges().loadDeliveryOrder(order, *nora));
        ASSERT_GT(heard.goHomeAsks, asked);
        QApplication::processEvents();
        EXPECT_EQ(markedDestination(), QStringLiteral("Ventas"));
        EXPECT_TRUE(driver.child(QStringLiteral("pagina-home")).isVisible());
    }
}

} // namespace
} // namespace tepali
