/*
 * Checks the list model against a real PosData with a test back end: the text of its rows, what
 * the search matches, and which model signals a change sends. Earlier sessions are filled from
 * sales built by hand, so numbers, times and documents are fixed; the current session is filled by
 * opening the cash and charging tickets. The signal tests count emissions with QSignalSpy, because
 * a list with the right rows could still have got there by a reset. Each spy keeps counting to the
 * end of its test, so later expectations include the earlier signals.
 */
#include "apps/tepali_pos/receipts/receipts_list_model.h"

#include <memory>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/receipts/testing/kept_sales_backend.h"
#include "tepali_data/testing/await_task.h"

namespace tepali::test {
namespace {

/// An earlier session's sale, charged on 10/12 at 13:00.
ClosedSale listedSale(qint64 sequence, qint64 cents, const QList<Payment>& payments,
                      const QStringList& tables, std::optional<QString> order,
                      QList<ElectronicDocument> documents = {},
                      SaleDocumentKind kind = SaleDocumentKind::saleNote,
                      ReceiptStatus status = ReceiptStatus::issued) {
    // The ids follow the sequence, so receipt r-2, ticket t-2 and the document made by
    // listedBoleta(2, ...) belong together. Ticket t-2 is not the table t-2 that some tests pass
    // in tables.
    const QString id = QStringLiteral("r-%1").arg(sequence);
    const QString ticketId = QStringLiteral("t-%1").arg(sequence);
    return ClosedSale(
        QStringLiteral("s-anterior"), payments,
        Receipt(Receipt::Fields{.id = id,
                                .number = ReceiptNumber(QStringLiteral("P01"), sequence),
                                .ticketId = ticketId,
                                .total = Money(cents),
                                .workerId = QStringLiteral("w-nora"),
                                .createdAt = QDateTime(QDate(2026, 12, 10), QTime(13, 0)),
                                .status = status,
                                .saleDocument = kind}),
        Ticket(Ticket::Fields{.id = ticketId,
                              .mode = tables.isEmpty() ? ServiceMode::takeAway : ServiceMode::dineIn,
                              .tableIds = tables,
                              .status = TicketStatus::paid,
                              .orderNumber = order}),
        {}, documents);
}

// Pass the same sequence as the sale's, since the receipt and ticket ids are built from it.
ElectronicDocument listedBoleta(qint64 sequence, ElectronicDocumentStatus status) {
    ElectronicDocument::Fields fields{.id = QStringLiteral("d-%1").arg(sequence),
                                      .receiptId = QStringLiteral("r-%1").arg(sequence),
                                      .ticketId = QStringLiteral("t-%1").arg(sequence),
                                      .kind = ElectronicDocumentKind::boleta,
                                      .status = status,
                                      .createdAt = QDateTime(QDate(2026, 12, 10), QTime(13, 0))};
    // Only an accepted document gets a number here, which lets the tests tell a row reading
    // "Boleta B001-2" from one reading "Boleta: Rechazado".
    if (status == ElectronicDocumentStatus::accepted) {
        fields.number = QStringLiteral("B001-%1").arg(sequence);
    }
    return ElectronicDocument(fields);
}

// The shared setting: a clock fixed at 12:00, a data model with its back end, and helpers that
// fill an earlier session or charge a ticket in the current one.
class ReceiptsListModelTest : public ::testing::Test {
protected:
    /// Loads `sales` as the earlier session's and answers a list of them.
    std::unique_ptr<ReceiptsListModel> earlierList(const QList<ClosedSale>& sales) {
        // The back end must hold the sales before the load, and the load must finish before the
        // list is made, so the list has its rows from the constructor and a spy attached later
        // sees none of this filling. The session id is the one listedSale gives its sales.
        day.backend.kept = sales;
        awaitTask(model.cash().loadPreviousSales());
        return std::make_unique<ReceiptsListModel>(model, QStringLiteral("s-anterior"));
    }
    /// Charges a take-away ají de gallina (S/ 28.00) in cash for Marta.
    ClosedSale charge(const QString& ticketId) {
        // The line's id follows the ticket's, "uno" giving "uno-1", so charges with different
        // ticket ids share neither.
        const Ticket ticket =
            takeAway(ticketId, {lineOf(QStringLiteral("p-aji"), ticketId + QStringLiteral("-1"))});
        return awaitTask(model.charge({.ticket = ticket,
                                       .payments = {cashOf(2800)},
                                       .kind = SaleDocumentKind::saleNote,
                                       .worker = marta()}));
    }
    // Reads the keys through index and data as a view would, so the order of the rows is checked
    // along with their content.
    static QStringList keys(const ReceiptsListModel& list) {
        QStringList shown;
        for (int row = 0; row < list.rowCount(); ++row) {
            shown.append(list.index(row).data(ReceiptsListModel::keyRole).toString());
        }
        return shown;
    }

