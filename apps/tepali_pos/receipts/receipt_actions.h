#pragma once

#include <optional>

#include <QString>

#include "apps/tepali_pos/common/pos_dialog.h"
#include "tepali_core/invoicing/einvoice.h"

namespace tepali {

/// Asks how the printable document of a receipt being voided is undone: withdrawn when the customer
/// did not take it ("No se la llevó"), with a credit note when they did ("Sí, se la llevó").
class FiscalVoidDialog : public PosDialog {
    Q_OBJECT
public:
    /// `document` is the kind in lower case and the number, such as "boleta B001-1".
    FiscalVoidDialog(QWidget* context, const QString& kind, const QString& document);

    const std::optional<FiscalVoidMode>& outcome() const { return m_outcome; }

private:
    std::optional<FiscalVoidMode> m_outcome;
};

} // namespace tepali
