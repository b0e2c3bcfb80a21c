/*
 * Drives the receipts screen by its widget keys and checks the texts, buttons, dialogs and stored
 * sales that result. `closedSale` builds a sale of an earlier session, `showEarlier` puts it in
 * the backend and opens the earlier-sessions view, and a tap on its row opens the detail whose
 * actions are then exercised. The backend has to be filled before the screen asks for its sales,
 * and the screen has to be deleted before the model it refers to. Steps that run as coroutines are
 * followed by a wait for their visible or stored outcome. Two derived fixtures swap the backend to
 * cover a real printer connection and link orders.
 */
#include "apps/tepali_pos/receipts/receipts_screen.h"

#include <algorithm>
#include <set>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/inbox/delivery_charges.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/testing/scripted_backend.h"
#include "apps/tepali_pos/data/testing/inbox_samples.h"
#include "apps/tepali_pos/data/testing/printing_backend.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/testing/child_widget.h"
#include "apps/tepali_pos/testing/gated_pin_backend.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/common/paper_preview.h"
#include "apps/tepali_pos/cash/testing/cash_fixture.h"
#include "apps/tepali_pos/signin/supervisor_pin_dialog.h"
#include "apps/tepali_pos/common/void_reason_dialog.h"
#include "apps/tepali_pos/receipts/receipts_list_model.h"
#include "apps/tepali_pos/receipts/testing/kept_sales_backend.h"
#include "tepali_data/printing/testing/printer_fixtures.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/test_network_printer.h"
#include "tepali_ui/testing/screen_checks.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali::test {
namespace {

// Built-in methods are taken by position, and the expected texts rely on it: the void test reads
// index 0 as "Efectivo" and index 3 as "Tarjeta". Reordering the built-in list would change what
// these two constants pay with.
const PaymentMethod kCash = PaymentMethod::builtIn()[0];
const PaymentMethod kCard = PaymentMethod::builtIn()[3];
// Built by hand with an accented label, so that the unaccented query "codigo qr" can show that the
// search ignores accents as well as case.
const PaymentMethod kQr(QStringLiteral("qr"), QStringLiteral("Código QR"), PaymentKind::other);

/// What a fixture sale is made of; the rest is fixed.
struct SaleCase {
    // Everything that identifies the sale derives from this number: 3 gives receipt id r-3, ticket
    // id t-3, document id d-3 and receipt number P01-000003. Sales listed together need different
    // values.
    qint64 sequence;
    qint64 totalCents;
    QList<Payment> payments;
    // The kind the sale was charged as. It is independent of `document`: a factura with no
    // document status is a sale still waiting for its document.
    SaleDocumentKind kind = SaleDocumentKind::saleNote;
    // Empty means that no electronic document exists, so `currentDocument()` is empty too and must
    // not be dereferenced.
    std::optional<ElectronicDocumentStatus> document{};
    // Table ids, not ticket ids, although both are written like "t-2". A sale without tables is
    // found as "Comer Aquí", one on t-2 as "mesa 2".
    QStringList tables{};
    std::optional<QString> order{};
};

// Builds a paid dine-in sale from `wanted`. For example, sequence 3 as a boleta with status
// accepted becomes receipt P01-000003 with document d-3 numbered B001-3. The payments are taken as
// given and not checked against `totalCents`, so a case has to keep the two in step itself.
ClosedSale closedSale(const SaleCase& wanted, const QString& sessionId = QStringLiteral("s-anterior")) {
    const QString id = QStringLiteral("r-%1").arg(wanted.sequence);
    const QString ticketId = QStringLiteral("t-%1").arg(wanted.sequence);
    // One fixed moment for the receipt and its document, inside the hours that the header of the
    // earlier session shows. The rows of earlier receipts print it, so expected row texts depend
    // on the 13:00 here.
    const QDateTime at(QDate(2026, 12, 10), QTime(13, 0));
    QList<ElectronicDocument> documents;
    // The document takes its kind from the sale: a factura gives a factura, and any other kind
    // gives a boleta. A sale note should therefore not be given a status here.
    if (wanted.document) {
        const bool factura = wanted.kind == SaleDocumentKind::factura;
        ElectronicDocument::Fields fields{.id = QStringLiteral("d-%1").arg(wanted.sequence),
                                          .receiptId = id,
                                          .ticketId = ticketId,
                                          .kind = factura ? ElectronicDocumentKind::factura
                                                          : ElectronicDocumentKind::boleta,
                                          .status = *wanted.document,
                                          .createdAt = at};
        // Only an accepted document gets a number. Pending and rejected ones stay without it,
        // which is the difference the void and detail tests build on.
        if (*wanted.document == ElectronicDocumentStatus::accepted) {
            fields.number = (factura ? QStringLiteral("F001-") : QStringLiteral("B001-")) +
                            QString::number(wanted.sequence);
        }
        documents.append(ElectronicDocument(fields));
    }
    // Only a factura carries a customer, identified by a RUC. Other kinds leave it empty.
    std::optional<CustomerSnapshot> customer;
    if (wanted.kind == SaleDocumentKind::factura) {
        customer = CustomerSnapshot(CustomerDocType::ruc, QStringLiteral("20607531189"),
                                    QStringLiteral("Comercial Andina SAC"), QStringLiteral("Av. Lima 123"));
    }
    return ClosedSale(sessionId, wanted.payments,
                      Receipt(Receipt::Fields{.id = id,
                                              .number = ReceiptNumber(QStringLiteral("P01"), wanted.sequence),
                                              .ticketId = ticketId,
                                              .total = Money(wanted.totalCents),
                                              .workerId = QStringLiteral("w-nora"),
                                              .createdAt = at,
                                              .saleDocument = wanted.kind,
                                              .customer = customer}),
                      Ticket(Ticket::Fields{.id = ticketId,
                                            .mode = ServiceMode::dineIn,
                                            .tableIds = wanted.tables,
                                            .status = TicketStatus::paid,
                                            .orderNumber = wanted.order}),
                      {}, documents);
}

// Fixture for the screen over a backend that keeps earlier sales. A test calls `openCash` if it
// needs an open cash, then `show` or `showEarlier`, and from there works through `driver`. The
// screen is held by a raw pointer because some tests delete it halfway.
class ReceiptsScreenTest : public CashScreenTest {
protected:
    // `keeping` is null until modelOver sets it to the backend under the new model. A derived
    // fixture that overrides this method leaves it null, so `showEarlier`, which writes through
    // it, cannot be used there.
    std::unique_ptr<PosData> makeModel() override { return modelOver(keeping); }
    // The screen keeps a reference to the model, so it goes before the base class tears its own
    // state down. A test that deletes the screen itself must reset the pointer to null or assign a
    // new screen, otherwise this would delete it twice.
    void TearDown() override {
        delete screen;
        CashScreenTest::TearDown();
    }
    // Opens the screen signed in as the worker who has `pin`, whose role decides what is offered.
    // A widget takes only one layout, so a test that calls this again must first delete both the
    // old screen and `window.layout()`.
    void show(const QString& pin) {
        screen = new ReceiptsScreen(*model, worker(pin));
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(screen);
        WidgetDriver::settle();
    }
    // Shows the earlier-sessions view over `sales`. The sales are stored before the screen exists,
    // since the tap on the chip is what makes it read them. A failed assertion in here ends only
    // this helper, not the test that called it.
    void showEarlier(const QString& pin, const QList<ClosedSale>& sales) {
        keeping->kept = sales;
        show(pin);
        driver.tap(driver.waitShown(QStringLiteral("recibos-cajas-anteriores")));
        // The tap starts a coroutine, so the model's flag is awaited first. The extra turn of the
        // event loop then lets the list show the rows that were read.
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return model->cash().previousSalesLoaded(); }));
        WidgetDriver::settle();
    }
    QString textOf(const QString& key) const { return shownText(key); }
    /// The receipt numbers of the tiles shown.
    std::set<QString> tiles() const {
        // A set, so comparisons with it say which receipts are shown but nothing about their
        // order.
        std::set<QString> shown;
        for (const QString& key : driver.shownKeys()) {
            if (key.startsWith(QStringLiteral("recibo-"))) {
                // Drops the seven characters of "recibo-": the key "recibo-P01-000001" yields
                // "P01-000001".
                shown.insert(key.mid(7));
            }
        }
        return shown;
    }

    /// Opens, for Nora, the detail of an earlier session's sale note P01-000001 of S/ 20.00 in cash.
    void openEarlierSaleNote() {
        // The money of a voided earlier sale leaves the open cash, so it is opened here for the
        // callers that go on to void this one.
        openCash();
        showEarlier(
            QStringLiteral("7539"),
            {closedSale({.sequence = 1, .totalCents = 2000, .payments = {Payment(kCash, Money(2000))}})});
        // The detail is left open, so callers can tap one of its actions next.
        driver.tap(driver.waitRow(QStringLiteral("recibo-P01-000001")));
    }

    KeptSalesBackend* keeping = nullptr;
    ReceiptsScreen* screen = nullptr;
    WidgetDriver driver{&window};
};

