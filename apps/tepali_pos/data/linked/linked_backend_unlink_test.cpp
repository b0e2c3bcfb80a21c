/*
 * Runs a linked point of sale against a test server and checks when an unlink is refused, with
 * which sentence, and which requests got out before that. Each case first brings the outbox into a
 * state through faults, refusals or a sign-out, then reads the blocker, the losses or the error of
 * the unlink. The server's own devices table shows whether the device is still linked.
 */
#include "apps/tepali_pos/data/linked/linked_backend.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "apps/tepali_pos/data/device/device_unlinking.h"
#include "apps/tepali_pos/data/documents/pos_customers.h"
#include "apps/tepali_pos/data/testing/linked_pos.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using test::awaitError;
using test::awaitTask;
using test::Fault;
using test::LinkedBusiness;
using test::LinkedPos;

const QString kPush = QStringLiteral("/rest/v1/rpc/sync_push");
const QString kUnlinkSelf = QStringLiteral("/rest/v1/rpc/device_unlink_self");

CustomerSnapshot customer(const char* dni, const char* name) {
    return CustomerSnapshot(CustomerDocType::dni, QString::fromLatin1(dni), QString::fromUtf8(name));
}

class LinkedBackendUnlinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        awaitTask(model.refresh());
        business.server.clearRequests();
    }

    /// Saves a customer: one operation for the server.
    void saveCustomer(const char* dni, const char* name) {
        awaitTask(model.customers().saveCustomer(customer(dni, name), LinkedPos::admin()));
        // This returns only after the run has read its counts, so a test can rely on the pending
        // and rejected numbers right after a save, even when the push failed.
        awaitTask(device.backend().uploads().uploadPending());
    }

    // Really runs the unlink and expects it to fail with a PosActionException, whose text is what
    // the cashier would read.
    QString refusal() {
        return awaitError<PosActionException>(model.unlinking().unlinkDevice(LinkedPos::admin()))->message();
    }

    // Reads the server's row and not the device's own state; a row without the field counts as
    // inactive.
    bool listedActive() const {
        return business.server.tables()
            .row(QStringLiteral("devices"), device.deviceId)
            ->value("active", false);
    }

    // The order matters: the device is built on the business, and the model is a reference into
    // the device, so each must be declared after what it uses.
    LinkedBusiness business;
    LinkedPos device{business, QStringLiteral("caja-a"), QStringLiteral("B01"), QStringLiteral("A")};
    PosData& model = device.start();
};

// An operation is left waiting on purpose. Without it, the empty list of pushes at the end would
// not show that the ticket was checked before the upload.
TEST_F(LinkedBackendUnlinkTest, AHalfBuiltTicketRefusesBeforeAnyUpload) {
    business.server.addFault({kPush, Fault::drop(), 0, 100});
    saveCustomer("41872603", "Rosa Paredes");
    business.server.clearRequests();
    model.tickets().editor().setTicket(device.ticketOn(QStringLiteral("t-1"), LinkedBusiness::tableOne));

    EXPECT_EQ(refusal(),
              QStringLiteral("Hay una cuenta a medio armar en Ventas: guárdala, cóbrala o vacíala antes de "
                             "desvincular"));
    EXPECT_TRUE(business.server.requestsTo(kPush).isEmpty());
    EXPECT_TRUE(listedActive());
}

TEST_F(LinkedBackendUnlinkTest, OperationsThatCannotReachTheServerRefuseUnlessItUnlinkedTheDevice) {
    business.server.addFault({kPush, Fault::drop(), 0, 100});
    saveCustomer("41872603", "Rosa Paredes");
    saveCustomer("10203040", "Luis Quispe");
    saveCustomer("50607080", "Ana Flores");
    business.server.clearRequests();

    EXPECT_EQ(refusal(),
              QStringLiteral("Quedan 3 cambios por subir al servidor: conéctate a internet y espera a que "
                             "se suban"));
    // The refusal comes after a fresh attempt to upload, but before the server is asked to unlink.
    EXPECT_FALSE(business.server.requestsTo(kPush).isEmpty());
    EXPECT_TRUE(business.server.requestsTo(kUnlinkSelf).isEmpty());
    EXPECT_TRUE(listedActive());

    // Once the server lists the device as unlinked, the unlink goes on and asks the server.
    business.server.tables().update(QStringLiteral("devices"), device.deviceId, Json{{"active", false}});
    // This sentence is no longer the one about the 3 pending changes, which shows that they did
    // not stop the unlink this time.
    EXPECT_EQ(refusal(), QStringLiteral("Este equipo no está vinculado"));
    EXPECT_EQ(business.server.requestsTo(kUnlinkSelf).size(), 1);
}

