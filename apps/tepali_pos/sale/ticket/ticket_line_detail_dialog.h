#pragma once

#include <optional>

#include <QString>

#include "apps/tepali_pos/common/pos_dialog.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {

/// A line already sent to the kitchen or voided (keyed "detalle-plato"): its badge, quantity,
/// options by modifier, note, amount, who added it and when it was sent, and for a voided line the
/// reason, who voided it and when. It answers true when "Anular" was pressed, false on "Cerrar",
/// nothing when dismissed.
class TicketLineDetailDialog : public PosDialog {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 420;

    TicketLineDetailDialog(QWidget* context, TicketItem item, std::optional<QString> addedByName,
                           std::optional<QString> voidedByName, bool canVoid);

    const std::optional<bool>& outcome() const { return m_outcome; }

private:
    void finish(bool voidIt);

    std::optional<bool> m_outcome;
};

} // namespace tepali