// The cash line stays visible for a role without access, while a text takes the place of the
// lists. The two chips have to be gone as well, or the earlier sessions could still be reached.
TEST_F(ReceiptsScreenTest, ARoleWithoutReceiptsSeesOnlyTheCashLine) {
    openCash();
    show(QStringLiteral("8052"));
    EXPECT_EQ(textOf(QStringLiteral("linea-caja")), QStringLiteral("Caja abierta desde 14/12 09:15"));
    EXPECT_EQ(textOf(QStringLiteral("sin-acceso-recibos")),
              QStringLiteral("Tu rol no tiene acceso a los recibos."));
    EXPECT_FALSE(driver.isShown(QStringLiteral("recibos-esta-caja")));
    EXPECT_FALSE(driver.isShown(QStringLiteral("recibos-cajas-anteriores")));
    saveScreenshot(&window, QStringLiteral("receipts-no-access"));
}

// Neither `openCash` nor stored sales here, so both views are empty. They use the same key,
// "sin-recibos", with different texts, which is why the text is read once before the tap and once
// after it.
TEST_F(ReceiptsScreenTest, ANeverOpenedCashShowsNoReceipts) {
    show(QStringLiteral("9416"));
    EXPECT_EQ(textOf(QStringLiteral("linea-caja")), QStringLiteral("Aún no se abrió la caja en este equipo"));
    EXPECT_EQ(textOf(QStringLiteral("sin-recibos")), QStringLiteral("Todavía no hay recibos en esta caja"));
    driver.tap(driver.waitShown(QStringLiteral("recibos-cajas-anteriores")));
    EXPECT_EQ(textOf(QStringLiteral("sin-recibos")),
              QStringLiteral("No hay ventas de cajas anteriores guardadas en este equipo"));
    // Earlier receipts can be looked at while the cash is closed, but a refund needs an open one.
    // The note says so even with an empty list.
    EXPECT_EQ(textOf(QStringLiteral("nota-cajas-anteriores")),
              QStringLiteral("Abre la caja para devolver el dinero de una venta de una caja anterior."));
}

