#pragma once

#include <memory>

#include <QDateTime>
#include <QString>

#include "apps/tepali_pos/orders/parts/keyed_rows_model.h"
#include "apps/tepali_pos/orders/parts/order_texts.h"
#include "tepali_core/base/clock.h"
#include "tepali_core/inbox/delivery_order.h"
#include "tepali_ui/lists/item_key_role.h"

namespace tepali {

class OrderInbox;

/// A waiting link order as its card shows it.
struct LinkOrderRow {
    DeliveryOrder order;
    /// Nobody has marked it seen.
    bool unseen = false;
    /// A server step on it runs here.
    bool busy = false;
    /// Its status line (`deliveryStatus`).
    QString status;
    /// How long ago it was placed: "hace 3 min".
    QString ago;

    /// "delivery-" and the order's id.
    QString key() const { return QStringLiteral("delivery-") + order.id(); }
    bool operator==(const LinkOrderRow&) const = default;
};

/// The order's status line: loaded here, being charged elsewhere (for 30 minutes after it was
/// loaded), new, or seen.
QString deliveryStatus(const OrderInbox& inbox, const DeliveryOrder& order, const QDateTime& now);

/// The link orders waiting in the inbox, the new ones first, each group in the inbox's order. It
/// follows the inbox and changes only the rows that change: a new order inserts its row, a discarded
/// or charged one removes it, and one marked seen changes and moves after the new ones.
class LinkOrdersModel : public KeyedRowsModel<LinkOrderRow> {
    Q_OBJECT
public:
    enum Role {
        /// "delivery-" and the order's id.
        keyRole = kItemKeyRole,
        /// The status line.
        statusRole,
        /// How long ago the order was placed.
        agoRole,
        /// Nobody has marked it seen.
        unseenRole,
    };

    /// `inbox` outlives the model.
    LinkOrdersModel(const OrderInbox& inbox, std::shared_ptr<const Clock> clock, QObject* parent = nullptr);

    /// The order's label ("57 · Ana") for `Qt::DisplayRole`, and the roles above.
    QVariant data(const QModelIndex& index, int role) const override;

    /// Reads the inbox and the time again: for changes the model does not hear.
    void refresh();

private:
    const OrderInbox& m_inbox;
    std::shared_ptr<const Clock> m_clock;
    OrderAges m_ages;
};

} // namespace tepali
