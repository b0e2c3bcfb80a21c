/*
 * Checks when the linked back end pulls its configuration, in full or from its cursors, and what
 * it makes of the mirrored rows. The fixture tests start one till against a test server and move
 * the clock by hand, then look at the requests made, the stored settings and the state of the
 * parts. The reload tests build their own business, put rows on the server before the device
 * pulls, and compare what comes out with a table or with literal values. Pulls are awaited to
 * their end, except where a test needs to look at one under way.
 */
#include "apps/tepali_pos/data/linked/linked_backend.h"

#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/testing/linked_pos.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/mirror/mirror_store.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/database_hold.h"
#include "testing/captured_warnings.h"

namespace tepali {
namespace {

using test::awaitTask;
using test::CapturedWarnings;
using test::Fault;
using test::LinkedBusiness;
using test::LinkedPos;

// A pull that reads the products asks this path once, so counting its requests tells whether a
// pull happened.
const QString kProducts = QStringLiteral("/rest/v1/products");

/// The cursor a configuration read started from.
qint64 askedAfter(const test::FakeRequest& request) {
    // The parameter holds a three-character operator before the number, so gt.42 gives 42. A
    // result of 0 means there was no earlier row to go on from.
    return request.query.queryItemValue(QStringLiteral("sync_seq")).mid(3).toLongLong();
}

class LinkedBackendConfigTest : public ::testing::Test {
protected:
    // The order of the members matters: the device is built over the business, and the model is a
    // reference into the started device.
    LinkedBusiness business;
    LinkedPos device{business, QStringLiteral("caja-a"), QStringLiteral("B01"), QStringLiteral("A")};
    PosData& model = device.start();
};

TEST_F(LinkedBackendConfigTest, TwelveHoursAfterTheLastFullPullTheNextOneIsFull) {
    // The first pull finds no stored time of a full pull and is therefore full itself; the clock
    // stands at 17:00 UTC.
    awaitTask(model.refresh());
    EXPECT_EQ(device.setting(device_setting::lastFullSync), "2026-12-14T17:00:00.000Z");

    // Within the twelve hours a pull goes on from the cursors.
    business.clock->advance(6 * 3600 * 1000);
    // Clears the requests of the pull before, so that the counts below belong to the next one
    // alone.
    business.server.clearRequests();
    awaitTask(model.refresh());
    ASSERT_EQ(business.server.requestsTo(kProducts).size(), 1);
    EXPECT_GT(askedAfter(business.server.requestsTo(kProducts).constFirst()), 0);
    // A pull from the cursors must leave this time alone; if it moved it, regular pulls would put
    // off the full one forever.
    EXPECT_EQ(device.setting(device_setting::lastFullSync), "2026-12-14T17:00:00.000Z");

    // Now 43,201 seconds have passed since the full pull, one more than twelve hours. The extra
    // second is needed because the age has to exceed the limit, not just reach it.
    business.clock->advance(6 * 3600 * 1000 + 1000);
    business.server.clearRequests();
    awaitTask(model.refresh());

    ASSERT_EQ(business.server.requestsTo(kProducts).size(), 1);
    // Asking from 0 shows that the cursors were reset before the pull.
    EXPECT_EQ(askedAfter(business.server.requestsTo(kProducts).constFirst()), 0);
    EXPECT_EQ(device.setting(device_setting::lastFullSync), "2026-12-15T05:00:01.000Z");
    EXPECT_EQ(device.setting(device_setting::lastSync), "2026-12-15T05:00:01.000Z");
    // The product was sent a second time and must replace its row, not add another.
    EXPECT_EQ(model.products().size(), 1);
}

// A full pull reloads even when the backend sends nothing: what the device holds may have changed
// under the model all the same.
TEST_F(LinkedBackendConfigTest, AFullPullWithNoRowsStillReloads) {
    awaitTask(model.refresh());
    // Deletes the row behind the model's back: the model goes on listing the product until
    // something reads the mirror again.
    device.execute(QStringLiteral("DELETE FROM mirror_rows WHERE entity = 'products'"));
    business.clock->advance(12 * 3600 * 1000 + 1000);
    // GET requests now answer with an empty array, so the pull reports no rows and no deletions,
    // and only its being full can cause the reload.
    business.server.addFault({QStringLiteral("/rest/v1/*"), Fault::rawJson(200, "[]"), 0, 1000, "GET"});

    // No sequences make the pull outright, and false keeps an operations sync from following it.
    awaitTask(device.backend().configPull()._refreshConfig(std::nullopt, false));

    // Rules out a failed pull, which would end before the reload.
    ASSERT_EQ(device.backend().configPull().configError(), std::nullopt);
    EXPECT_EQ(device.setting(device_setting::lastFullSync), "2026-12-15T05:00:01.000Z");
    EXPECT_TRUE(model.products().isEmpty());
}

TEST_F(LinkedBackendConfigTest, WithAFreshOperationsFeedAndNoNewerSequencesTheTickOnlyUploads) {
    // The sequence that the operations feed reports for the products. The refresh that follows
    // also syncs the operations, which is how the back end learns it; the assertion below makes
    // sure that it did.
    business.sync.setConfig(Json{{"products", 1}});
    awaitTask(model.refresh());
    ASSERT_TRUE(device.backend().operationsSync().changedTables().has_value());
    const QDateTime confirmed = business.clock->now();

    // One minute later the feed is still within its two minutes, so the tick asks about changes
    // before it pulls anything.
    business.clock->advance(60'000);
    business.server.clearRequests();
    awaitTask(device.backend().configPull()._scheduledRefresh());

    EXPECT_TRUE(business.server.requestsTo(kProducts).isEmpty());
    // The time of the last sync stands still because the tick ended before a pull.
    EXPECT_EQ(device.backend().configPull().configSyncedAt(), confirmed);

    // A feed older than two minutes no longer vouches for the configuration.
    business.clock->advance(61'000);
    // The feed is now 60 + 61 = 121 seconds old, one over the limit, so the tick pulls without
    // asking first.
    awaitTask(device.backend().configPull()._scheduledRefresh());
    EXPECT_EQ(business.server.requestsTo(kProducts).size(), 1);
    EXPECT_EQ(device.backend().configPull().configSyncedAt(), business.clock->now());
}

TEST_F(LinkedBackendConfigTest, AFailingPullKeepsTheConfiguration) {
    awaitTask(model.refresh());
    const QDateTime pulled = business.clock->now();
    business.clock->advance(60'000);
    // The fault is spent on one request: the last refresh of this test succeeds without its being
    // removed.
    business.server.addFault({kProducts, Fault::drop()});

    // The task runs up to its first wait as soon as it is called, so the flag can be seen before
    // anything is awaited.
    auto pulling = model.refresh();
    EXPECT_TRUE(device.backend().configPull().refreshing())
        << "a pull asked for shows as running before its first wait";
    awaitTask(std::move(pulling));

    EXPECT_EQ(device.backend().configPull().configError(),
              "Sin internet: se usan los datos guardados en este equipo");
    EXPECT_FALSE(device.backend().configPull().refreshing());
    // A failed pull must not pass for a sync, so the time of the last good one stays, along with
    // the products and the staff it brought.
    EXPECT_EQ(device.backend().configPull().configSyncedAt(), pulled);
    EXPECT_EQ(model.products().size(), 1);
    EXPECT_TRUE(device.backend().configuration().hasStaff());

    awaitTask(model.refresh());
    EXPECT_EQ(device.backend().configPull().configError(), std::nullopt);
}

TEST_F(LinkedBackendConfigTest, AWorkerWhoLeftTheStaffIsForgottenOnceTheStaffIsKnown) {
    const PosWorker ghost(QStringLiteral("se-fue"), QStringLiteral("Lucho"), QStringLiteral("Mozo"), {},
                          BaseRole::waiter);
    // Stores an id that the business's staff does not contain.
    model.rememberWorker(ghost);

    // Nothing has been pulled yet, so the mirror holds no staff. An empty list proves nothing
    // about the worker, and the id has to survive this reload.
    awaitTask(device.backend().configuration()._reload());
    EXPECT_EQ(device.backend().configuration().alertsWorkerId(), "se-fue");

    awaitTask(model.refresh());
    EXPECT_EQ(device.backend().configuration().alertsWorkerId(), std::nullopt);
    // Forgetting is stored as an empty text, which start-up reads as no worker; otherwise the id
    // would be back after a restart.
    EXPECT_EQ(device.setting(device_setting::alertsLastWorker), "");
}

// A sync's configuration reload and a dish marked sold out overlap; the older one must not end by
// putting back the catalogue it read before the change.
TEST_F(LinkedBackendConfigTest, AnOlderReloadNeverReplacesTheCatalogueOfANewerOne) {
    awaitTask(model.refresh());
    ASSERT_TRUE(model.products().constFirst().available());
    LinkedConfiguration& configuration = device.backend().configuration();

    // The sync's reload reads the catalogue first; the rest of its reads wait behind the hold, issued
    // after the sold-out dish is stored and read again.
    const MirrorStore mirror(device.database);
    // Each call runs up to its first wait, so the order of these statements is the order in which
    // the work reaches the database: the old catalogue read, the change, the new catalogue read,
    // then the hold. Moving one of them would remove the overlap under test.
    QCoro::Task<> older = configuration._reload();
    QCoro::Task<> soldOut =
        mirror.patch(QStringLiteral("products"), LinkedBusiness::dishId, Json{{"available", false}});
    QCoro::Task<> newer = configuration.reloadCatalog();
    // Held through a pointer so that it can be released in the middle of the test.
    auto hold = std::make_unique<test::DatabaseHold>(*device.database);
    // Only these two are awaited here, since the older reload cannot end while the hold stands;
    // awaiting it now would never return.
    awaitTask(std::move(soldOut));
    awaitTask(std::move(newer));
    ASSERT_FALSE(model.products().constFirst().available());

    // Lets the older reload finish with a catalogue in hand that still lists the dish as
    // available.
    hold.reset();
    awaitTask(std::move(older));

    // The older reload has to drop just its catalogue. Dropping all it read would lose the staff,
    // which the newer call did not load.
    EXPECT_FALSE(model.products().constFirst().available());
    EXPECT_TRUE(configuration.hasStaff()) << "the older reload still brings the rest";
}

// The first fields are the rows given to the server: one for the business and any number for its
// devices. Those from output on are what the device must make of them after one pull, with the
// endpoints as host:port in the order of the hosts.
struct ReloadCase {
    const char* name;
    Json business;
    QList<Json> devices;
    QString output;
    std::optional<QSet<QString>> screenCategories;
    bool qrOrders;
    bool delivery;
    bool kitchenDevice;
    bool otherPos;
    QStringList endpoints;
};

TEST(LinkedBackendReloadTest, ReadsTheBusinessAndDeviceRows) {
    // The first case has qr_orders as a text, which must not switch it on, and an empty category
    // list, which counts as none. The second mixes a text and a number among the categories. In
    // the third, a missing active mark counts as active and the host 3 is passed over. In the
    // fourth, one display is off and the other has its port as a text, so a kitchen device is
    // present but there is no endpoint.
    const ReloadCase cases[] = {
        {"sin salida de cocina ni categorías",
         {{"kitchen_screen_categories", Json::array()}, {"qr_orders", "true"}, {"delivery_enabled", true}},
         {},
         "screen",
         std::nullopt,
         false,
         true,
         false,
         false,
         {}},
        {"impresora y categorías en texto",
         {{"kitchen_output", "printer"},
          {"kitchen_screen_categories", Json::array({"fondos", 7})},
          {"qr_orders", true}},
         {},
         "printer",
         QSet<QString>{QStringLiteral("fondos"), QStringLiteral("7")},
         true,
         false,
         false,
         false,
         {}},
        {"cocina activa sin la marca y otra caja apagada",
         {},
         {{{"id", "cocina-1"},
           {"name", "Cocina"},
           {"app", "cocina"},
           {"lan_port", 7321},
           {"lan_hosts", Json::array({"192.168.1.5", 3, "10.0.0.2"})}},
          {{"id", "caja-b"}, {"name", "Caja B"}, {"app", "pos"}, {"active", false}}},
         "screen",
         std::nullopt,
         false,
         false,
         true,
         false,
         {QStringLiteral("192.168.1.5:7321"), QStringLiteral("10.0.0.2:7321")}},
        {"cocina apagada, puerto en texto y otra caja sin la marca",
         {},
         {{{"id", "cocina-1"},
           {"name", "Cocina"},
           {"app", "cocina"},
           {"active", false},
           {"lan_port", 7321},
           {"lan_hosts", Json::array({"192.168.1.5"})}},
          {{"id", "cocina-2"},
           {"name", "Cocina 2"},
           {"app", "cocina"},
           {"lan_port", "7321"},
           {"lan_hosts", Json::array({"192.168.1.6"})}},
          {{"id", "caja-b"}, {"name", "Caja B"}, {"app", "pos"}}},
         "screen",
         std::nullopt,
         false,
         false,
         true,
         true,
         {}},
    };
    for (const ReloadCase& each : cases) {
        SCOPED_TRACE(each.name);
        // Each case gets its own business and device, so no row or setting carries over to the
        // next.
        LinkedBusiness business;
        Json row = each.business;
        // Set after the case's fields are copied: the reload takes only the row with the device's
        // own business id, so without it the case's values would be ignored.
        row["id"] = LinkedBusiness::businessId;
        row["name"] = "Cevichería Rosa";
        business.putRow(QStringLiteral("businesses"), row);
        for (const Json& device : each.devices) {
            business.putRow(QStringLiteral("devices"), device);
        }
        LinkedPos device(business, QStringLiteral("caja-a"), QStringLiteral("B01"), QStringLiteral("A"));
        PosData& model = device.start();
        awaitTask(model.refresh());

        EXPECT_EQ(model.kitchen().kitchenOutput(), each.output);
        EXPECT_EQ(model.kitchen().kitchenScreenCategories(), each.screenCategories);
        EXPECT_EQ(device.backend().inbox().qrOrdersEnabled(), each.qrOrders);
        EXPECT_EQ(model.inbox().deliveryEnabled(), each.delivery);
        EXPECT_EQ(device.backend().configuration().hasKitchenDevice(), each.kitchenDevice);
        EXPECT_EQ(device.backend().configuration().otherActivePos(), each.otherPos);
        QStringList endpoints;
        for (const KitchenEndpoint& endpoint : device.backend().configuration().kitchenEndpoints()) {
            endpoints.append(endpoint.toString());
        }
        EXPECT_EQ(endpoints, each.endpoints);
        // A switched-off till still has its name, as the third case shows; the general text
        // appears only when there is no row for it.
        EXPECT_EQ(model.deviceNameOf(QStringLiteral("caja-b")),
                  each.devices.isEmpty() ? QStringLiteral("otro equipo") : QStringLiteral("Caja B"));
    }
}

// The port was cast unchecked: 70000, -1 or 1e12 was undefined and 9100.7 was cut to 9100.
TEST(LinkedBackendReloadTest, OnlyWholePortsFromOneTo65535ReachTheKitchenLink) {
    // A null endpoint marks a port that must be refused. 9100.0 is accepted because its value is
    // whole, while 9100.7 is not cut down to fit.
    const struct {
        Json port;
        const char* endpoint;
    } cases[] = {
        {1, "10.0.0.1:1"},         {65535, "10.0.0.2:65535"},
        {9100.0, "10.0.0.3:9100"}, {9100.7, nullptr},
        {70000, nullptr},          {-1, nullptr},
        {1e12, nullptr},           {0, nullptr},
        {"9100", nullptr},         {true, nullptr},
    };
    LinkedBusiness business;
    QStringList expected;
    int refused = 0;
    for (qsizetype i = 0; i < std::ssize(cases); ++i) {
        // The host ends in the case's position counted from 1, so the endpoints written in the
        // table depend on its order: the third case must name 10.0.0.3.
        const QString host = QStringLiteral("10.0.0.%1").arg(i + 1);
        business.putRow(QStringLiteral("devices"), Json{
                                                       {"id", QStringLiteral("cocina-%1").arg(i + 1)},
                                                       {"name", "Cocina"},
                                                       {"app", "cocina"},
                                                       {"lan_port", cases[i].port},
                                                       {"lan_hosts", Json::array({host})},
                                                   });
        if (cases[i].endpoint) {
            expected.append(QString::fromUtf8(cases[i].endpoint));
        } else {
            // Seven of the ten cases end up here, and each has to leave one warning line.
            ++refused;
        }
    }
    // A null port means that none was announced: the display gives no endpoint, but no warning
    // either, so it is not counted among the refused.
    business.putRow(QStringLiteral("devices"), Json{
                                                   {"id", "cocina-sin-puerto"},
                                                   {"name", "Cocina"},
                                                   {"app", "cocina"},
                                                   {"lan_port", nullptr},
                                                   {"lan_hosts", Json::array({"10.0.0.99"})},
                                               });
    LinkedPos device(business, QStringLiteral("caja-a"), QStringLiteral("B01"), QStringLiteral("A"));
    PosData& model = device.start();
    // Set up before the pull, because the warnings are written while its reload reads the device
    // rows.
    const CapturedWarnings warnings;
    awaitTask(model.refresh());

    QStringList endpoints;
    for (const KitchenEndpoint& endpoint : device.backend().configuration().kitchenEndpoints()) {
        endpoints.append(endpoint.toString());
    }
    // Sorted so that the test does not depend on the order in which the mirror returns the rows;
    // the expected list is already in text order.
    endpoints.sort();
    EXPECT_EQ(endpoints, expected);
    const QStringList lines = warnings.in(QStringLiteral("tepali.pos"));
    // Equal numbers show both that no refusal went unreported and that the accepted and the
    // missing ports wrote nothing.
    EXPECT_EQ(lines.size(), refused) << lines.join(u'\n').toStdString();
    // The fifth case is the port 70000, and its line must carry the id of the row.
    EXPECT_EQ(lines.filter(QStringLiteral("cocina-5")).size(), 1) << "the line names the display";
}

TEST(LinkedBackendReloadTest, ReadsTheHeaderDocumentsAndLanKeyOfTheBusinessRow) {
    LinkedBusiness business;
    // A second business with a LAN key of its own, to show that the row is chosen by id and not by
    // being the first.
    business.putRow(QStringLiteral("businesses"), Json{
                                                      {"id", "otro-negocio"},
                                                      {"name", "Otro"},
                                                      {"lan_key", "clave-otra"},
                                                  });
    business.putRow(QStringLiteral("businesses"), Json{
                                                      {"id", LinkedBusiness::businessId},
                                                      {"name", "Cevichería Rosa"},
                                                      {"lan_key", "clave-rosa"},
                                                      {"receipt_ruc", "20123456789"},
                                                      {"einvoice_boleta", true},
                                                  });
    LinkedPos device(business, QStringLiteral("caja-a"), QStringLiteral("B01"), QStringLiteral("A"));
    PosData& model = device.start();
    // Before the first pull the mirror has no row for the business, so there is no header at all
    // rather than an empty one.
    EXPECT_EQ(device.backend().configuration().receiptHeader(), std::nullopt);

    awaitTask(model.refresh());

    EXPECT_EQ(device.backend().configuration().lanKey(), "clave-rosa");
    ASSERT_TRUE(device.backend().configuration().receiptHeader().has_value());
    EXPECT_EQ(device.backend().configuration().receiptHeader()->ruc(), "20123456789");
    EXPECT_TRUE(model.chargeDocuments().boletaEnabled());
    // The row says nothing about facturas, and a missing setting has to read as off.
    EXPECT_FALSE(model.chargeDocuments().facturaEnabled());
}

} // namespace
} // namespace tepali