// The three sales differ in amount, method, tables, order number and document, so that each query
// singles out the part of the text it matched.
TEST_F(ReceiptsScreenTest, TheSearchFindsEarlierReceiptsByTheirText) {
    const QList<ClosedSale> sales{
        closedSale({.sequence = 1,
                    .totalCents = 125000,
                    .payments = {Payment(kCash, Money(125000))},
                    .tables = {QStringLiteral("t-2")},
                    .order = QStringLiteral("A-1")}),
        closedSale({.sequence = 2, .totalCents = 2550, .payments = {Payment(kQr, Money(2550))}}),
        closedSale({.sequence = 3,
                    .totalCents = 4000,
                    .payments = {Payment(kCard, Money(4000))},
                    .kind = SaleDocumentKind::boleta,
                    .document = ElectronicDocumentStatus::accepted,
                    .tables = {QStringLiteral("t-1")}}),
    };
    showEarlier(QStringLiteral("9416"), sales);
    // The opening and closing times come from the backend's session, not from `closedSale`, which
    // only gives the session id used in the key.
    EXPECT_EQ(textOf(QStringLiteral("caja-recibos-s-anterior")),
              QStringLiteral("Caja del 10/12 09:15 · cerró 10/12 23:40"));
    EXPECT_EQ(driver.row(QStringLiteral("recibo-P01-000001")).data(ReceiptsListModel::titleRole).toString(),
              QStringLiteral("P01-000001 · Pedido A-1"));
    saveScreenshot(&window, QStringLiteral("receipts-earlier"));

    // Queries match the text as it is displayed. 125000 cents reads "1,250.00", so "1,250" finds
    // it and "1250" does not. "COMER AQUI" finds only the second sale, the one without a table,
    // and "b001-3" goes by the document's number rather than the receipt's. A query of spaces
    // counts as no query and keeps every row. It has to stay last, because the check after the
    // loop expects those three spaces in the field.
    const struct {
        QString query;
        std::set<QString> found;
    } cases[] = {
        {QStringLiteral("1,250"), {QStringLiteral("P01-000001")}},
        {QStringLiteral("1250"), {}},
        {QStringLiteral("s/ 25.50"), {QStringLiteral("P01-000002")}},
        {QStringLiteral("25.50"), {QStringLiteral("P01-000002")}},
        {QStringLiteral("codigo qr"), {QStringLiteral("P01-000002")}},
        {QStringLiteral("COMER AQUI"), {QStringLiteral("P01-000002")}},
        {QStringLiteral("p01-000003"), {QStringLiteral("P01-000003")}},
        {QStringLiteral("b001-3"), {QStringLiteral("P01-000003")}},
        {QStringLiteral("a-1"), {QStringLiteral("P01-000001")}},
        {QStringLiteral("mesa 2"), {QStringLiteral("P01-000001")}},
        {QStringLiteral("tarjeta"), {QStringLiteral("P01-000003")}},
        {QStringLiteral("   "),
         {QStringLiteral("P01-000001"), QStringLiteral("P01-000002"), QStringLiteral("P01-000003")}},
    };
    // Taken once and used for all the queries: the page is updated in place, so the field outlives
    // each change of its text.
    auto* search = &driver.find<QLineEdit>(QStringLiteral("buscar-recibo"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        search->setText(c.query);
        WidgetDriver::settle();
        EXPECT_EQ(tiles(), c.found);
        if (c.found.empty()) {
            EXPECT_EQ(textOf(QStringLiteral("sin-recibos")),
                      QStringLiteral("Ningún recibo coincide con la búsqueda"));
        }
    }
    // Leaving the view and coming back must not rebuild or empty the field.
    driver.tap(driver.waitShown(QStringLiteral("recibos-esta-caja")));
    driver.tap(driver.waitShown(QStringLiteral("recibos-cajas-anteriores")));
    EXPECT_EQ(driver.find<QLineEdit>(QStringLiteral("buscar-recibo")).text(), QStringLiteral("   "))
        << "the query survives switching views";
}

TEST_F(ReceiptsScreenTest, TheSearchFieldShowsAMagnifierAndClearsWithItsCross) {
    showEarlier(QStringLiteral("9416"),
                {closedSale({.sequence = 1, .totalCents = 2000, .payments = {Payment(kCash, Money(2000))}})});
    // The only IconView in the field is the magnifier, so the count of one also says that the
    // clearing cross is a widget of another type.
    auto* search = &driver.find<QLineEdit>(QStringLiteral("buscar-recibo"));
    const QList<IconView*> marks = search->findChildren<IconView*>();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_TRUE(marks.first()->isVisible());
    // Compared with the middle of the field rather than an exact position, so margins may change
    // without touching the test.
    EXPECT_LT(marks.first()->geometry().right(), search->width() / 2) << "the magnifier stands at the start";
    EXPECT_FALSE(driver.isShown(QStringLiteral("borrar-busqueda"))) << "nothing to clear in an empty field";

    // The cross appears only once there is text, so it is looked up after the change has been
    // handled.
    search->setText(QStringLiteral("p01"));
    WidgetDriver::settle();
    auto& clear = driver.find<QToolButton>(QStringLiteral("borrar-busqueda"));
    EXPECT_EQ(clear.toolTip(), QStringLiteral("Borrar búsqueda"));
    EXPECT_GT(clear.x(), search->width() / 2) << "the cross stands at the end";
    EXPECT_GE(clear.width(), kTouchTarget);
    EXPECT_GE(clear.height(), kTouchTarget);
    driver.tap(clear);
    EXPECT_EQ(search->text(), QString());
    EXPECT_EQ(tiles(), std::set<QString>{QStringLiteral("P01-000001")});
}

// A sale note can be issued as a document, reprinted or voided. An accepted document offers its
// first printing on this device instead of a reprint, and the reprint afterwards. One that is
// waiting or pending offers sending in place of issuing, and a rejected one can be issued again. A
// zero total leaves nothing to issue. Voiding is offered in all of these cases.
TEST_F(ReceiptsScreenTest, TheDetailOffersTheActionsThatFitTheSale) {
    openCash();
    const auto pending = ElectronicDocumentStatus::pending;
    const auto accepted = ElectronicDocumentStatus::accepted;
    const auto rejected = ElectronicDocumentStatus::rejected;
    const struct {
        const char* name;
        SaleCase sale;
        // Whether this device has already printed the sale's document. True requires `document` to
        // be set, because the document's id is read below.
        bool printed;
        std::set<QString> buttons;
    } cases[] = {
        {"sale note",
         {.sequence = 1, .totalCents = 2000, .payments = {Payment(kCash, Money(2000))}},
         false,
         {"emitir-comprobante", "reimprimir-recibo", "anular-recibo"}},
        {"boleta accepted, not printed here",
         {.sequence = 2,
          .totalCents = 2000,
          .payments = {Payment(kCash, Money(2000))},
          .kind = SaleDocumentKind::boleta,
          .document = accepted},
         false,
         {"imprimir-comprobante", "emitir-comprobante", "anular-recibo"}},
        {"boleta accepted, printed here",
         {.sequence = 3,
          .totalCents = 2000,
          .payments = {Payment(kCash, Money(2000))},
          .kind = SaleDocumentKind::boleta,
          .document = accepted},
         true,
         {"emitir-comprobante", "reimprimir-recibo", "anular-recibo"}},
        {"factura waiting for its document",
         {.sequence = 4,
          .totalCents = 2000,
          .payments = {Payment(kCash, Money(2000))},
          .kind = SaleDocumentKind::factura},
         false,
         {"enviar-comprobante", "anular-recibo"}},
        {"factura pending",
         {.sequence = 5,
          .totalCents = 2000,
          .payments = {Payment(kCash, Money(2000))},
          .kind = SaleDocumentKind::factura,
          .document = pending},
         false,
         {"enviar-comprobante", "anular-recibo"}},
        {"factura rejected",
         {.sequence = 6,
          .totalCents = 2000,
          .payments = {Payment(kCash, Money(2000))},
          .kind = SaleDocumentKind::factura,
          .document = rejected},
         false,
         {"emitir-comprobante", "anular-recibo"}},
        {"total zero",
         {.sequence = 7, .totalCents = 0, .payments = {}},
         false,
         {"reimprimir-recibo", "anular-recibo"}},
    };
    // Every action key is probed, not just the expected ones, so a button too many fails as well.
    // The order slip is expected in no case, since none of these sales came from a link order.
    const QStringList actions{"imprimir-comprobante",     "enviar-comprobante", "emitir-comprobante",
                              "imprimir-hoja-del-pedido", "reimprimir-recibo",  "anular-recibo"};
    QList<ClosedSale> sales;
    QStringList printed;
    // Collects the sales in the order of the cases, so that index i means the same in both lists.
    // Only the third case adds a printed id, d-3.
    for (const auto& c : cases) {
        sales.append(closedSale(c.sale));
        if (c.printed) {
            printed.append(sales.last().currentDocument()->id());
        }
    }
    // Has to precede `showEarlier`, so that the offers of each detail are worked out with the
    // printed documents known.
    keeping->keepStoredPrintedDocuments(printed);
    showEarlier(QStringLiteral("9416"), sales);
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        driver.tap(driver.waitRow(QStringLiteral("recibo-") + sales[i].receipt().number().format()));
        driver.waitShown(QStringLiteral("titulo-detalle-recibo"));
        std::set<QString> shown;
        for (const QString& key : actions) {
            if (driver.isShown(key)) {
                shown.insert(key);
            }
        }
        EXPECT_EQ(shown, cases[i].buttons);
        // Positions in the table: 1 is the accepted boleta not yet printed and 3 the factura
        // without a document. A case inserted before them means changing these numbers.
        if (i == 1) {
            EXPECT_EQ(driver.find<QPushButton>(QStringLiteral("imprimir-comprobante")).text(),
                      QStringLiteral("Imprimir boleta"));
            saveScreenshot(&window, QStringLiteral("receipts-detail-boleta"));
        }
        if (i == 3) {
            EXPECT_EQ(driver.find<QPushButton>(QStringLiteral("enviar-comprobante")).text(),
                      QStringLiteral("Enviar factura ahora"));
        }
        // Rejecting closes the sheet without choosing an action, which uncovers the list for the
        // next row.
        driver.find<AdaptiveSheet>().reject();
        WidgetDriver::settle();
    }
}

