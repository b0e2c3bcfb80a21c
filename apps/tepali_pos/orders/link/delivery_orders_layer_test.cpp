/*
 * Drives the link-order layer in a window over a scripted back end and checks the banner, the
 * cards in the dialog it opens, the links it sends out and its floating messages. A test usually
 * puts orders in with `offer`, builds the layer with `show`, then taps and reads widgets by object
 * name. The clock stands at 12:00 and sample orders date from 11:50, so every expected age or time
 * limit can be worked out by hand. Taps start work that finishes later, so tests settle or wait
 * before they read the result.
 */
#include "apps/tepali_pos/orders/link/delivery_orders_layer.h"

#include <memory>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/scripted_backend.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/testing/inbox_samples.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/testing/link_recorder.h"
#include "apps/tepali_pos/orders/testing/order_layer_fixture.h"
#include "apps/tepali_pos/testing/spoken_alerts.h"
#include "tepali_ui/testing/widget_driver.h"
#include "apps/tepali_pos/orders/link/delivery_banner.h"
#include "apps/tepali_pos/orders/parts/order_notice.h"
#include "apps/tepali_pos/orders/parts/order_texts.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/theme/motion_preference.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/testing/screenshots.h"

namespace tepali {
namespace {

using namespace test;

// The defaults make a new order that nobody has loaded, so a test names only the fields it is
// about. Designated initializers must follow the order of declaration, so moving a field here
// breaks the calls that name several.
struct LinkCase {
    const char* id = "d1";
    const char* number = "57";
    const char* customer = "Ana";
    QString phone = QStringLiteral("987654321");
    bool seen = false;
    QDateTime date = limaAt(11, 50);
    std::optional<QDateTime> loadedAt = std::nullopt;
    std::optional<QString> loadedBy = std::nullopt;
    std::optional<QString> loadedDevice = std::nullopt;
    std::optional<DeliveryLocation> location = std::nullopt;
};

// The total agrees with the single line: 2 × 2800 = 5600. A seen order takes its own date as the
// time it was seen, with Marta as the worker; the loaded fields pass through unchanged.
DeliveryOrder linkOrder(const LinkCase& order) {
    return DeliveryOrder(DeliveryOrder::Fields{
        .id = QString::fromUtf8(order.id),
        .number = QString::fromUtf8(order.number),
        .status = DeliveryStatus::pending,
        .fulfillment = DeliveryFulfillment::delivery,
        .payment = DeliveryPayment::yape,
        .total = Money(5600),
        .lines = {QrOrderLine(QrOrderLine::Fields{.productId = QStringLiteral("p-aji"),
                                                  .name = QStringLiteral("Ají de gallina"),
                                                  .quantity = 2,
                                                  .unitPrice = Money(2800)})},
        .customer = QString::fromUtf8(order.customer),
        .phone = order.phone,
        .address = QStringLiteral("Av. Arequipa 123"),
        .location = order.location,
        .date = order.date,
        .seenAt = order.seen ? std::optional<QDateTime>(order.date) : std::nullopt,
        .seenBy = order.seen ? std::optional<QString>(QStringLiteral("Marta")) : std::nullopt,
        .loadedAt = order.loadedAt,
        .loadedBy = order.loadedBy,
        .loadedDevice = order.loadedDevice,
    });
}

class DeliveryOrdersLayerTest : public OrderLayerTest {
protected:
    void SetUp() override {
        PosThemedTest::SetUp();
        // Link orders are on for each test; the first case of the banner table switches them off
        // to show that the banner then stays away.
        day.backend.deliveryOn = true;
        // The list of opened links is shared, so links left from an earlier test would upset a
        // test that counts them.
        openedLinks().clear();
    }

    /// The back end's inbox, as the device just polled it.
    void offer(const QList<DeliveryOrder>& orders) {
        // The back end's list and the inbox get the same orders, so the two agree when a tap
        // starts a step on one of them.
        day.backend.demoDeliveryOrders() = orders;
        model.inbox().updateDeliveryInbox(orders);
    }

