#pragma once

#include <optional>
#include <utility>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/kitchen/kitchen_backend.h"
#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/kitchen/kitchen.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {

class BusinessBackend;
class ModelContext;

/// The kitchen orders known here and the link to the kitchen display: what a save, a charge or a void
/// sends to the kitchen side, and what the display and other devices changed. The tickets build the
/// orders they send and hand them here; what it needs of the rest of the model (the device) it is
/// handed in its constructor, and the model's back end tells the kitchen side and holds the link
/// (`KitchenBackend`).
class PosKitchen : public QObject {
    Q_OBJECT

public:
    /// The kitchen in `context`, asking `backend`; all of them outlive it.
    PosKitchen(ModelContext& context, BusinessBackend& business, KitchenBackend& backend);

    const QHash<QString, KitchenOrder>& kitchenOrders() const { return m_kitchenOrders; }
    /// The ticket's known kitchen orders, oldest first.
    QList<KitchenOrder> kitchenOrdersOf(const QString& ticketId) const;
    /// The progress of the ticket's kitchen orders as far as the kitchen display handles them; none
    /// without an order with an active line.
    std::optional<KitchenStatus> kitchenStatusOf(const QString& ticketId) const;
    /// Merges kitchen orders changed elsewhere (the kitchen display, other devices) into
    /// `kitchenOrders`, with a notice when an order sent from here became ready.
    void applyKitchenOrders(const QList<KitchenOrder>& orders);
    /// Stores each order under its id, merged with the version already known.
    void rememberKitchen(const QList<KitchenOrder>& orders);

    // What the tickets' saves, table moves and voids send, each inside its own step.

    /// Remembers orders changed here and tells the kitchen side, which recounts what waits for the
    /// display; nothing for none. No papers: the send and the void queue their own.
    void _rememberChanged(const QList<KitchenOrder>& orders);
    /// Remembers a sent order, tells the kitchen side and queues its papers.
    void afterKitchenSend(const std::optional<KitchenOrder>& order);
    /// The ticket's kitchen orders that change when these lines are voided, oldest first.
    QList<KitchenOrder> _voidInKitchen(const QString& ticketId, const QStringList& itemIds) const;
    /// Remembers the orders a void changed, tells the kitchen side and queues the void papers.
    void _afterKitchenVoid(const QList<KitchenOrder>& orders, const QStringList& itemIds);

    /// Where kitchen orders go and which categories the display shows; `KitchenBackend` says what each means.
    QString kitchenOutput() const { return m_backend.kitchenOutput(); }
    std::optional<QSet<QString>> kitchenScreenCategories() const {
        return m_backend.kitchenScreenCategories();
    }

    // The kitchen-display link.

    KitchenConnection kitchenConnection() const { return m_backend.kitchenConnection(); }
    void searchKitchen() { return m_backend.searchKitchen(); }
    QCoro::Task<> setKitchenAddress(QString text) { return m_backend.setKitchenAddress(std::move(text)); }

Q_SIGNALS:
    /// The known kitchen orders changed; silent once the model is disposed.
    void changed();
    /// A one-time event of the model: a kitchen order sent from this device became ready. Emitted
    /// inside the step that raised it, before that step's `changed()`, never once the model was
    /// disposed; nothing keeps it for a later listener.
    void kitchenNotice(const QString& text);

private:
    /// Emits `changed()` unless the model was disposed.
    void notifyChanged();
    /// Stores `order` under its id and files it under its ticket.
    void keep(const KitchenOrder& order);

    ModelContext& m_context;
    BusinessBackend& m_business;
    KitchenBackend& m_backend;

    QHash<QString, KitchenOrder> m_kitchenOrders;
    /// The ids of `m_kitchenOrders` by ticket: a change round asks every open ticket's orders, which
    /// a walk of all the orders made cost the tickets times the orders.
    QHash<QString, QStringList> m_orderIdsByTicket;
};

} // namespace tepali