// The sale is paid S/ 20.00 in cash and S/ 15.00 by card, to tell the two refunds apart. Only the
// cash part leaves the open cash, while the card part is returned by card and merely recorded.
TEST_F(ReceiptsScreenTest, VoidingRefundsEachMethodOnASupervisorsPin) {
    openCash();
    showEarlier(QStringLiteral("9416"),
                {closedSale({.sequence = 2,
                             .totalCents = 3500,
                             .payments = {Payment(kCash, Money(2000)), Payment(kCard, Money(1500))}})});
    driver.tap(driver.waitRow(QStringLiteral("recibo-P01-000002")));
    EXPECT_EQ(textOf(QStringLiteral("nota-anular")),
              QStringLiteral(
                  "Es de una caja ya cerrada: al anular, el dinero sale de la caja abierta y esa caja no "
                  "cambia."));
    driver.tap(driver.waitShown(QStringLiteral("anular-recibo")));
    const auto& reason = driver.find<VoidReasonDialog>();
    QStringList rows;
    // The summary's labels are read as one flat list of names and values, so both the rows and
    // their order are checked.
    for (QLabel* label :
         test::childOf<QWidget>(reason, QStringLiteral("resumen-anulacion")).findChildren<QLabel*>()) {
        rows.append(label->text());
    }
    EXPECT_EQ(rows, (QStringList{"Recibo", "P01-000002", "Total", "S/ 35.00", "Devolver en Efectivo",
                                 "S/ 20.00", "Devolver en Tarjeta", "S/ 15.00"}));
    EXPECT_EQ(
        textOf(QStringLiteral("nota-anulacion")),
        QStringLiteral("Es una venta de la caja del 10/12 09:15, ya cerrada: esa caja no cambia. S/ 20.00 en "
                       "efectivo salen de la caja abierta. Lo pagado con Tarjeta se devuelve por ese medio; "
                       "Tepali solo lo registra. El recibo queda anulado y no se puede reactivar."));
    saveScreenshot(&window, QStringLiteral("receipts-void-reason"));
    driver.tap(driver.waitShown(QStringLiteral("motivo-1")));
    driver.tap(driver.waitShown(QStringLiteral("confirmar-anulacion")));
    // This worker may ask for the void but not authorise it, so the PIN dialog comes after the
    // reason is confirmed and nothing has been refunded yet.
    ASSERT_TRUE(dialogShown<SupervisorPinDialog>()) << "a cashier does not void alone";
    typeDigits(&driver.find<SupervisorPinDialog>(), QStringLiteral("7539"));
    // Voiding goes on after the last digit, and the message is its final sign. The sale is read
    // from the model only afterwards.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !message().isEmpty(); }));
    EXPECT_EQ(message(),
              QStringLiteral("Recibo P01-000002 anulado · Devuelve S/ 20.00 en efectivo · Autorizó Nora"));
    const ClosedSale voided = *model->cash().saleOf(QStringLiteral("r-2"));
    EXPECT_EQ(voided.receipt().status(), ReceiptStatus::voided);
    // One refund for each payment, although the message mentions only the cash one.
    EXPECT_EQ(voided.refunds().size(), 2);
    WidgetDriver::settle();
    // Rows of earlier sessions start with day and time, while those of the current session show
    // the time alone. A voided receipt stays in the list, marked at the end.
    EXPECT_EQ(driver.row(QStringLiteral("recibo-P01-000002")).data(ReceiptsListModel::detailRole).toString(),
              QStringLiteral("10/12 13:00 · Comer Aquí · Efectivo + Tarjeta · ANULADO"));
    saveScreenshot(&window, QStringLiteral("receipts-voided"));
}