    // Each call makes a new layer, so tests that call it in a loop reset `window` at the end of
    // each pass.
    void show(std::optional<PosWorker> worker) {
        layer = new DeliveryOrdersLayer(model.business(), model.inbox(), model.tickets(), model.clock(),
                                        std::move(worker), new QWidget);
        showWindow(layer, 760);
    }

    // A hidden label reads as an empty string, and `find` runs only once the label is known to be
    // shown. A table can therefore expect "" for a line that should be absent.
    QString bannerText(const char* key) const {
        const QString line = QString::fromUtf8(key);
        return driver.isShown(line) ? driver.find<ElidedLabel>(line).text() : QString();
    }

    // The label is looked up inside its own card, because cards share label names such as
    // "estado-pedido". A missing card or label gives an empty string, so the comparison fails
    // instead of the test crashing.
    QString cardText(const char* id, const char* key) const {
        const QWidget* card =
            window->findChild<QWidget*>(QStringLiteral("delivery-") + QString::fromUtf8(id));
        const QLabel* label = card ? card->findChild<QLabel*>(QString::fromUtf8(key)) : nullptr;
        return label ? label->text() : QString();
    }

    // May return null when nothing opened, so callers assert on the result before they use it.
    DeliveryOrdersDialog* openDialog() {
        driver.tap(QStringLiteral("aviso-pedidos-enlace-ver"));
        driver.settle();
        return layer->dialog();
    }

