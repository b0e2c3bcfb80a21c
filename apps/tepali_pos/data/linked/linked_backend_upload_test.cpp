/*
 * Checks how the linked backend pushes stored operations: runs that overlap, counts that cannot be
 * read, lost connections and refusals. Each case saves through the model, waits on uploadPending
 * and compares the backend's counts and messages with what the test server received. The wait
 * matters because a save does not wait for the upload it starts. The last test needs no device and
 * goes through the error texts alone.
 */
#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/linked/linked_backend.h"

#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/documents/pos_customers.h"
#include "apps/tepali_pos/data/linked/sync/sync_failure_text.h"
#include "apps/tepali_pos/data/testing/linked_pos.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/base/ids.h"
#include "tepali_data/backend/backend_errors.h"
#include "tepali_data/link/require_session.h"
#include "tepali_data/outbox/outbox_repository.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/database_hold.h"
#include "testing/captured_warnings.h"

namespace tepali {
namespace {

using test::awaitTask;
using test::CapturedWarnings;
using test::DatabaseHold;
using test::Fault;
using test::LinkedBusiness;
using test::LinkedPos;
using test::LoggedOperation;

const QString kPushPath = QStringLiteral("/rest/v1/rpc/sync_push");
// The full sentence that describeUploadError gives for a lost connection; the tests compare it
// word for word.
const QString kOffline = QStringLiteral(
    "Sin internet: las ventas están guardadas en este equipo y se subirán solas al volver la conexión");

class LinkedBackendUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        awaitTask(model.refresh());
        // Waits for the uploads of the start-up to end before the requests are cleared, so that
        // each test counts its pushes from zero. It also sets the time of the last success, which
        // the lost connection test relies on.
        awaitTask(device.backend().uploads().uploadPending());
        business.server.clearRequests();
    }

    void save(const QString& id, const QString& tableId) {
        awaitTask(model.tickets().saveToTable(device.ticketOn(id, tableId), LinkedPos::admin()));
    }

    // Declared in the order of use: the device is built on the business, and the model refers into
    // the started device.
    LinkedBusiness business;
    LinkedPos device{business, QStringLiteral("caja-a"), QStringLiteral("B01"), QStringLiteral("A")};
    PosData& model = device.start();
};

TEST_F(LinkedBackendUploadTest, PersistsDuringAPushMakeOneMoreRun) {
    // Holds the first push open long enough for the later saves to arrive while it is in flight.
    business.server.addFault({kPushPath, Fault::delay(1500)});

    save(QStringLiteral("t-1"), LinkedBusiness::tableOne);
    // The returned ticket is kept because the next save adds a line to it.
    const Ticket second = awaitTask(model.tickets().saveToTable(
        device.ticketOn(QStringLiteral("t-2"), LinkedBusiness::tableTwo), LinkedPos::admin()));
    const TicketItem more = TicketItem::fromProduct(model.products().constFirst(), QStringLiteral("t-2-l2"),
                                                    QStringLiteral("rosa"), std::nullopt, 1);
    awaitTask(model.tickets().saveToTable(second.addItem(more), LinkedPos::admin()));
    awaitTask(device.backend().uploads().uploadPending());

    // Three saves and the explicit call ask for an upload, yet there are 2 pushes: one for the
    // first save and one for all that came during it. The request to run again is a flag and not a
    // counter, so several askers share one repeat.
    EXPECT_EQ(business.server.requestsTo(kPushPath).size(), 2);
    EXPECT_EQ(device.backend().uploads().pendingUploads(), 0);
    EXPECT_EQ(device.pendingInFile(), 0);
}

// A caller who joins a run while it reads its counts is told when that run ends: the run must have
// pushed his operation by then, or a lock is released before the last save reached the server.
TEST_F(LinkedBackendUploadTest, AnUploadAskedForWhileTheCountsAreReadIsPushedByThatRun) {
    // Not awaited here: the run has started and stays in flight while the rest is set up.
    auto first = device.backend().uploads().uploadPending();
    // A second outbox over the same database stores the operation without going through the
    // backend, so nothing but the call below asks for its upload.
    const OutboxRepository outbox(
        device.database, [] { return newUuidV7(); }, business.clock);
    auto stored = outbox.enqueue(QStringLiteral("customers"),
                                 Json{{"id", "c-1"}, {"business_id", LinkedBusiness::businessId}});
    // The run found the outbox empty before the operation was stored; its count read waits here.
    auto hold = std::make_unique<DatabaseHold>(*device.database);
    // The store was asked for before the hold was taken, so it can still finish, while the run's
    // count read has to wait.
    awaitTask(std::move(stored));

    // The run is not over, so this call joins it and sets the flag for one more pass. The hold may
    // be released only afterwards; otherwise the run could end first and this call would start a
    // run of its own.
    auto second = device.backend().uploads().uploadPending();
    hold.reset();
    awaitTask(std::move(first));
    awaitTask(std::move(second));

    // The first pass had nothing to send, so the one request belongs to the repeat.
    EXPECT_EQ(business.server.requestsTo(kPushPath).size(), 1);
    EXPECT_EQ(device.pendingInFile(), 0);
    EXPECT_EQ(device.backend().uploads().pendingUploads(), 0);
}