// The void goes straight to the model while the sheet is open, as if it came from elsewhere. The
// open detail has to follow the model instead of keeping the sale it was opened with.
TEST_F(ReceiptsScreenTest, TheOpenDetailShowsAVoidAtOnce) {
    openCash();
    showEarlier(QStringLiteral("7539"),
                {closedSale({.sequence = 2, .totalCents = 2000, .payments = {Payment(kCash, Money(2000))}})});
    driver.tap(driver.waitRow(QStringLiteral("recibo-P01-000002")));
    // Checked before the void too, so that the button's later absence can only come from it.
    ASSERT_TRUE(driver.isShown(QStringLiteral("anular-recibo")));
    ASSERT_TRUE(driver.isShown(QStringLiteral("cerrar-ventana")));
    awaitTask(model->cash().voidReceipt({.sale = *model->cash().saleOf(QStringLiteral("r-2")),
                                         .authoriser = worker(QStringLiteral("7539")),
                                         .worker = worker(QStringLiteral("7539")),
                                         .reason = QStringLiteral("Error en el cobro")}));
    WidgetDriver::settle();
    EXPECT_EQ(textOf(QStringLiteral("valor-estado")), QStringLiteral("Anulado"));
    EXPECT_EQ(textOf(QStringLiteral("valor-motivo")), QStringLiteral("Error en el cobro"));
    EXPECT_FALSE(driver.isShown(QStringLiteral("anular-recibo")));
    EXPECT_TRUE(driver.isShown(QStringLiteral("cerrar-ventana"))) << "the sheet still closes with its button";
    saveScreenshot(&window, QStringLiteral("receipts-detail-voided"));
}