    // Declared before `day`, whose initializer uses it: members are built in the order they are
    // declared. `model` refers into `day` and has to follow it for the same reason.
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(limaAt(12));
    BackedModel<ScriptedBackend> day{clock, ScriptedBackend::Acting::linkedInbox};
    PosData& model = day.model;
    DeliveryOrdersLayer* layer = nullptr;
};

TEST_F(DeliveryOrdersLayerTest, TheBannerFollowsNewAndSeenOrders) {
    struct Case {
        const char* name;
        bool deliveryOn;
        QList<DeliveryOrder> orders;
        std::optional<PosWorker> worker;
        QString first;
        QString second;
        bool seenButton;
        QString open;
    };
    const DeliveryOrder ana = linkOrder({.id = "d1", .number = "57", .customer = "Ana"});
    const DeliveryOrder luis = linkOrder({.id = "d2", .number = "58", .customer = "Luis"});
    const DeliveryOrder seenA = linkOrder({.id = "d3", .number = "59", .seen = true});
    const DeliveryOrder seenB = linkOrder({.id = "d4", .number = "60", .seen = true});
    // In "one new of three" the new order sits between two seen ones, so a banner that simply took
    // the first order would name 59 instead of 57. With no worker the banner still announces the
    // order, but offers neither button.
    const QList<Case> cases = {
        {"link orders off", false, {ana}, marta(), QString(), QString(), false, QString()},
        {"two new for a cashier",
         true,
         {ana, luis},
         marta(),
         QStringLiteral("2 pedidos nuevos por WhatsApp"),
         QStringLiteral("Revisa el WhatsApp del local. Suena hasta que alguien toque «Visto»."),
         false,
         QStringLiteral("Ver pedidos")},
        {"one new of three",
         true,
         {seenA, ana, seenB},
         marta(),
         QStringLiteral("Pedido por WhatsApp · 57 · Ana · ") + Money(5600).format(),
         QStringLiteral("Revisa el WhatsApp del local. Suena hasta que alguien toque «Visto»."),
         true,
         QStringLiteral("Ver pedidos")},
        {"all seen",
         true,
         {seenA},
         marta(),
         QStringLiteral("Pedidos por enlace · 1 por cobrar"),
         QString(),
         false,
         QStringLiteral("Ver pedido")},
        {"no worker",
         true,
         {ana},
         std::nullopt,
         QStringLiteral("Pedido por WhatsApp · 57 · Ana · ") + Money(5600).format(),
         QStringLiteral("Revisa el WhatsApp del local. Ingresa tu PIN para atenderlo."),
         false,
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        day.backend.deliveryOn = c.deliveryOn;
        offer(c.orders);
        show(c.worker);
        // An empty first line in the table stands for no banner at all, not for a banner without
        // words.
        EXPECT_EQ(layer->banner() != nullptr, !c.first.isEmpty());
        EXPECT_EQ(bannerText("aviso-pedidos-enlace-titulo"), c.first);
        EXPECT_EQ(bannerText("aviso-pedidos-enlace-detalle"), c.second);
        EXPECT_EQ(driver.isShown(QStringLiteral("aviso-pedidos-enlace-detalle")), !c.second.isEmpty())
            << "an empty second line takes no room";
        EXPECT_EQ(driver.isShown(QStringLiteral("aviso-pedidos-enlace-visto")), c.seenButton);
        const QString open = QStringLiteral("aviso-pedidos-enlace-ver");
        EXPECT_EQ(driver.isShown(open) ? driver.find<QPushButton>(open).text() : QString(), c.open);
        // Spaces in the case name become underscores: "all seen" is saved as
        // "pedidos_enlace_aviso_all_seen".
        saveScreenshot(window.get(),
                       QStringLiteral("pedidos_enlace_aviso_") + QString::fromUtf8(c.name).replace(' ', '_'));
        window.reset();
    }
}

TEST_F(DeliveryOrdersLayerTest, TheDemonstrationShowsNoBanner) {
    BackedModel<DemoBackend> demoDay{clock};
    PosData& demo = demoDay.model;
    demoDay.backend.demoDeliveryOrders() = {linkOrder({})};
    demo.inbox().updateDeliveryInbox(demoDay.backend.demoDeliveryOrders());
    // Without waiting orders the banner would be missing anyway, and the check below would prove
    // nothing.
    ASSERT_FALSE(demo.inbox().deliveryOrders().isEmpty());
    auto* demoLayer = new DeliveryOrdersLayer(demo.business(), demo.inbox(), demo.tickets(), demo.clock(),
                                              nora(), new QWidget);
    showWindow(demoLayer);
    EXPECT_EQ(demoLayer->banner(), nullptr);
    // `demoDay` is local and ends with this function, while `window` belongs to the fixture and
    // would outlive it. The layer keeps references into the demonstration's model, so its window
    // has to go first.
    window.reset();
}

TEST_F(DeliveryOrdersLayerTest, TheBannersVistoMarksTheOneNewOrderSeen) {
    offer({linkOrder({.id = "d3", .seen = true}), linkOrder({.id = "d1"})});
    show(marta());
    driver.tap(QStringLiteral("aviso-pedidos-enlace-visto"));
    (void)test::WidgetDriver::waitUntil(
        [&] { return bannerText("aviso-pedidos-enlace-titulo").startsWith("Pedidos por"); });
    // Both orders count as still to be charged, the one seen before and the one just marked. The
    // result of the wait is dropped because a wait that ran out shows up here, with the title that
    // was on screen.
    EXPECT_EQ(bannerText("aviso-pedidos-enlace-titulo"), QStringLiteral("Pedidos por enlace · 2 por cobrar"));
    // Index 1 is d1, the order that was offered as new.
    EXPECT_FALSE(model.inbox().deliveryUnseen(model.inbox().deliveryOrders()[1]));
}

TEST_F(DeliveryOrdersLayerTest, TheBannerTurnsFromRedToTheBrandOnceSeen) {
    const QColor red = QColor::fromRgba(TepaliColors::kDanger);
    const QColor brand = QColor::fromRgba(TepaliColors::kBrandPurple);
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        MotionPreference::setCurrent(std::make_shared<FixedMotionPreference>(reduced));
        offer({linkOrder({})});
        show(marta());
        EXPECT_EQ(layer->banner()->fill(), red);

        offer({linkOrder({.seen = true})});
        // Makes sure the banner has taken in the seen order; otherwise a red fill below could just
        // mean that nothing had happened yet.
        ASSERT_EQ(bannerText("aviso-pedidos-enlace-titulo"),
                  QStringLiteral("Pedidos por enlace · 1 por cobrar"));
        // Read straight after the change, before the event loop has moved the animation on: with
        // motion the fill is still red, and with reduced motion it has already jumped to the
        // brand's colour.
        EXPECT_EQ(layer->banner()->fill(), reduced ? brand : red);
        EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return layer->banner()->fill() == brand; }));
        window.reset();
    }
}

