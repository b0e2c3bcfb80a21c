/*
 * Checks a linked device as a whole: what it answers before its first pull, and how one round of
 * work survives a restart. The long test refreshes, sells into the local file, uploads, and starts
 * the same device again without a refresh, so what it finds then comes from that file. A table of
 * cases at the end covers how stored lists of ids are decoded.
 */
#include "apps/tepali_pos/data/linked/linked_backend.h"

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/testing/linked_pos.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using test::awaitTask;
using test::LinkedBusiness;
using test::LinkedPos;

// Unlike a fixture that starts its device, this one only builds it: each test calls start()
// itself, because the state before the first refresh is part of what is checked. The business is
// declared first, as the device is built on it.
class LinkedBackendTest : public ::testing::Test {
protected:
    LinkedBusiness business;
    LinkedPos device{business, QStringLiteral("caja-a"), QStringLiteral("B01"), QStringLiteral("A")};
};

TEST_F(LinkedBackendTest, BeforeTheFirstPullTheModelAnswersFromTheIdentity) {
    PosData& model = device.start();

    EXPECT_FALSE(device.backend().configuration().hasStaff());
    EXPECT_TRUE(model.products().isEmpty());
    EXPECT_TRUE(model.tables().isEmpty());
    // The business and device names and the receipt series are known without any pull, while
    // products, tables and staff are still missing. A worker who is not known yet gets the general
    // word "Trabajador" and not an empty name.
    EXPECT_EQ(model.businessName(), "Cevichería Rosa");
    EXPECT_EQ(model.workerName(QStringLiteral("rosa")), "Trabajador");
    EXPECT_EQ(model.deviceNameOf(std::nullopt), "Caja A");
    EXPECT_EQ(model.receiptSeries(), "B01");
    EXPECT_EQ(model.kitchen().kitchenOutput(), "screen");
    EXPECT_FALSE(model.printers().supportsWindowsPrinters());
    EXPECT_FALSE(model.printers().supportsBluetoothPrinters());
    EXPECT_EQ(device.backend().configPull().configSyncedAt(), std::nullopt);
}

TEST_F(LinkedBackendTest, SellsIntoItsFileUploadsAndGetsItAllBackAfterARestart) {
    PosData& model = device.start();
    awaitTask(model.refresh());

    ASSERT_TRUE(device.backend().configuration().hasStaff());
    EXPECT_EQ(device.backend().configPull().configError(), std::nullopt);
    // The time of the pull is kept twice: in memory, and as UTC text in the settings, where the
    // next start reads it.
    EXPECT_EQ(device.backend().configPull().configSyncedAt(), business.clock->now());
    EXPECT_EQ(device.setting(device_setting::lastSync), "2026-12-14T17:00:00.000Z");
    EXPECT_EQ(model.tables(),
              (QList<PosTable>{{LinkedBusiness::tableOne, "Mesa 1", QStringLiteral("Salón")},
                               {LinkedBusiness::tableTwo, "Mesa 2", QStringLiteral("Salón")}}));
    EXPECT_EQ(model.workerName(QStringLiteral("rosa")), "Rosa");
    // An id the device has no name for still gives a readable text; only nullopt stands for this
    // device itself.
    EXPECT_EQ(model.deviceNameOf(QStringLiteral("otro")), "otro equipo");
    const std::optional<PosWorker> rosa = awaitTask(model.verifyPin(QStringLiteral("1234")));
    ASSERT_TRUE(rosa.has_value());
    EXPECT_EQ(rosa->name(), "Rosa");
    EXPECT_TRUE(rosa->can(Permission::cashOpen));
    // A wrong PIN is answered with no worker, not with an error.
    EXPECT_EQ(awaitTask(model.verifyPin(QStringLiteral("9999"))), std::nullopt);

    const Ticket saved = awaitTask(model.tickets().saveToTable(
        device.ticketOn(QStringLiteral("t-1"), LinkedBusiness::tableOne, 2), LinkedPos::admin()));
    // Uploading before the restart empties the queue, so the zero expected after it shows that
    // sent operations do not come back as pending.
    awaitTask(device.backend().uploads().uploadPending());
    EXPECT_EQ(device.backend().uploads().pendingUploads(), 0);
    EXPECT_EQ(device.backend().uploads().uploadError(), std::nullopt);
    EXPECT_EQ(device.backend().uploads().uploadedAt(), business.clock->now());
    EXPECT_FALSE(business.sync.operationsOf(LinkedBusiness::businessId, device.deviceId).isEmpty());
    // The kitchen took two dishes off the counted stock.
    EXPECT_EQ(model.products().constFirst().stockQty(), 18);

    // No refresh follows. Staff, the time of the last pull, the open ticket, its kitchen order and
    // the stock of 18 (20 less the two dishes) must all be read from the file.
    PosData& restarted = device.start();

    EXPECT_TRUE(device.backend().configuration().hasStaff());
    EXPECT_EQ(device.backend().configPull().configSyncedAt(), business.clock->now());
    ASSERT_EQ(restarted.tickets().openTickets().size(), 1);
    EXPECT_EQ(restarted.tickets().openTickets().constFirst().id(), "t-1");
    EXPECT_EQ(restarted.tickets().openTickets().constFirst().orderNumber(), saved.orderNumber());
    EXPECT_EQ(restarted.kitchen().kitchenOrdersOf(QStringLiteral("t-1")).size(), 1);
    EXPECT_EQ(restarted.products().constFirst().stockQty(), 18);
    EXPECT_EQ(device.backend().uploads().pendingUploads(), 0);
    // The order counter goes on from the stored one.
    const OrderNumber next = restarted.tickets().takeOrderNumber(business.clock->now());
    // The saved ticket took the first number, so the next one is A-2; a counter that began anew
    // would give A-1 a second time.
    EXPECT_EQ(next.format(), QStringLiteral("A-2"));
}

TEST(LinkedBackendDecodeIdsTest, KeepsOnlyTheTextsOfAJsonArray) {
    // Missing, empty, cut-off and non-array texts all give an empty list and never an error, since
    // start-up passes the stored printed documents through here. In the mixed array the 2 and the
    // null are dropped, and "d1" and "d2" keep their order.
    const std::pair<std::optional<QString>, QStringList> cases[] = {
        {std::nullopt, {}},
        {QString(), {}},
        {QStringLiteral("[\"d1\", 2, null, \"d2\"]"), {QStringLiteral("d1"), QStringLiteral("d2")}},
        {QStringLiteral("[\"d1\""), {}},
        {QStringLiteral("{\"d1\": true}"), {}},
        {QStringLiteral("\"d1\""), {}},
    };
    for (const auto& [text, ids] : cases) {
        // A case without text is shown as "(nada)" when it fails, so that it can be told from the
        // empty one.
        EXPECT_EQ(LinkedBackend::_decodeIds(text), ids)
            << text.value_or(QStringLiteral("(nada)")).toStdString();
    }
}

} // namespace
} // namespace tepali