TEST_F(ReceiptsScreenTest, TheDetailNamesAnotherDeviceAndTheChangeGiven) {
    // The payment's third value is the cash received: S/ 50.00 for a sale of S/ 20.00, which makes
    // the change S/ 30.00 in both rows checked below.
    const ClosedSale base = closedSale(
        {.sequence = 1, .totalCents = 2000, .payments = {Payment(kCash, Money(2000), Money(5000))}});
    // A copy of the receipt's fields, in which the loop replaces only the device id. The rest of
    // the sale is the same in both cases.
    Receipt::Fields fields = base.receipt().fields();
    const struct {
        const char* name;
        std::optional<QString> device;
        QString shown;
    } cases[] = {
        {"another device", QStringLiteral("equipo-barra"), QStringLiteral("otro equipo")},
        {"this device", model->business().deviceId(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the window for the next `show`: first the screen, then the layout. On the first
        // pass there is neither, and deleting null does nothing.
        delete screen;
        screen = nullptr;
        delete window.layout();
        fields.deviceId = c.device;
        showEarlier(QStringLiteral("9416"),
                    {ClosedSale(base.sessionId(), base.payments(), Receipt(fields), base.ticket())});
        driver.tap(driver.waitRow(QStringLiteral("recibo-P01-000001")));
        // The device is named only when it is another one. For a sale of this device the expected
        // text is empty.
        EXPECT_EQ(textOf(QStringLiteral("valor-equipo")), c.shown);
        EXPECT_EQ(textOf(QStringLiteral("valor-recibido-·-vuelto")), QStringLiteral("S/ 50.00 · S/ 30.00"));
        EXPECT_EQ(textOf(QStringLiteral("valor-vuelto-entregado")), QStringLiteral("S/ 30.00"));
        EXPECT_EQ(textOf(QStringLiteral("valor-caja")), QStringLiteral("Cerrada · abrió 10/12 09:15"));
        driver.find<AdaptiveSheet>().reject();
        WidgetDriver::settle();
    }
}

// The sheet is opened by a coroutine of the screen, so deleting the screen while it waits has to
// close the sheet as well.
TEST_F(ReceiptsScreenTest, TheDetailClosesWhenTheScreenGoes) {
    showEarlier(QStringLiteral("9416"),
                {closedSale({.sequence = 1, .totalCents = 2000, .payments = {Payment(kCash, Money(2000))}})});
    driver.tap(driver.waitRow(QStringLiteral("recibo-P01-000001")));
    ASSERT_TRUE(dialogShown<AdaptiveSheet>());
    delete screen;
    screen = nullptr;
    WidgetDriver::settle();
    EXPECT_FALSE(dialogShown<AdaptiveSheet>());
    // A change announced once the screen is gone must find no listener left from the screen or its
    // detail. The turn of the event loop lets delayed updates run too.
    model->notifyChanged();
    WidgetDriver::settle();
}

// An accepted boleta may already be in the customer's hands, so the void asks. Not taken means
// that the document is withdrawn, and taken means that a credit note is issued. A pending one has
// no number and cannot have been printed, so no question appears.
TEST_F(ReceiptsScreenTest, AVoidAsksHowAPrintableDocumentIsUndone) {
    const auto accepted = ElectronicDocumentStatus::accepted;
    const auto pending = ElectronicDocumentStatus::pending;
    const struct {
        const char* name;
        ElectronicDocumentStatus status;
        // The key of the answer to tap, or null where no question may be asked.
        const char* answer;
        QString message;
    } cases[] = {
        {"withdrawn", accepted, "no-se-la-llevo",
         "Recibo P01-000001 anulado · La boleta B001-1 se da de baja · Devuelve S/ 20.00 en efectivo"},
        {"credit note", accepted, "se-la-llevo",
         "Recibo P01-000001 anulado · Se emite la nota de crédito · Devuelve S/ 20.00 en efectivo"},
        {"not printable", pending, nullptr, "Recibo P01-000001 anulado · Devuelve S/ 20.00 en efectivo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen refers to the old model, so it is deleted before `makeModel` replaces it. A
        // new model is needed because every case voids the same receipt, r-1.
        delete screen;
        screen = nullptr;
        delete window.layout();
        model = makeModel();
        openCash();
        showEarlier(QStringLiteral("7539"), {closedSale({.sequence = 1,
                                                         .totalCents = 2000,
                                                         .payments = {Payment(kCash, Money(2000))},
                                                         .kind = SaleDocumentKind::boleta,
                                                         .document = c.status})});
        driver.tap(driver.waitRow(QStringLiteral("recibo-P01-000001")));
        driver.tap(driver.waitShown(QStringLiteral("anular-recibo")));
        driver.tap(driver.waitShown(QStringLiteral("motivo-1")));
        driver.tap(driver.waitShown(QStringLiteral("confirmar-anulacion")));
        if (c.answer) {
            driver.waitShown(QStringLiteral("titulo-alerta"));
            EXPECT_EQ(textOf(QStringLiteral("titulo-alerta")),
                      QStringLiteral("¿El cliente se llevó la boleta B001-1?"));
            driver.tap(driver.waitShown(QString::fromUtf8(c.answer)));
        } else {
            EXPECT_FALSE(driver.isShown(QStringLiteral("titulo-alerta")));
        }
        // This role authorises its own voids, unlike the cashier of the refund test above.
        EXPECT_FALSE(dialogShown<SupervisorPinDialog>()) << "Nora voids on her own";
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !message().isEmpty(); }));
        EXPECT_EQ(message(), c.message);
    }
}

