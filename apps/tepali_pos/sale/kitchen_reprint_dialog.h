#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "apps/tepali_pos/common/pos_dialog.h"
#include "tepali_core/kitchen/kitchen.h"

namespace tepali {

/// "09:05 · Adicional · Delia": the local time the order was sent, then "Anulada" when every line
/// is voided, "Adicional" for an addition to the ticket or "Primera comanda", then the sender's
/// name when known.
QString kitchenOrderTitle(const KitchenOrder& order);

/// "2 x Ceviche clásico, 1 x Chicha morada": the lines not voided (all of them when every line is
/// voided).
QString kitchenOrderItems(const KitchenOrder& order);

/// Chooses a kitchen order to print again ("Reimprimir comanda"), newest first. An order whose
/// lines are all voided is shown in grey and cannot be chosen. It answers the chosen order, or
/// nothing when cancelled.
class KitchenReprintDialog : public PosDialog {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 460;

    KitchenReprintDialog(QWidget* context, QList<KitchenOrder> orders);

    /// The answer once closed.
    const std::optional<KitchenOrder>& outcome() const { return m_outcome; }

private:
    std::optional<KitchenOrder> m_outcome;
};

} // namespace tepali
