/*
 * Checks what a view hears from the QR order rows when the inbox, the time or the tickets change.
 * Orders are offered to the inbox, the model is built over them, and `RowChanges` then records the
 * model's signals as short texts such as "inserted 2". An inbox change reaches the model by
 * itself, while a new time or ticket needs a call to `refresh`.
 */
#include "apps/tepali_pos/orders/qr/qr_orders_model.h"

#include <memory>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/orders/testing/inbox_day.h"
#include "apps/tepali_pos/orders/testing/row_changes.h"

namespace tepali::test {
namespace {

/// The QR order `id` of Mesa `id`'s number, placed at 11:55: two ajíes de gallina.
QrOrder tableOrder(const char* id) {
    // Table id and name both come from the order id: "q2" stands on "t-q2", and dropping its first
    // letter gives "Mesa 2".
    const QString name = QString::fromUtf8(id);
    return QrOrder(
        QrOrder::Fields{.id = name,
                        .tableId = QStringLiteral("t-") + name,
                        .table = QStringLiteral("Mesa ") + name.mid(1),
                        .lines = {QrOrderLine(QrOrderLine::Fields{.productId = QStringLiteral("p-aji"),
                                                                  .name = QStringLiteral("Ají de gallina"),
                                                                  .quantity = 2,
                                                                  .unitPrice = Money(2800)})},
                        .total = Money(5600),
                        .date = limaAt(11, 55)});
}

QList<QrOrder> tableOrders(const QStringList& ids) {
    QList<QrOrder> orders;
    for (const QString& id : ids) {
        orders.append(tableOrder(id.toUtf8().constData()));
    }
    return orders;
}

class QrOrdersModelTest : public ::testing::Test, protected InboxDay {
protected:
    void offer(const QStringList& ids) { offerQr(tableOrders(ids)); }

    std::unique_ptr<QrOrdersModel> orders;
};

// A view that is told more than what changed loses the card the worker is answering.
TEST_F(QrOrdersModelTest, AChangedInboxChangesOnlyTheRowsThatChanged) {
    struct Case {
        const char* name;
        QStringList before;
        QStringList after;
        QStringList told;
    };
    // The changes are told in the order they are made, with the row numbers of that moment. For
    // two gone and one new, q3 leaves row 2, then q1 leaves row 0, and q4 joins at row 1 behind
    // q2. Removing from the end keeps the numbers of the earlier rows valid.
    const QList<Case> cases = {
        {"a new order", {"q1", "q2"}, {"q1", "q2", "q3"}, {"inserted 2"}},
        {"a new order first", {"q1", "q2"}, {"q3", "q1", "q2"}, {"inserted 0"}},
        {"an answered order", {"q1", "q2", "q3"}, {"q1", "q3"}, {"removed 1"}},
        {"the last order answered", {"q1"}, {}, {"removed 0"}},
        {"two gone, one new", {"q1", "q2", "q3"}, {"q2", "q4"}, {"removed 2", "removed 0", "inserted 1"}},
        {"the same orders again", {"q1", "q2"}, {"q1", "q2"}, {}},
        {"a reordered inbox", {"q1", "q2", "q3"}, {"q3", "q1", "q2"}, {"moved 2 to 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        offer(c.before);
        orders = std::make_unique<QrOrdersModel>(model.inbox(), model.tickets(), clock);
        // Starts listening after the model has its first rows, so those are not counted as
        // changes.
        RowChanges changes(*orders);
        offer(c.after);
        EXPECT_EQ(changes.take(), c.told);
        QStringList wanted;
        for (const QString& id : c.after) {
            wanted.append(QStringLiteral("pedido-qr-") + id);
        }
        // The rows are compared too, since the right signals could still come with the wrong
        // contents.
        EXPECT_EQ(rowKeys(*orders), wanted);
    }
}

TEST_F(QrOrdersModelTest, TimeAndTheTicketsChangeTheirTexts) {
    offer({"q1", "q2"});
    orders = std::make_unique<QrOrdersModel>(model.inbox(), model.tickets(), clock);
    RowChanges changes(*orders);
    // Placed at 11:55 and read at 12:00.
    EXPECT_EQ(orders->index(0).data(QrOrdersModel::agoRole).toString(), QStringLiteral("hace 5 min"));
    EXPECT_EQ(orders->index(0).data(QrOrdersModel::destinationRole).toString(),
              QStringLiteral("Al aceptarlo se abre una cuenta en Mesa 1."));
    EXPECT_EQ(orders->index(1).data(Qt::DisplayRole).toString(), QStringLiteral("Mesa 2"));

    // Nothing changed: nothing is told.
    orders->refresh();
    EXPECT_EQ(changes.take(), QStringList());

    // Setting the clock signals nothing to the model, so the ages move with the refresh: 11:55 to
    // 12:01 is 6 minutes.
    clock->set(limaAt(12, 1));
    orders->refresh();
    EXPECT_EQ(changes.take(), (QStringList{"changed 0", "changed 1"}));
    EXPECT_EQ(orders->index(1).data(QrOrdersModel::agoRole).toString(), QStringLiteral("hace 6 min"));

    // The ticket being built on Mesa 2 is where its order would go.
    model.tickets().editor().setTicket(dineIn(QStringLiteral("t-nuevo"), {QStringLiteral("t-q2")}, {}));
    // The new ticket stands on t-q2, the table of the second order, so row 1 changes and row 0
    // stays silent.
    orders->refresh();
    EXPECT_EQ(changes.take(), QStringList{"changed 1"});
    EXPECT_EQ(orders->index(1).data(QrOrdersModel::destinationRole).toString(),
              QStringLiteral("Se suma a la cuenta de Mesa 2 que estás armando."));
}

} // namespace
} // namespace tepali::test
