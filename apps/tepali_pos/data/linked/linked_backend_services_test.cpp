/*
 * Drives the services of a linked point of sale (catalogue, settings, printers, customers, cash
 * history, ticket locks, invoicing and payment alerts) against a test business whose server and
 * functions can be read and changed from here. The fixture starts one device on that business and
 * refreshes its model before each test. A test calls a service on the model, then checks what
 * reached the business, what the model now answers, or what a second device.start() reads back.
 * Failures come from faults set on the server's paths, or from triggers that make the device's own
 * database refuse a write.
 */
#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/linked/linked_backend.h"

#include <gtest/gtest.h>

#include <QTest>

#include "apps/tepali_pos/data/catalog/pos_catalogue.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/documents/pos_customers.h"
#include "apps/tepali_pos/data/documents/pos_documents.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/signin/pin_sign_in.h"
#include "apps/tepali_pos/data/testing/linked_pos.h"
#include "apps/tepali_pos/data/tickets/pos_ticket_locks.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/printing/testing/printer_fixtures.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/await_task.h"
#include "testing/captured_warnings.h"

namespace tepali {
namespace {

using test::awaitError;
using test::awaitTask;
using test::CapturedWarnings;
using test::Fault;
using test::LinkedBusiness;
using test::LinkedPos;

// The first refresh runs before the test body, so tests can take model.products().constFirst()
// without checking that the configuration has arrived.
class LinkedBackendServicesTest : public ::testing::Test {
protected:
    void SetUp() override { awaitTask(model.refresh()); }

    /// Charges two dishes on table one with a boleta, the business issuing boletas.
    ClosedSale chargeBoleta() {
        // The business row gets its boleta flag first and the refresh follows, because the device
        // learns of the change only by pulling it. The cash is opened before the charge, and the
        // ticket is charged straight from ticketOn, with no saveToTable before it.
        business.putRow(
            QStringLiteral("businesses"),
            Json{{"id", LinkedBusiness::businessId}, {"name", "Cevichería Rosa"}, {"einvoice_boleta", true}});
        awaitTask(model.refresh());
        awaitTask(model.cash().openCash(Money(10000), LinkedPos::admin()));
        const Ticket ticket = device.ticketOn(QStringLiteral("t-1"), LinkedBusiness::tableOne, 2);
        return awaitTask(
            model.charge({.ticket = ticket,
                          .payments = {Payment(model.business().paymentMethods().constFirst(), Money(6400))},
                          .kind = SaleDocumentKind::boleta,
                          .worker = LinkedPos::admin()}));
    }

    /// The backend's boleta "d1" of `sale`, in `status`.
    static Json boletaRow(const ClosedSale& sale, const char* status) {
        // The receipt id comes from the sale just charged, which ties the row to it, so the row
        // can only be built after chargeBoleta() has returned. The document id is fixed at "d1";
        // tests tell it from a reissued one by that id.
        return Json{
            {"id", "d1"},
            {"business_id", LinkedBusiness::businessId},
            {"receipt_id", sale.receipt().id()},
            {"ticket_id", "t-1"},
            {"kind", "boleta"},
            {"status", status},
            {"created_at", "2026-12-14T17:00:00.000Z"},
        };
    }