TEST_F(LinkedBackendUnlinkTest, ARefusedOperationNamesItsReason) {
    business.sync.setRefusal(
        [](const Json&) -> std::optional<QString> { return QStringLiteral("RUC inválido"); });
    saveCustomer("41872603", "Rosa Paredes");

    // The single operation is both pending and rejected, and the rejection wins; tested the other
    // way round, the text would ask the cashier to wait for the connection.
    EXPECT_EQ(
        model.unlinking().unlinkBlocker(),
        QStringLiteral("Hay 1 cambio que el servidor rechazó (RUC inválido): revísalo en Configuración → "
                       "Sincronización o pide ayuda a Tepali antes de desvincular"));
    // The session is still there, so nothing counts as lost yet.
    EXPECT_TRUE(model.unlinking().unlinkLosses().isEmpty());
}

TEST_F(LinkedBackendUnlinkTest, WithoutASessionTheLossesAreListedAndTheUnlinkGoesOn) {
    // Only the first customer is refused. The two saved after the sign-out never reach the server,
    // which gives 3 pending, 1 of them rejected, and so 2 that did not arrive.
    business.sync.setRefusal([](const Json& op) -> std::optional<QString> {
        if (op["payload"].value("doc_number", "") == "41872603") {
            return QStringLiteral("RUC inválido");
        }
        return std::nullopt;
    });
    saveCustomer("41872603", "Rosa Paredes");
    device.signOut();
    saveCustomer("10203040", "Luis Quispe");
    saveCustomer("50607080", "Ana Flores");
    ASSERT_EQ(device.backend().uploads().rejectedUploads(), 1);
    ASSERT_EQ(device.backend().uploads().pendingUploads(), 3);

    EXPECT_EQ(model.unlinking().unlinkLosses(),
              (QStringList{QStringLiteral("1 cambio que el servidor rechazó"),
                           QStringLiteral("2 cambios que no llegaron al servidor")}));
    // Nothing is thrown although the outbox is not empty, and the server gets no unlink request,
    // since there is no session to send it with.
    awaitTask(model.unlinking().unlinkDevice(LinkedPos::admin()));
    EXPECT_TRUE(business.server.requestsTo(kUnlinkSelf).isEmpty());
}

TEST_F(LinkedBackendUnlinkTest, ASessionLostDuringTheUnlinkRefusesWithTheBlocker) {
    business.sync.setRefusal(
        [](const Json&) -> std::optional<QString> { return QStringLiteral("RUC inválido"); });
    saveCustomer("41872603", "Rosa Paredes");
    // The delayed push keeps the unlink waiting for its upload, so the sign-out after 50 ms falls
    // in the middle of it. The session is there at the start and gone by the time the blocker
    // counts.
    business.server.addFault({kPush, Fault::delay(1500)});
    QTimer::singleShot(50, &model, [this] { device.client->auth().signOut(); });

    EXPECT_EQ(refusal(),
              QStringLiteral("Hay 1 cambio que el servidor rechazó (RUC inválido): revísalo en "
                             "Configuración → Sincronización o pide ayuda a Tepali antes de desvincular"));
    EXPECT_TRUE(listedActive());
    // Once the session is gone the same operation turns into a loss. With 1 pending and 1 rejected
    // nothing is left waiting, so there is no second line.
    EXPECT_EQ(model.unlinking().unlinkLosses(),
              QStringList{QStringLiteral("1 cambio que el servidor rechazó")});
}

} // namespace
} // namespace tepali
