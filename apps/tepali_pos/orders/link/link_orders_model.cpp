/*
 * Turns the waiting link orders into card rows whose status and age are already text. The
 * constructor fills the rows; after that, each inbox change or direct call to `refresh` builds the
 * whole list again from one reading of the clock and hands it to `showRows`. `data` only reads
 * finished rows, so the passing of time shows on a card only after a refresh.
 */
#include "apps/tepali_pos/orders/link/link_orders_model.h"

#include <utility>

#include "apps/tepali_pos/data/inbox/delivery_charges.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/orders/parts/order_texts.h"

namespace tepali {

namespace {

/// How long after a load another device is taken to be charging the order.
constexpr qint64 kChargingSeconds = 30 * 60;

} // namespace

// The first match wins, so an order loaded on this device says so even within the 30 minutes, and
// a recent load hides whether the order is new or seen.
QString deliveryStatus(const OrderInbox& inbox, const DeliveryOrder& order, const QDateTime& now) {
    if (inbox.deliveryCharges().deliveryLoadedHere(order)) {
        return QStringLiteral("Cargado en este equipo");
    }
    // Strictly less: at exactly 1800 seconds the order no longer counts as being charged. A load
    // time ahead of `now` gives a negative difference and does count.
    if (order.loadedAt() && order.loadedAt()->secsTo(now) < kChargingSeconds) {
        QString text = QStringLiteral("Lo está cobrando ") +
                       order.loadedBy().value_or(QStringLiteral("Otro trabajador"));
        if (order.loadedDevice()) {
            text += QStringLiteral(" (") + *order.loadedDevice() + QStringLiteral(")");
        }
        return text;
    }
    if (inbox.deliveryUnseen(order)) {
        return QStringLiteral("Nuevo: revisa el WhatsApp");
    }
    return order.seenBy() ? QStringLiteral("Visto por ") + *order.seenBy() : QStringLiteral("Visto");
}

LinkOrdersModel::LinkOrdersModel(const OrderInbox& inbox, std::shared_ptr<const Clock> clock, QObject* parent)
    : KeyedRowsModel<LinkOrderRow>(parent)
    , m_inbox(inbox)
    , m_clock(std::move(clock)) {
    refresh();
    connect(&m_inbox, &OrderInbox::changed, this, &LinkOrdersModel::refresh);
}

QVariant LinkOrdersModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const LinkOrderRow& row = rowAt(index.row());
    switch (role) {
    case keyRole:
        return row.key();
    case Qt::DisplayRole:
        return row.order.label();
    case statusRole:
        return row.status;
    case agoRole:
        return row.ago;
    case unseenRole:
        return row.unseen;
    default:
        return {};
    }
}

void LinkOrdersModel::refresh() {
    const QDateTime now = m_clock->now();
    // The ages below are asked for without a time, so `m_ages` must be given this refresh's `now`
    // first.
    m_ages.start(now);
    QList<LinkOrderRow> fresh;
    QList<LinkOrderRow> seen;
    for (const DeliveryOrder& order : m_inbox.deliveryOrders()) {
        const bool unseen = m_inbox.deliveryUnseen(order);
        (unseen ? fresh : seen)
            .append({.order = order,
                     .unseen = unseen,
                     .busy = m_inbox.deliveryBusy(order),
                     .status = deliveryStatus(m_inbox, order, now),
                     .ago = deliveryOrderAgo(m_ages.secondsSince(order.id(), order.date()))});
    }
    showRows(fresh + seen);
}

} // namespace tepali