TEST_F(ReceiptsScreenTest, AFailedLoadShowsItsMessageUntilTheNextTap) {
    // Set before the tap, since that is when the stored sales are read.
    keeping->failing = true;
    show(QStringLiteral("9416"));
    driver.tap(driver.waitShown(QStringLiteral("recibos-cajas-anteriores")));
    driver.waitShown(QStringLiteral("error-recibos"));
    EXPECT_EQ(textOf(QStringLiteral("error-recibos")),
              QStringLiteral("No se pudieron leer las ventas guardadas"));
    // The backend recovers between the two taps. The second tap goes to the chip that is already
    // chosen, so this also shows that tapping it again retries a failed read and removes the
    // error.
    keeping->failing = false;
    keeping->kept = {
        closedSale({.sequence = 1, .totalCents = 2000, .payments = {Payment(kCash, Money(2000))}})};
    driver.tap(driver.waitShown(QStringLiteral("recibos-cajas-anteriores")));
    ASSERT_TRUE(
        test::WidgetDriver::waitUntil([&] { return driver.isShown(QStringLiteral("recibo-P01-000001")); }));
    EXPECT_FALSE(driver.isShown(QStringLiteral("error-recibos")));
}

/// The same screen over a linked model whose receipt printer is the loopback printer "Caja".
class LinkedReceiptsScreenTest : public ReceiptsScreenTest {
protected:
    // Fills `printing` and leaves the inherited `keeping` null, so tests here charge a sale of
    // their own and use `show` instead of `showEarlier`.
    std::unique_ptr<PosData> makeModel() override { return modelOver(printing); }
    /// Charges a take-away Ají de gallina in cash for Marta.
    ClosedSale charge() {
        // One portion, paid with the exact S/ 28.00. The cash has to be open by then, and the sale
        // belongs to the current session, so its row shows without changing views.
        const Ticket ticket =
            takeAway(QStringLiteral("t1"), {lineOf(QStringLiteral("p-aji"), QStringLiteral("l1"))});
        return awaitTask(model->charge({.ticket = ticket,
                                        .payments = {Payment(kCash, Money(2800))},
                                        .kind = SaleDocumentKind::saleNote,
                                        .worker = marta()}));
    }

    PrintingBackend* printing = nullptr;
};

TEST_F(LinkedReceiptsScreenTest, AReprintOnThePrinterShowsOnlyTheMessage) {
    // A loopback printer that listens on a port of its own. It is stored in the backend before the
    // sale is charged, as the charge already sends it papers.
    TestNetworkPrinter caja;
    printing->keepStoredPrinters({networkPrinter(QStringLiteral("Caja"), caja.port(), QStringLiteral("caja"))
                                      .copyWith(false, true, true)});
    openCash();
    const ClosedSale sale = charge();
    show(QStringLiteral("7539"));
    const QString tile = QStringLiteral("recibo-") + sale.receipt().number().format();
    EXPECT_EQ(driver.waitRow(tile).data(ReceiptsListModel::detailRole).toString(),
              QStringLiteral("09:15 · Para Llevar · Efectivo"))
        << "this session's tiles show the time only";
    driver.tap(driver.waitRow(tile));
    driver.tap(driver.waitShown(QStringLiteral("reimprimir-recibo")));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !message().isEmpty(); }));
    EXPECT_EQ(message(), QStringLiteral("Copia del recibo P01-000001 impresa en «Caja»"));
    // With a printer to print on, the message is the whole outcome. The preview stands in only
    // where no paper comes out.
    EXPECT_FALSE(dialogShown<PaperPreviewDialog>());
    // The sale's kitchen order and drawer pulse reach the same printer, in an order of their own.
    EXPECT_TRUE(test::WidgetDriver::waitUntil([&] {
        // The message can appear before the printer has received the whole job, so the jobs are
        // polled. The receipt number is what is looked for in them.
        return std::any_of(caja.jobs().cbegin(), caja.jobs().cend(),
                           [](const QByteArray& job) { return job.contains("P01-000001"); });
    }));
}

// Without a printer the reprint opens as a preview on screen, titled like the copy that would have
// been printed.
TEST_F(ReceiptsScreenTest, TheDemonstrationPreviewsAReprint) {
    openEarlierSaleNote();
    driver.tap(driver.waitShown(QStringLiteral("reimprimir-recibo")));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return dialogShown<PaperPreviewDialog>(); }));
    EXPECT_EQ(driver.find<PaperPreviewDialog>().title(), QStringLiteral("Copia del recibo P01-000001"));
    saveScreenshot(&window, QStringLiteral("receipts-reprint-preview"));
}

// A paper is longer than a phone's window: "Cerrar" stays in sight under it.
TEST_F(ReceiptsScreenTest, ThePreviewsCloseIsInSightOnAPhone) {
    // Resized before the screen is built, so that the sheet and the preview are laid out for the
    // narrow window from the start.
    window.resize(420, 800);
    openEarlierSaleNote();
    driver.tap(driver.waitShown(QStringLiteral("reimprimir-recibo")));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return dialogShown<PaperPreviewDialog>(); }));
    WidgetDriver::settle();
    // Faults are filtered to those naming the close button. Other controls reported by the same
    // check do not affect this test.
    EXPECT_THAT(test::primaryControlFaults(driver).filter(QStringLiteral("«cerrar-papel»")),
                testing::IsEmpty());
}