    // The clock is declared before day, which is built with it, and model is a reference into day,
    // so the three must keep this order.
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(limaAt(12));
    BackedModel<KeptSalesBackend> day{clock};
    PosData& model = day.model;
};

TEST_F(ReceiptsListModelTest, EachRowShowsItsSaleAsTheListDrawsIt) {
    // The four sales cover a table with an order, a split payment with an accepted document, a
    // rejected document, and a voided sale without payments or document, whose detail therefore
    // names no method.
    const auto list = earlierList({
        listedSale(1, 125000, {cashOf(125000)}, {QStringLiteral("t-2")}, QStringLiteral("A-1")),
        listedSale(2, 2550, {cashOf(1550), cardOf(1000)}, {}, std::nullopt,
                   {listedBoleta(2, ElectronicDocumentStatus::accepted)}, SaleDocumentKind::boleta),
        listedSale(3, 4000, {yapeOf(4000)}, {}, std::nullopt,
                   {listedBoleta(3, ElectronicDocumentStatus::rejected)}, SaleDocumentKind::boleta),
        listedSale(4, 0, {}, {QStringLiteral("t-1")}, std::nullopt, {}, SaleDocumentKind::factura,
                   ReceiptStatus::voided),
    });
    const struct {
        QString key;
        QString title;
        QString detail;
        QString total;
        bool voided;
    } rows[] = {
        {"recibo-P01-000001", "P01-000001 · Pedido A-1", "10/12 13:00 · Mesa 2 · Efectivo", "S/ 1,250.00",
         false},
        {"recibo-P01-000002", "P01-000002", "10/12 13:00 · Para Llevar · Efectivo + Tarjeta · Boleta B001-2",
         "S/ 25.50", false},
        {"recibo-P01-000003", "P01-000003", "10/12 13:00 · Para Llevar · Yape · Boleta: Rechazado",
         "S/ 40.00", false},
        {"recibo-P01-000004", "P01-000004", "10/12 13:00 · Mesa 1 · Factura por emitir · ANULADO", "S/ 0.00",
         true},
    };
    // An assertion and not an expectation, because the loop below indexes the expected rows by the
    // list's row number.
    ASSERT_EQ(list->rowCount(), static_cast<int>(std::size(rows)));
    for (int row = 0; row < list->rowCount(); ++row) {
        SCOPED_TRACE(row);
        const QModelIndex index = list->index(row);
        EXPECT_EQ(index.data(ReceiptsListModel::keyRole).toString(), rows[row].key);
        EXPECT_EQ(index.data(ReceiptsListModel::titleRole).toString(), rows[row].title);
        EXPECT_EQ(index.data(ReceiptsListModel::detailRole).toString(), rows[row].detail);
        EXPECT_EQ(index.data(ReceiptsListModel::totalRole).toString(), rows[row].total);
        EXPECT_EQ(index.data(ReceiptsListModel::voidedRole).toBool(), rows[row].voided);
        // Row 0 holds r-1, row 1 holds r-2 and so on: the list keeps the order in which the
        // session gives its sales.
        EXPECT_EQ(list->saleAt(row).receipt().id(), QStringLiteral("r-%1").arg(row + 1));
    }

    // This session's rows give the time alone.
    awaitTask(model.cash().openCash(Money(0), marta()));
    charge(QStringLiteral("hoy"));
    // The list is made after the charge, so its single row comes from the constructor and not from
    // a notification.
    const ReceiptsListModel today(model, std::nullopt);
    ASSERT_EQ(today.rowCount(), 1);
    EXPECT_EQ(today.index(0).data(ReceiptsListModel::detailRole).toString(),
              QStringLiteral("12:00 · Para Llevar · Efectivo"));
}

TEST_F(ReceiptsListModelTest, TheFilterMatchesNumberOrderDocumentAmountPlaceAndMethod) {
    const auto list = earlierList({
        listedSale(1, 125000, {cashOf(125000)}, {QStringLiteral("t-2")}, QStringLiteral("A-1")),
        listedSale(2, 2550, {yapeOf(2550)}, {}, std::nullopt),
        listedSale(3, 4000, {cardOf(4000)}, {QStringLiteral("t-1")}, std::nullopt,
                   {listedBoleta(3, ElectronicDocumentStatus::accepted)}, SaleDocumentKind::boleta),
    });
    // The cases run on one list, each starting from the rows the case before left, so they also
    // exercise removing and inserting. "1,250" finds the first sale and "1250" finds none, because
    // the search sees the amount as formatted; "mesa" finds both table sales, and the empty query
    // brings back all three.
    const struct {
        QString query;
        QStringList keys;
    } cases[] = {
        {"p01-000003", {"recibo-P01-000003"}},
        {"a-1", {"recibo-P01-000001"}},
        {"B001-3", {"recibo-P01-000003"}},
        {"1,250", {"recibo-P01-000001"}},
        {"1250", {}},
        {"s/ 25.50", {"recibo-P01-000002"}},
        {"mesa 2", {"recibo-P01-000001"}},
        {"PARA LLEVAR", {"recibo-P01-000002"}},
        {"tarjeta", {"recibo-P01-000003"}},
        {"  yape ", {"recibo-P01-000002"}},
        {"mesa", {"recibo-P01-000001", "recibo-P01-000003"}},
        {"", {"recibo-P01-000001", "recibo-P01-000002", "recibo-P01-000003"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        list->setFilter(c.query);
        EXPECT_EQ(keys(*list), c.keys);
    }
}

// Most notifications change nothing a list shows, and the lists skip them; a table renamed by the
// back end changes no sale, yet the rows served there must name it.
TEST_F(ReceiptsListModelTest, ARenamedTableRewritesTheRowsServedThereAlone) {
    const auto list = earlierList({
        listedSale(1, 2000, {cashOf(2000)}, {QStringLiteral("t-2")}, std::nullopt),
        listedSale(2, 2000, {cashOf(2000)}, {QStringLiteral("t-1")}, std::nullopt),
        listedSale(3, 2000, {cashOf(2000)}, {}, std::nullopt),
    });
    QSignalSpy changed(list.get(), &QAbstractItemModel::dataChanged);
    // Tells the list of a change although nothing differs, so refresh should return before it
    // touches a row.
    model.notifyChanged();
    EXPECT_EQ(changed.size(), 0) << "nothing shown changed";

    // This is a copy: the new name reaches the model through the back end's floor, set below
    // before the notification.
    QList<PosTable> floor = model.tables();
    for (PosTable& table : floor) {
        if (table.id == QStringLiteral("t-2")) {
            table.name = QStringLiteral("Terraza");
        }
    }
    day.backend.floor = floor;
    model.notifyChanged();
    // Of the three sales only the first was served at t-2, so one signal is expected, starting and
    // ending at row 0.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 0);
    EXPECT_EQ(list->index(0).data(ReceiptsListModel::detailRole).toString(),
              QStringLiteral("10/12 13:00 · Terraza · Efectivo"));
    // The search must find the new name too, which shows that the row's searched text was
    // rewritten with its detail.
    list->setFilter(QStringLiteral("terraza"));
    EXPECT_EQ(keys(*list), QStringList{QStringLiteral("recibo-P01-000001")});
}

// A view keeps its scroll, focus and selection only if a change reaches it as the rows it touches,
// never as a reset.
TEST_F(ReceiptsListModelTest, AChangeTouchesOnlyTheRowsOfTheSalesItChanges) {
    // The charges below go into this session, which is the one a list made without a session id
    // shows.
    awaitTask(model.cash().openCash(Money(10000), marta()));
    charge(QStringLiteral("uno"));
    const ClosedSale second = charge(QStringLiteral("dos"));
    charge(QStringLiteral("tres"));
    ReceiptsListModel list(model, std::nullopt);
    ASSERT_EQ(list.rowCount(), 3);
    // The spies are attached once the three rows are in, so they count only what follows.
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);

    awaitTask(model.cash().voidReceipt(
        {.sale = second, .authoriser = nora(), .worker = nora(), .reason = QStringLiteral("Error de mesa")}));
    // The newest sale comes first, so the rows are tres, dos, uno, and voiding dos must signal row
    // 1 alone.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 1);
    EXPECT_TRUE(list.index(1).data(ReceiptsListModel::voidedRole).toBool());

    charge(QStringLiteral("cuatro"));
    ASSERT_EQ(inserted.size(), 1);
    // Arguments 1 and 2 of rowsInserted are the first and last new row; the newest sale goes in at
    // row 0.
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 0);
    EXPECT_EQ(list.rowCount(), 4);
    EXPECT_EQ(changed.size(), 1) << "the other rows stay as they were";

    // A search removes and brings back rows, never the whole list.
    list.setFilter(QStringLiteral("p01-000002"));
    EXPECT_EQ(keys(list), QStringList{QStringLiteral("recibo-P01-000002")});
    list.setFilter(QString());
    EXPECT_EQ(list.rowCount(), 4);
    EXPECT_EQ(removed.size(), 2) << "the rows before and after the match go in two runs";
    // One insertion came from the fourth charge and two from clearing the search: rows 0 to 1
    // before the match, then row 3 after it.
    EXPECT_EQ(inserted.size(), 3);
    EXPECT_EQ(reset.size(), 0);
}

} // namespace
} // namespace tepali::test
