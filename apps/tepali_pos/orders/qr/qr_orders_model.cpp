/*
 * Turns the waiting QR orders into rows of ready texts for a list of cards. A change of the inbox,
 * or a caller, triggers `refresh`, which builds the whole list again and hands it to `showRows` of
 * the base; `data` then just reads the stored rows, so ages and destinations stand still between
 * refreshes.
 */
#include "apps/tepali_pos/orders/qr/qr_orders_model.h"

#include <utility>

#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/orders/parts/order_texts.h"

namespace tepali {

QrOrdersModel::QrOrdersModel(const OrderInbox& inbox, const PosTickets& tickets,
                             std::shared_ptr<const Clock> clock, QObject* parent)
    : KeyedRowsModel<QrOrderRow>(parent)
    , m_inbox(inbox)
    , m_tickets(tickets)
    , m_clock(std::move(clock)) {
    refresh();
    connect(&m_inbox, &OrderInbox::changed, this, &QrOrdersModel::refresh);
}

QVariant QrOrdersModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const QrOrderRow& row = rowAt(index.row());
    switch (role) {
    case keyRole:
        return row.key();
    case Qt::DisplayRole:
        return row.order.place();
    case agoRole:
        return row.ago;
    case destinationRole:
        return row.destination;
    default:
        return {};
    }
}

void QrOrdersModel::refresh() {
    // Comes before the loop, so that the ages of one refresh are measured from the same moment.
    m_ages.start(m_clock->now());
    QList<QrOrderRow> rows;
    for (const QrOrder& order : m_inbox.qrOrders()) {
        rows.append({.order = order,
                     .ago = qrOrderAgo(m_ages.secondsSince(order.id(), order.date())),
                     .destination = destination(m_inbox, m_tickets, order)});
    }
    showRows(rows);
}

QString QrOrdersModel::destination(const OrderInbox& inbox, const PosTickets& tickets, const QrOrder& order) {
    const std::optional<Ticket> target = inbox.qrTargetTicket(order);
    if (!target) {
        return QStringLiteral("Al aceptarlo se abre una cuenta en ") + order.table() + QStringLiteral(".");
    }
    // A target not saved yet is the ticket still being built, which has no open account to name,
    // so the order's own table is used.
    if (!tickets.isSavedTicket(target->id())) {
        return QStringLiteral("Se suma a la cuenta de ") + order.table() +
               QStringLiteral(" que estás armando.");
    }
    QString text =
        QStringLiteral("Se suma a la cuenta abierta de ") + tickets.tablesLabel(target->tableIds());
    // The number is optional: with 12 the text ends in " (pedido 12).", without one just in the
    // full stop.
    if (target->orderNumber()) {
        text += QStringLiteral(" (pedido ") + *target->orderNumber() + QStringLiteral(")");
    }
    return text + QStringLiteral(".");
}

} // namespace tepali
