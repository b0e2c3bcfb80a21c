#pragma once

#include <memory>

#include <QString>

#include "apps/tepali_pos/orders/parts/keyed_rows_model.h"
#include "apps/tepali_pos/orders/parts/order_texts.h"
#include "tepali_core/base/clock.h"
#include "tepali_core/inbox/qr_order.h"
#include "tepali_ui/lists/item_key_role.h"

namespace tepali {

class OrderInbox;
class PosTickets;

/// A waiting QR order as its card shows it.
struct QrOrderRow {
    QrOrder order;
    /// How long ago it was placed: "hace 3 min".
    QString ago;
    /// Where its lines go once accepted.
    QString destination;

    /// "pedido-qr-" and the order's id.
    QString key() const { return QStringLiteral("pedido-qr-") + order.id(); }
    bool operator==(const QrOrderRow&) const = default;
};

/// The QR orders waiting in the inbox, in its order. It follows the inbox and changes only the rows
/// that change: a new order inserts its row, an answered one removes it. The dialog showing it
/// refreshes it when the tickets change, since they decide where an order goes.
class QrOrdersModel : public KeyedRowsModel<QrOrderRow> {
    Q_OBJECT
public:
    enum Role {
        /// "pedido-qr-" and the order's id.
        keyRole = kItemKeyRole,
        /// How long ago the order was placed.
        agoRole,
        /// Where its lines go once accepted.
        destinationRole,
    };

    /// `inbox` and `tickets` outlive the model.
    QrOrdersModel(const OrderInbox& inbox, const PosTickets& tickets, std::shared_ptr<const Clock> clock,
                  QObject* parent = nullptr);

    /// The place (table and area) for `Qt::DisplayRole`, and the roles above.
    QVariant data(const QModelIndex& index, int role) const override;

    /// Reads the inbox, the tickets and the time again: for the tickets and what the back end
    /// answers (the tables' names), which the model does not hear.
    void refresh();

    /// "Al aceptarlo se abre una cuenta en Mesa 4." and the like: where the order's lines go.
    static QString destination(const OrderInbox& inbox, const PosTickets& tickets, const QrOrder& order);

private:
    const OrderInbox& m_inbox;
    const PosTickets& m_tickets;
    std::shared_ptr<const Clock> m_clock;
    OrderAges m_ages;
};

} // namespace tepali
