#pragma once

#include <QWidget>

#include "apps/tepali_pos/orders/link/link_orders_model.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_core/inbox/delivery_order.h"

class QLabel;
class QPushButton;

namespace tepali {

/// One link order as a card keyed "delivery-<id>": its customer, phone, address, lines and total,
/// and "Descartar" ("descartar-<id>"), "Visto" ("visto-<id>", while new) and "Cargar para cobrar"
/// ("cargar-<id>"), each acting as the worker's permissions and the order's busy mark allow; each
/// control says what the worker asked.
class DeliveryCard : public QWidget {
    Q_OBJECT
public:
    /// `canAnswer`: the worker may take orders; `canCharge`: the worker may charge them.
    DeliveryCard(const LinkOrderRow& row, bool canAnswer, bool canCharge, QWidget* parent = nullptr);

    /// Shows the row's time, status and busy mark; false, showing nothing, for a row of another
    /// order, of this order changed, or of this order newly seen (its frame and buttons change).
    bool showRow(const LinkOrderRow& row);

Q_SIGNALS:
    void seenAsked(const DeliveryOrder& order);
    void loadAsked(const DeliveryOrder& order);
    void rejectAsked(const DeliveryOrder& order);
    void copyAsked(const DeliveryOrder& order);
    void chatAsked(const DeliveryOrder& order);
    /// Only for an order with a location.
    void mapAsked(const DeliveryOrder& order);

private:
    /// A button of the card that emits `asked` with the order.
    QPushButton* action(const QString& text, const QString& key, ButtonVariant variant, bool enabled,
                        void (DeliveryCard::*asked)(const DeliveryOrder&));
    void setBusy(bool busy);

    const DeliveryOrder m_order;
    const bool m_unseen;
    const bool m_canAnswer;
    const bool m_canCharge;
    QLabel* m_ago;
    QLabel* m_status;
    QPushButton* m_reject;
    QPushButton* m_seen = nullptr;
    QPushButton* m_load;
};

} // namespace tepali