    // Declaration order matters: the device is built on the business, and the model is what the
    // first start of that device returns. Destruction runs the other way round, so the business
    // outlives the device. A test that starts the device again goes on with the model that start
    // returns, not with this reference.
    LinkedBusiness business;
    LinkedPos device{business, QStringLiteral("caja-a"), QStringLiteral("B01"), QStringLiteral("A")};
    PosData& model = device.start();
};

TEST_F(LinkedBackendServicesTest, StockAndAvailabilityGoThroughTheBackendIntoTheMirror) {
    // The mode is setTo, so 7 is the new quantity itself and not a difference: the call answers 7
    // whatever the stock was before.
    const StockChange change(StockTarget::product, LinkedBusiness::dishId, QStringLiteral("Lomo saltado"),
                             StockMode::setTo, 7, QString());
    EXPECT_EQ(awaitTask(model.catalogue().changeStock(change, LinkedPos::admin())), 7);
    awaitTask(
        model.catalogue().setProductAvailable(model.products().constFirst(), false, LinkedPos::admin()));

    // The same two values are checked at the business first and then in the model, which must show
    // them without another refresh.
    EXPECT_EQ(business.functions.stock.at(LinkedBusiness::dishId), 7);
    EXPECT_FALSE(business.functions.available.at(LinkedBusiness::dishId));
    EXPECT_EQ(model.products().constFirst().stockQty(), 7);
    EXPECT_FALSE(model.products().constFirst().available());

    // No refresh is awaited after this start, so 7 and "not available" have to come from what the
    // device stored itself.
    PosData& restarted = device.start();
    EXPECT_EQ(restarted.products().constFirst().stockQty(), 7);
    EXPECT_FALSE(restarted.products().constFirst().available());
}

TEST_F(LinkedBackendServicesTest, TheDeviceSettingsSurviveARestart) {
    // Neither this call nor rememberWorker below hands back anything the test waits for. The
    // upload awaited at the end comes after both, and only then is the device started again.
    model.signIn().registerPinFailure(PinPrompt::signIn);
    awaitTask(model.catalogue().saveCatalogTabs(
        {CatalogTab(QStringLiteral("tab-1"), QStringLiteral("Fondos"), {LinkedBusiness::dishId})}));
    awaitTask(model.catalogue().selectCatalogTab(QStringLiteral("tab-1")));
    awaitTask(model.printers().setReceiptPrintMode(ReceiptPrintMode::never, LinkedPos::admin()));
    model.rememberWorker(LinkedPos::admin());
    awaitTask(device.backend().uploads().uploadPending());

    PosData& restarted = device.start();

    // Start-up rebuilds the lockout from its stored JSON and the clock's present time. The clock
    // has not moved since the failure, so the one failure still counts.
    EXPECT_EQ(restarted.signIn().pinLockout().failures(), 1);
    ASSERT_EQ(restarted.catalogue().catalogTabs().size(), 1);
    EXPECT_EQ(restarted.catalogue().catalogTabs().constFirst().name(), "Fondos");
    EXPECT_EQ(restarted.catalogue().selectedCatalogTabId(), "tab-1");
    EXPECT_EQ(restarted.printers().receiptPrintMode(), ReceiptPrintMode::never);
    // The id is that of the worker passed to rememberWorker. Start-up reads it from the settings
    // and would treat an empty text as no worker at all.
    EXPECT_EQ(device.backend().configuration().alertsWorkerId(), "rosa");
}

// A restarted device prints on the printers it was given before, not on none.
TEST_F(LinkedBackendServicesTest, ThePrintersSurviveARestart) {
    // The last argument is the printer's id, the value looked for after the restart.
    awaitTask(model.printers().savePrinter(
        test::networkPrinter(QStringLiteral("Caja"), 9100, QStringLiteral("caja")), LinkedPos::admin()));

    PosData& restarted = device.start();

    ASSERT_EQ(restarted.printers().list().size(), 1);
    EXPECT_EQ(restarted.printers().list().constFirst().id(), "caja");
}

// The customers a restarted device knows are the ones its reload read from its copy of the directory.
TEST_F(LinkedBackendServicesTest, ASavedCustomerIsKnownAfterARestart) {
    awaitTask(model.customers().saveCustomer(
        CustomerSnapshot(CustomerDocType::dni, QStringLiteral("41872603"), QStringLiteral("Rosa Paredes")),
        LinkedPos::admin()));

    PosData& restarted = device.start();

    ASSERT_EQ(restarted.customers().saved().size(), 1);
    EXPECT_EQ(restarted.customers().saved().constFirst().name(), "Rosa Paredes");
    // An identical snapshot is compared with the restored customer: same document and same name
    // must count as unchanged, or each sale to a known customer would look like an edit.
    EXPECT_FALSE(restarted.customers().customerChanged(
        CustomerSnapshot(CustomerDocType::dni, QStringLiteral("41872603"), QStringLiteral("Rosa Paredes"))));
}

// The failure of the write reached the caller, which does not wait for it.
TEST_F(LinkedBackendServicesTest, ASelectedTabThatCannotBeStoredHoldsForThisRun) {
    awaitTask(model.catalogue().saveCatalogTabs(
        {CatalogTab(QStringLiteral("tab-1"), QStringLiteral("Fondos"), {LinkedBusiness::dishId})}));
    // Storing a setting may insert its row or update it, so both ways are refused: the first round
    // creates refuse_INSERT, the second refuse_UPDATE. The WHEN clause limits them to the selected
    // tab, and other settings can still be written. TEMP triggers belong to the connection that
    // creates them and leave the stored schema as it was.
    for (const char* change : {"INSERT", "UPDATE"}) {
        device.execute(QStringLiteral("CREATE TEMP TRIGGER refuse_%1 BEFORE %1 ON main.device_settings "
                                      "WHEN NEW.name = 'catalog_tab_selected' "
                                      "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END")
                           .arg(QString::fromLatin1(change)));
    }
    // Capturing begins after the tabs are saved and the triggers are in place, so the single
    // warning expected below belongs to the selection.
    const CapturedWarnings warnings;

    EXPECT_NO_THROW(awaitTask(model.catalogue().selectCatalogTab(QStringLiteral("tab-1"))));

    // The choice holds in memory although the file has no value for it; the refused write shows
    // only as one warning in the log.
    EXPECT_EQ(model.catalogue().selectedCatalogTabId(), "tab-1");
    EXPECT_EQ(device.setting(device_setting::catalogTabSelected), std::nullopt);
    EXPECT_EQ(warnings.in(QStringLiteral("tepali.pos")).size(), 1);
}

TEST_F(LinkedBackendServicesTest, TheCashHistoryComesFromTheBackendOrSaysItNeedsTheConnection) {
    business.functions.cashSessions.append(Json{
        {"id", "sesion-1"},
        {"opened_at", "2026-12-13T14:00:00.000Z"},
        {"closed_at", "2026-12-14T02:00:00.000Z"},
    });
    // Only the absence of an error is checked here. It proves that the same call works while the
    // server answers, so the refusal further down is due to the dropped connection alone.
    EXPECT_NO_THROW(awaitTask(model.cash().cashHistory(std::nullopt, LinkedPos::admin())));

    // The fault is set on the path of this one function, and the lost connection must arrive as a
    // PosActionException with a text for the worker, not as a raw network error.
    business.server.addFault({QStringLiteral("/rest/v1/rpc/pos_cash_history"), Fault::drop()});
    const auto offline =
        awaitError<PosActionException>(model.cash().cashHistory(std::nullopt, LinkedPos::admin()));
    ASSERT_TRUE(offline.has_value());
    EXPECT_EQ(offline->message(),
              "No se pudo traer el historial: necesita internet. Revisa la conexión e inténtalo otra vez");
}

TEST_F(LinkedBackendServicesTest, AnotherDevicesLockIsAnsweredWithItsHolder) {
    // The lock planted below carries only ids. The names are registered under those same ids so
    // that the refusal can speak of "Caja B" and not of "otro-usuario".
    business.functions.deviceNames[QStringLiteral("otro-usuario")] = QStringLiteral("Caja B");
    business.functions.workerNames[QStringLiteral("w-luis")] = QStringLiteral("Luis");
    const Ticket saved = awaitTask(model.tickets().saveToTable(
        device.ticketOn(QStringLiteral("t-1"), LinkedBusiness::tableOne), LinkedPos::admin()));
    // The lock is planted after the ticket is saved, so that it stands in the way of takeTicket
    // and not of the save.
    business.functions.locks[QStringLiteral("t-1")] = {QStringLiteral("otro-usuario"),
                                                       QStringLiteral("w-luis"), QStringLiteral("t-1")};

    const TicketAccess access = awaitTask(model.locks().takeTicket(saved, LinkedPos::admin()));

    // A ticket held elsewhere is an ordinary answer with granted set to false, not an exception,
    // and the message must name the device that holds it.
    EXPECT_FALSE(access.granted);
    ASSERT_TRUE(access.message.has_value());
    EXPECT_TRUE(access.message->contains(QStringLiteral("Caja B"))) << access.message->toStdString();
}

TEST_F(LinkedBackendServicesTest, DocumentsComeFromTheInvoicingFunctionAndAreNudgedLater) {
    const ClosedSale sale = chargeBoleta();
    business.functions.documents.append(boletaRow(sale, "accepted"));
    const QString invoicing = QStringLiteral("/functions/v1/facturacion");
    // Charging and refreshing have already made requests; the counts below start from
    // issueDocuments.
    business.server.clearRequests();

    const ClosedSale issued = awaitTask(model.documents().issueDocuments(sale));

    ASSERT_EQ(issued.documents().size(), 1);
    EXPECT_EQ(issued.documents().constFirst().id(), "d1");
    // Asking for the documents of a sale counts as a nudge too: its time is noted, and the next
    // quarter of an hour is measured from it.
    EXPECT_EQ(device.backend().invoicing().documentsNudgedAt(), business.clock->now());
    EXPECT_EQ(business.server.requestsTo(invoicing).size(), 1);

    // An accepted boleta keeps the business nudged every quarter of an hour, not at every sync.
    business.clock->advance(60'000);
    // One minute (60'000 ms) after the nudge the sync must leave the function alone, so the count
    // stays at 1. With the next 900'000 ms the total is 960'000, past the quarter of an hour, and
    // the second request is due.
    awaitTask(model.syncOperationsNow());
    EXPECT_EQ(business.server.requestsTo(invoicing).size(), 1);
    business.clock->advance(900'000);
    awaitTask(model.syncOperationsNow());
    // The sync does not wait for the nudge it sets off, so the request may come after
    // syncOperationsNow has ended and has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return business.server.requestsTo(invoicing).size() == 2; }));
    // A nudge is for the business as a whole: unlike a request about one sale, it names no
    // receipt.
    EXPECT_FALSE(business.server.requestsTo(invoicing).constLast().body.contains("receipt_id"));
}

TEST_F(LinkedBackendServicesTest, ABoletaIsIssuedAgainWithoutACustomer) {
    const ClosedSale sale = chargeBoleta();
    business.functions.documents.append(boletaRow(sale, "rejected"));
    // A minute passes between the sale and its new boleta, so the two do not fall on the same
    // instant.
    business.clock->advance(60'000);
    business.server.clearRequests();

    const ClosedSale reissued = awaitTask(
        model.documents().reissueDocument(sale, std::nullopt, SaleDocumentKind::boleta, LinkedPos::admin()));

    const auto calls = business.server.requestsTo(QStringLiteral("/rest/v1/rpc/einvoice_reissue"));
    ASSERT_EQ(calls.size(), 1);
    const Json& params = calls.constFirst().body;
    // Leaving out the customer has to travel as an explicit null under its key; a missing key
    // would make this lookup fail.
    EXPECT_TRUE(params.at("p_customer").is_null());
    EXPECT_EQ(params.at("p_kind"), "boleta");
    ASSERT_TRUE(reissued.currentDocument().has_value());
    // The sale keeps the rejected "d1" behind it: its current document must be the new one, which
    // is still pending.
    EXPECT_EQ(reissued.currentDocument()->id(), "doc-2");
    EXPECT_EQ(reissued.currentDocument()->status(), ElectronicDocumentStatus::pending);
    EXPECT_EQ(model.cash().saleOf(sale.receipt().id())->currentDocument(), reissued.currentDocument())
        << "the sale of the day holds the new boleta";

    // Stored, not only shown: a restart reads it back from the file.
    PosData& restarted = device.start();
    EXPECT_EQ(restarted.cash().saleOf(sale.receipt().id())->currentDocument(), reissued.currentDocument());
}

// What the invoicing function fails to do where nobody waits for it (the new document stays for its
// next processing; the nudge comes again) is written to the log, once each.
TEST_F(LinkedBackendServicesTest, InvoicingFailuresNobodyIsShownAreLogged) {
    const ClosedSale sale = chargeBoleta();
    business.functions.documents.append(boletaRow(sale, "rejected"));
    const QString invoicing = QStringLiteral("/functions/v1/facturacion");
    // Keeps the warnings of the sync category that contain the server's own error text. Other
    // warnings in that category do not disturb the count, and the text must match the one in the
    // refusal below.
    const auto invoicingLines = [](const CapturedWarnings& warnings) {
        return warnings.in(QStringLiteral("tepali.sync")).filter(QStringLiteral("La SUNAT no contesta"));
    };
    const Json refusal{{"error", "La SUNAT no contesta"}};
    business.clock->advance(60'000);

    {
        // Each block captures its own warnings, so the failure of the reissue and that of the
        // nudge are counted apart and each must give exactly one line.
        CapturedWarnings warnings;
        business.server.addFault({invoicing, Fault::answer(500, refusal)});
        const ClosedSale reissued = awaitTask(model.documents().reissueDocument(
            sale, std::nullopt, SaleDocumentKind::boleta, LinkedPos::admin()));
        // The reissue succeeds although the invoicing function answers 500: the new document
        // already exists by then, and only its processing has failed.
        ASSERT_TRUE(reissued.currentDocument().has_value());
        EXPECT_EQ(reissued.currentDocument()->id(), "doc-2");
        EXPECT_EQ(invoicingLines(warnings).size(), 1);
    }
    {
        CapturedWarnings warnings;
        // A full quarter of an hour makes the next nudge due; without it the sync would not ask
        // the function at all and the wait below would run out.
        business.clock->advance(900'000);
        business.server.clearRequests();
        business.server.addFault({invoicing, Fault::answer(500, refusal)});
        awaitTask(model.syncOperationsNow());
        // The nudge runs on after the sync has ended, so its log line is waited for, up to ten
        // seconds. The request count in the message tells a nudge that was never sent from one
        // whose failure was not logged.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !invoicingLines(warnings).isEmpty(); }, 10'000))
            << "the nudge was asked " << business.server.requestsTo(invoicing).size() << " times";
        EXPECT_EQ(invoicingLines(warnings).size(), 1);
    }
}

TEST_F(LinkedBackendServicesTest, AYapeClaimedForATicketIsRefusedToAnotherAndClaimedAgainByItsOwn) {
    business.functions.alerts = {Json{{"id", "a1"}, {"monto_cents", 3200}, {"remitente", "Ana Q."}}};
    business.functions.workerNames[QStringLiteral("rosa")] = QStringLiteral("Rosa");
    // The business knows a claiming device by the user of its session, so "Caja A" is registered
    // under that user's id.
    business.functions.deviceNames[device.client->auth().currentSession()->userId()] =
        QStringLiteral("Caja A");
    // A cashier with just the two permissions for taking payments and seeing alerts is enough for
    // the whole path; no administrator is involved.
    const PosWorker cashier(QStringLiteral("rosa"), QStringLiteral("Rosa"), QStringLiteral("Caja"),
                            PermissionSet{Permission::paymentsRegister, Permission::paymentAlertsView},
                            BaseRole::cashier);
    const PaymentAlertFeed feed = awaitTask(model.inbox().paymentAlerts(cashier));
    ASSERT_EQ(feed.alerts().size(), 1);
    const PaymentAlert yape = feed.alerts().constFirst();

    awaitTask(model.inbox().claimPaymentAlert(yape, QStringLiteral("t-1"), cashier));

    // A second device of the same business tries the same alert for ticket t-2. The claim lives at
    // the business, so this device is refused without having heard of the first claim beforehand.
    LinkedPos other(business, QStringLiteral("caja-b"), QStringLiteral("B02"), QStringLiteral("B"));
    const auto taken = awaitError<PaymentAlertTakenException>(
        other.start().inbox().claimPaymentAlert(yape, QStringLiteral("t-2"), cashier));
    ASSERT_TRUE(taken.has_value());
    // The refusal names both the worker and the device of the first claim, built from the names
    // registered above.
    EXPECT_EQ(taken->message(), QStringLiteral("Ese Yape ya lo usó Rosa en Caja A"));

    // The charge of the ticket that holds it may be tried again: its claim still goes through.
    EXPECT_NO_THROW(awaitTask(model.inbox().claimPaymentAlert(yape, QStringLiteral("t-1"), cashier)));
    // The repeated claim changes nothing: the alert still belongs to t-1, and the attempt for t-2
    // left no trace.
    EXPECT_EQ(business.functions.claims.at(QStringLiteral("a1")).ticketId, QStringLiteral("t-1"));
}

TEST_F(LinkedBackendServicesTest, PaymentAlertsOfflineBecomeARefusalWithTheServicesText) {
    business.server.addFault({QStringLiteral("/rest/v1/rpc/alert_recent"), Fault::drop()});

    // The service's wording is not pinned here. What counts is the type the callers handle, and a
    // message that is not empty.
    const auto refused = awaitError<PosActionException>(model.inbox().paymentAlerts(LinkedPos::admin()));

    ASSERT_TRUE(refused.has_value());
    EXPECT_FALSE(refused->message().isEmpty());
}

} // namespace
} // namespace tepali