// Once the sale is stored the charge has happened: an outbox that cannot be counted must not turn
// it into a failure, or the cashier's retry would store a second sale under the same number.
TEST_F(LinkedBackendUploadTest, AStoredChargeOrCustomerStaysDoneWhenTheCountCannotBeRead) {
    // Opens the cash and uploads that first, so that the count kept below is a settled one.
    awaitTask(model.cash().openCash(Money(10000), LinkedPos::admin()));
    awaitTask(device.backend().uploads().uploadPending());
    // The last count that could be read; every failed read from here on must leave it as it is.
    const qint64 counted = device.backend().uploads().pendingUploads();
    // The operations still go into the outbox, but any read of it fails.
    device.execute(QStringLiteral(
        "CREATE TEMP VIEW outbox_ops AS SELECT id, entity, payload_json, created_at, attempts, last_error, "
        "synced_at + abs(-9223372036854775807 - 1) AS synced_at FROM main.outbox_ops"));
    // SQLite looks in the temp schema before main, so the plain name outbox_ops now means the
    // view. A view takes no inserts by itself, so the trigger hands each row to the real table.
    // Reads fail on synced_at: abs() of the smallest 64-bit integer has no positive result, and
    // SQLite raises an overflow error.
    device.execute(QStringLiteral(
        "CREATE TEMP TRIGGER keep_ops INSTEAD OF INSERT ON outbox_ops BEGIN INSERT INTO main.outbox_ops "
        "(id, entity, payload_json, created_at) VALUES (NEW.id, NEW.entity, NEW.payload_json, "
        "NEW.created_at); "
        "END"));
    // Starts only now, so the lines collected are those of the charges and the customer.
    const CapturedWarnings warnings;

    const auto charge = [this](const QString& ticketId) {
        return awaitTask(
            model.charge({.ticket = device.ticketOn(ticketId, LinkedBusiness::tableOne),
                          .payments = {Payment(model.business().paymentMethods().constFirst(), Money(3200))},
                          .kind = SaleDocumentKind::saleNote,
                          .worker = LinkedPos::admin()}));
    };
    const ClosedSale first = charge(QStringLiteral("t-1"));
    const ClosedSale second = charge(QStringLiteral("t-2"));
    const Customer saved = awaitTask(model.customers().saveCustomer(
        CustomerSnapshot(CustomerDocType::dni, QStringLiteral("41872603"), QStringLiteral("Rosa Paredes")),
        LinkedPos::admin()));

    // The numbers follow on without a gap or a repeat, so each charge was stored exactly once.
    EXPECT_EQ(first.receipt().number().format(), "B01-000001");
    EXPECT_EQ(second.receipt().number().format(), "B01-000002");
    EXPECT_TRUE(model.tickets().openTickets().isEmpty());
    EXPECT_EQ(model.cash().sales().size(), 2);
    EXPECT_EQ(saved.docNumber(), "41872603");
    // recountPending swallows the failed read and leaves the old number, although three more
    // changes were stored.
    EXPECT_EQ(device.backend().uploads().pendingUploads(), counted);
    const QStringList lines = warnings.in(QStringLiteral("tepali.pos"));
    EXPECT_FALSE(lines.isEmpty());
    // The only warnings allowed are those about the count, and they must not carry the customer's
    // name into the log.
    for (const QString& line : lines) {
        EXPECT_TRUE(line.startsWith(QStringLiteral("No se pudieron contar las operaciones por subir")))
            << qPrintable(line);
        EXPECT_FALSE(line.contains(QStringLiteral("Rosa Paredes"))) << qPrintable(line);
    }

    // The uploads those changes started end failing; once the outbox reads again, one pushes them.
    awaitTask(device.backend().uploads().uploadPending());
    // With the view gone the plain name reaches the real table again, where the rows were kept all
    // along.
    device.execute(QStringLiteral("DROP VIEW temp.outbox_ops"));
    awaitTask(device.backend().uploads().uploadPending());
    EXPECT_EQ(device.backend().uploads().pendingUploads(), 0);
    EXPECT_EQ(device.backend().uploads().uploadError(), std::nullopt);
    // Other entities are pushed as well, so only receipts and customers are compared. Their order
    // must be that of the work: two sales, then the customer, none of them twice.
    QStringList reached;
    for (const LoggedOperation& operation : business.sync.log()) {
        if (operation.entity == u"receipts" || operation.entity == u"customers") {
            reached << operation.entity;
        }
    }
    EXPECT_EQ(reached, (QStringList{"receipts", "receipts", "customers"}));
}