// A boleta can be issued with the customer left blank, so the dialog is confirmed right after
// choosing the kind.
TEST_F(ReceiptsScreenTest, ASaleNoteIsIssuedAsABoletaWithoutACustomer) {
    openEarlierSaleNote();
    driver.tap(driver.waitShown(QStringLiteral("emitir-comprobante")));
    driver.waitShown(QStringLiteral("emitir-boleta"));
    driver.tap(driver.waitShown(QStringLiteral("emitir-boleta")));
    driver.tap(driver.waitShown(QStringLiteral("emitir-confirmar")));
    // Issuing continues after the tap. The sale is looked up afresh on each poll, as the model's
    // sale is the one that gains the document, and the optional is checked before it is read.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] {
        const std::optional<ClosedSale> sale = model->cash().saleOf(QStringLiteral("r-1"));
        return sale && sale->currentDocument();
    }));
    const ClosedSale issued = *model->cash().saleOf(QStringLiteral("r-1"));
    // The sale was charged as a sale note. Its kind now follows the document issued for it.
    EXPECT_EQ(issued.documentKind(), SaleDocumentKind::boleta);
    EXPECT_EQ(issued.currentDocument()->customer(), std::nullopt);
}

// The dialog was answered with the copy of the sale taken before it opened: a boleta was issued for a
// receipt voided meanwhile, and its preview opened.
TEST_F(ReceiptsScreenTest, AReceiptVoidedWhileTheIssueDialogIsOpenGetsNoDocument) {
    // The dialog is on screen before the void begins, so its answer comes from a sale that has
    // since changed. Whoever acts on the answer has to look at the model's current sale.
    openEarlierSaleNote();
    driver.tap(driver.waitShown(QStringLiteral("emitir-comprobante")));
    driver.waitShown(QStringLiteral("emitir-boleta"));
    awaitTask(model->cash().voidReceipt({.sale = *model->cash().saleOf(QStringLiteral("r-1")),
                                         .authoriser = worker(QStringLiteral("7539")),
                                         .worker = worker(QStringLiteral("7539")),
                                         .reason = QStringLiteral("Error en el cobro")}));
    driver.tap(driver.waitShown(QStringLiteral("emitir-boleta")));
    driver.tap(driver.waitShown(QStringLiteral("emitir-confirmar")));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !message().isEmpty(); }));
    EXPECT_EQ(message(), QStringLiteral("La venta está anulada"));
    // The refusal must leave nothing stored: a message alone would not show that no document was
    // created.
    EXPECT_EQ(model->cash().saleOf(QStringLiteral("r-1"))->currentDocument(), std::nullopt);
    EXPECT_FALSE(dialogShown<PaperPreviewDialog>());
}

/// The receipts of a device that charged a link order.
class DeliverySlipReceiptsTest : public ReceiptsScreenTest {
protected:
    /// The link-order inbox whose papers become previews, as in the demonstration.
    std::unique_ptr<PosData> makeModel() override {
        // `inbox` is set by modelOver, so its flag can be changed only after that call, and the
        // model is held in a local until then.
        auto made = modelOver(inbox);
        inbox->pollsServer = true;
        return made;
    }

    /// Link order DL-7 of Lucía, loaded and charged S/ 28.00 in cash.
    ClosedSale chargeLinkOrder() {
        const DeliveryOrder order = ajiLinkOrder(clock->now());
        // The same order goes into the backend and into the model's inbox, so both know it when it
        // is loaded as a ticket.
        inbox->demoDeliveryOrders() = {order};
        model->inbox().updateDeliveryInbox({order});
        // Loading turns the order into a ticket, and charging that very ticket is what later lets
        // the sale be traced back to its order. A ticket built by hand would not offer the slip.
        const Ticket loaded = awaitTask(
            model->inbox().deliveryCharges().loadDeliveryOrder(order, worker(QStringLiteral("7539"))));
        return awaitTask(model->charge({.ticket = loaded,
                                        .payments = {Payment(kCash, Money(2800))},
                                        .kind = SaleDocumentKind::saleNote,
                                        .worker = worker(QStringLiteral("7539"))}));
    }

    ScriptedBackend* inbox = nullptr;
};

TEST_F(DeliverySlipReceiptsTest, TheDemonstrationPreviewsTheSlipOfAChargedLinkOrder) {
    openCash();
    const ClosedSale sale = chargeLinkOrder();
    // Checks the link between sale and order first, so that a missing button further down points
    // to the screen and not to the setup.
    ASSERT_TRUE(model->inbox().deliveryCharges().deliveryOrderForSale(sale));
    show(QStringLiteral("7539"));
    driver.tap(driver.waitRow(QStringLiteral("recibo-") + sale.receipt().number().format()));
    // The cast gives null if the key belongs to something other than a push button, hence the
    // assertion before its text is read.
    auto* slip = qobject_cast<QPushButton*>(&driver.waitShown(QStringLiteral("imprimir-hoja-del-pedido")));
    ASSERT_NE(slip, nullptr);
    EXPECT_EQ(slip->text(), QStringLiteral("Imprimir hoja del pedido"));
    saveScreenshot(&window, QStringLiteral("receipts-delivery-slip-button"));
    driver.tap(driver.waitShown(QStringLiteral("imprimir-hoja-del-pedido")));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return dialogShown<PaperPreviewDialog>(); }));
    // The slip is titled with the order's number, not the receipt's, which tells it apart from a
    // reprint's preview.
    EXPECT_EQ(driver.find<PaperPreviewDialog>().title(), QStringLiteral("Hoja del pedido DL-7"));
    saveScreenshot(&window, QStringLiteral("receipts-delivery-slip-preview"));
}

} // namespace
} // namespace tepali::test