TEST_F(DeliveryOrdersLayerTest, ScreenReadersHearTheBannerWhenWhatItSaysChanges) {
    // Listens from before the layer exists, so that the banner's first announcement is counted
    // too.
    const SpokenAlerts spoken;
    const QString banner = QStringLiteral("aviso-pedidos-enlace");
    offer({linkOrder({.id = "d3", .seen = true}), linkOrder({.id = "d1"})});
    show(marta());
    EXPECT_EQ(spoken.names(), QStringList{banner});

    // The banner is rebuilt while "Visto" is under way, with the same words: nothing is said then.
    driver.tap(QStringLiteral("aviso-pedidos-enlace-visto"));
    (void)test::WidgetDriver::waitUntil(
        [&] { return bannerText("aviso-pedidos-enlace-titulo").startsWith("Pedidos por"); });
    // Leaves time for a surplus announcement to arrive before the count is checked.
    driver.settle();
    EXPECT_EQ(spoken.names(), (QStringList{banner, banner}));
}

TEST_F(DeliveryOrdersLayerTest, ACardShowsWhatItsWorkerMayDo) {
    offer({linkOrder({.id = "d1", .location = DeliveryLocation(-12.0464, -77.0428)})});
    show(marta());
    // The dialog is made directly with `delia()`, because one opened from the banner would act for
    // the layer's worker, who is `marta()` here.
    auto* dialog =
        new DeliveryOrdersDialog(window.get(), model.inbox(), model.tickets(), model.clock(), delia());
    dialog->open();
    driver.settle();
    // A waiter takes orders but does not charge them.
    EXPECT_TRUE(enabled(QStringLiteral("descartar-d1")));
    EXPECT_TRUE(enabled(QStringLiteral("visto-d1")));
    EXPECT_FALSE(enabled(QStringLiteral("cargar-d1")));
    EXPECT_EQ(cardText("d1", "aviso-cobro"), QStringLiteral("Para cobrarlo, pide a caja que lo cargue."));
    // The card groups the nine digits in threes, while the copy button further down puts them on
    // the clipboard without spaces.
    EXPECT_EQ(cardText("d1", "celular-pedido"), QStringLiteral("Cel. 987 654 321"));
    EXPECT_EQ(cardText("d1", "estado-pedido"), QStringLiteral("Nuevo: revisa el WhatsApp"));
    EXPECT_EQ(cardText("d1", "hace-pedido"), QStringLiteral("hace 10 min"));
    saveScreenshot(window.get(), QStringLiteral("pedidos_enlace_tarjeta"));

    driver.tap(QStringLiteral("copiar-celular-d1"));
    driver.settle();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("987654321"));
    EXPECT_EQ(message(), QStringLiteral("Celular copiado"));
    // The test made this dialog itself and deletes it while the window and the model it uses are
    // still there.
    delete dialog;
}

TEST_F(DeliveryOrdersLayerTest, TheStatusSaysWhoIsChargingForHalfAnHour) {
    struct Case {
        int minutesAgo;
        QString status;
    };
    // One minute either side of the 30-minute limit: 29 × 60 = 1740 seconds is still under 1800,
    // while 1860 is past it and the status falls back to who saw the order.
    for (const Case& c : QList<Case>{{29, QStringLiteral("Lo está cobrando Rosa (Caja 2)")},
                                     {31, QStringLiteral("Visto por Marta")}}) {
        SCOPED_TRACE(c.minutesAgo);
        offer({linkOrder({.seen = true,
                          .loadedAt = limaAt(12).addSecs(-60 * c.minutesAgo),
                          .loadedBy = QStringLiteral("Rosa"),
                          .loadedDevice = QStringLiteral("Caja 2")})});
        show(marta());
        ASSERT_NE(openDialog(), nullptr);
        EXPECT_EQ(cardText("d1", "estado-pedido"), c.status);
        window.reset();
    }
}