TEST_F(LinkedBackendUploadTest, ALostConnectionIsReportedUntilTheNextSuccess) {
    // The clock has not moved since the upload in SetUp, so this is also the time of the last
    // success. Moving it on by 60'000 afterwards makes a wrongly renewed time show up.
    const QDateTime lastSuccess = business.clock->now();
    business.clock->advance(60'000);
    business.server.addFault({kPushPath, Fault::drop(), 0, 3});

    save(QStringLiteral("t-1"), LinkedBusiness::tableOne);
    awaitTask(device.backend().uploads().uploadPending());

    EXPECT_EQ(device.backend().uploads().uploadError(), kOffline);
    EXPECT_GT(device.backend().uploads().pendingUploads(), 0);
    EXPECT_EQ(device.backend().uploads().uploadedAt(), lastSuccess);

    business.server.clearFaults();
    // One push that gets through clears the error and sets the new time.
    awaitTask(device.backend().uploads().uploadPending());

    EXPECT_EQ(device.backend().uploads().uploadError(), std::nullopt);
    EXPECT_EQ(device.backend().uploads().pendingUploads(), 0);
    EXPECT_EQ(device.backend().uploads().uploadedAt(), business.clock->now());
}

TEST_F(LinkedBackendUploadTest, ARefusedOperationStaysQueuedWithItsReason) {
    business.sync.setRefusal([](const Json& op) -> std::optional<QString> {
        if (op.value("entity", "") == "tickets") {
            return QStringLiteral("La mesa está cerrada");
        }
        return std::nullopt;
    });

    save(QStringLiteral("t-1"), LinkedBusiness::tableOne);
    awaitTask(device.backend().uploads().uploadPending());

    // A refused operation does not make the push fail: the run ends without an error, and the
    // refusal appears only in the counts and the reason. The operation is in both counts, 1
    // rejected and 1 pending.
    EXPECT_EQ(device.backend().uploads().uploadError(), std::nullopt);
    EXPECT_EQ(device.backend().uploads().rejectedUploads(), 1);
    EXPECT_EQ(device.backend().uploads().pendingUploads(), 1);
    EXPECT_EQ(device.backend().uploads().lastRejection(), "La mesa está cerrada");

    // The operation is still queued, so the next upload sends it again without a new save. The
    // reason goes together with the last rejection, because it is kept only while the rejected
    // count is above zero.
    business.sync.setRefusal(nullptr);
    awaitTask(device.backend().uploads().uploadPending());

    EXPECT_EQ(device.backend().uploads().rejectedUploads(), 0);
    EXPECT_EQ(device.backend().uploads().lastRejection(), std::nullopt);
}

// A lost connection gives the offline sentence, a StateError from a service keeps its own text,
// and the rest get the prefix of the action that failed. "Read TimeOut after 30 s" checks that the
// word is found in any letter case.
TEST(LinkedBackendErrorTextTest, DescribesEachFailureForUploadsAndSyncs) {
    struct Case {
        std::exception_ptr error;
        QString upload;
        QString sync;
    };
    const QString syncOffline = QStringLiteral("Sin internet: se usan los datos guardados en este equipo");
    const Case cases[] = {
        {std::make_exception_ptr(ConnectionLostError(QNetworkReply::ConnectionRefusedError)), kOffline,
         syncOffline},
        {std::make_exception_ptr(TimeoutError(QStringLiteral("El servidor no respondió a tiempo"))), kOffline,
         syncOffline},
        {std::make_exception_ptr(std::runtime_error("SocketException: Connection reset")), kOffline,
         syncOffline},
        {std::make_exception_ptr(std::runtime_error("Read TimeOut after 30 s")), kOffline, syncOffline},
        {std::make_exception_ptr(RestError(QStringLiteral("permiso denegado"), QStringLiteral("42501"), 403)),
         QStringLiteral("No se pudo subir: permiso denegado"),
         QStringLiteral("No se pudo sincronizar: permiso denegado")},
        {std::make_exception_ptr(StateError(kSessionLostMessage)), kSessionLostMessage, kSessionLostMessage},
        {std::make_exception_ptr(FormatError(QStringLiteral("Fila ilegible"))),
         QStringLiteral("No se pudo subir: Fila ilegible"),
         QStringLiteral("No se pudo sincronizar: Fila ilegible")},
    };
    for (const Case& each : cases) {
        // Throwing the stored error again and catching it by reference keeps its real type, which
        // the texts depend on through dynamic_cast.
        try {
            std::rethrow_exception(each.error);
        } catch (const std::exception& error) {
            SCOPED_TRACE(error.what());
            EXPECT_EQ(describeUploadError(error), each.upload);
            EXPECT_EQ(describeSyncError(error), each.sync);
        }
    }
}

} // namespace
} // namespace tepali
