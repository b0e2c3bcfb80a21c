#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/clock.h"
#include "tepali_core/base/json.h"
#include "tepali_core/kitchen/kitchen.h"
#include "tepali_data/database/sql_value.h"

namespace tepali {

class OutboxRepository;
class TepaliLocalDatabase;
class Transaction;

/// Every kitchen order of the business that this device knows, one "local_records" row each, with
/// the device-only mark "local_lan_pending": the order still has to reach the kitchen display. Every
/// write merges with the stored copy, so that no write takes back progress, a void or a newer label.
class KitchenOrderStore {
public:
    static inline const QString entity = QStringLiteral("kitchen_orders");

    /// A stored order and its still-to-be-delivered mark.
    struct Stored {
        KitchenOrder order;
        bool lanPending;
    };

    KitchenOrderStore(std::shared_ptr<TepaliLocalDatabase> database, QString businessId,
                      std::shared_ptr<const OutboxRepository> outbox,
                      std::shared_ptr<const Clock> clock = Clock::system());

    /// The backend row of an order: its JSON followed by "business_id" and "created_at".
    static Json rowOf(const KitchenOrder& order, const QString& businessId);
    /// The order of a stored object; none when it is not a readable kitchen order.
    static std::optional<KitchenOrder> orderOf(const Json& object);

    /// Stores `order` merged with the stored copy, inside the caller's transaction, and answers the
    /// stored order. The mark is `lanPending` when given, else the stored one, else false. With
    /// `upload`, the stored order's row is queued for the backend in the same transaction.
    KitchenOrder upsertWithin(Transaction& transaction, const KitchenOrder& order,
                              std::optional<bool> lanPending = std::nullopt, bool upload = false) const;

    /// Stores a version the kitchen display sent, in its own transaction, on this device only.
    /// Answers the stored order and whether the display's version changed it. The mark clears when
    /// the display's version covers the stored one.
    QCoro::Task<std::pair<KitchenOrder, bool>> applyFromKitchen(KitchenOrder incoming) const;

    /// Orders stored since `since` that still have to reach the kitchen display.
    QCoro::Task<QList<KitchenOrder>> pendingDelivery(QDateTime since) const;
    /// Orders stored since `since`, plus those not ready of the last 48 hours; with `among`, only
    /// those of these ids.
    QCoro::Task<QList<KitchenOrder>> recent(QDateTime since,
                                            std::optional<QSet<QString>> among = std::nullopt) const;
    /// The orders of these tickets; with `among`, only those of these ids.
    QCoro::Task<QList<KitchenOrder>> forTickets(QStringList ticketIds,
                                                std::optional<QSet<QString>> among = std::nullopt) const;

    /// The stored order of this id, whatever its business; none when missing or unreadable.
    std::optional<Stored> _read(Transaction& transaction, const QString& id) const;
    /// Inserts or overwrites the order's record.
    void _write(Transaction& transaction, const KitchenOrder& order, bool lanPending) const;

private:
    /// The orders the condition selects, within `among` when given. Every selected record is still
    /// parsed, so that a damaged one fails the same whatever is asked; only the orders asked for are
    /// built.
    QCoro::Task<QList<KitchenOrder>> list(QString condition, QList<SqlValue> parameters, bool onlyPending,
                                          std::optional<QSet<QString>> among = std::nullopt) const;

    std::shared_ptr<TepaliLocalDatabase> m_database;
    QString m_businessId;
    std::shared_ptr<const OutboxRepository> m_outbox;
    std::shared_ptr<const Clock> m_clock;
};

} // namespace tepali