TEST(DeliveryOrderAgo, CountsMinutesThenWholeHours) {
    const QDateTime now = limaAt(12);
    EXPECT_EQ(deliveryOrderAgo(now.addSecs(-59 * 60), now), QStringLiteral("hace 59 min"));
    EXPECT_EQ(deliveryOrderAgo(now.addSecs(-61 * 60), now), QStringLiteral("hace 1 h"));
    // Hours are cut, not rounded: 150 minutes are two and a half hours and read as 2.
    EXPECT_EQ(deliveryOrderAgo(now.addSecs(-150 * 60), now), QStringLiteral("hace 2 h"));
    // A date 30 seconds ahead of `now`, as when two devices' clocks differ, must not give a
    // negative age.
    EXPECT_EQ(deliveryOrderAgo(now.addSecs(30), now), QStringLiteral("recién"));
}

TEST_F(DeliveryOrdersLayerTest, TheChatOpensTheDigitsAndAFailedOpenerSaysSo) {
    // The phone carries a plus sign, spaces, dashes and a piece of query text. Only its digits,
    // 51987654321, may reach the link, so nothing typed in the phone field can add parameters to
    // it.
    offer({linkOrder({.phone = QStringLiteral("+51 987-654-321?text=x")})});
    show(marta());
    DeliveryOrdersDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    driver.tap(QStringLiteral("escribir-cliente-d1"));
    (void)test::WidgetDriver::waitUntil([&] { return dialog->error().has_value(); });
    // The attempt is recorded even though opening fails, so the link and the error it leads to can
    // both be checked.
    ASSERT_EQ(openedLinks().size(), 1);
    EXPECT_EQ(openedLinks().first(), QUrl(QStringLiteral("https://wa.me/51987654321")));
    EXPECT_EQ(dialog->error(), QStringLiteral("No se pudo abrir: https://wa.me/51987654321"));
    driver.settle();
    EXPECT_TRUE(driver.find<OrderNotice>(QStringLiteral("error-pedidos-enlace")).isError());
}

TEST_F(DeliveryOrdersLayerTest, ALoadClosesTheDialogOnce) {
    offer({linkOrder({})});
    show(marta());
    DeliveryOrdersDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // Set up before the tap so that no close is missed. After the wait only the spy is read, since
    // `dialog` may already be deleted by then.
    QSignalSpy finished(dialog, &QDialog::finished);
    driver.tap(QStringLiteral("cargar-d1"));
    (void)test::WidgetDriver::waitUntil([&] { return layer->dialog() == nullptr; });
    // Gives a second close the chance to happen before the signals are counted.
    driver.settle();
    EXPECT_EQ(layer->dialog(), nullptr);
    EXPECT_EQ(finished.size(), 1);
    // An open ticket shows that the dialog closed because the order was loaded, not for some other
    // reason.
    ASSERT_TRUE(model.tickets().editor().ticket());
}

TEST_F(DeliveryOrdersLayerTest, ANoticeShowsOnce) {
    offer({linkOrder({})});
    // Raised before the layer exists, so the layer must not show it when it is built.
    model.inbox().raiseDeliveryNotice(QStringLiteral("antes de la capa"));
    show(marta());
    EXPECT_EQ(message(), QString());
    model.inbox().raiseDeliveryNotice(QStringLiteral("Pedido 57 ya no está: lo atendió otro equipo"));
    driver.settle();
    EXPECT_EQ(message(), QStringLiteral("Pedido 57 ya no está: lo atendió otro equipo"));
    // With the first message hidden, a notice shown again by the model change below would stand
    // out as a new message.
    for (QWidget* shown : window->findChildren<QWidget*>(QStringLiteral("mensaje-flotante"))) {
        shown->hide();
    }
    model.notifyChanged();
    driver.settle();
    EXPECT_EQ(message(), QString());
}

} // namespace
} // namespace tepali
