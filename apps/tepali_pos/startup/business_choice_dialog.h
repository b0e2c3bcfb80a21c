#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "apps/tepali_pos/common/pos_dialog.h"
#include "tepali_data/link/admin_business.h"

namespace tepali {

/// "¿A qué negocio pertenece este equipo?": one option per business ("negocio-<id>"), in the
/// order given. Answers the chosen business's id, or nothing when dismissed.
class BusinessChoiceDialog : public PosDialog {
    Q_OBJECT
public:
    BusinessChoiceDialog(QWidget* context, const QList<AdminBusiness>& businesses);

    const std::optional<QString>& outcome() const { return m_outcome; }

private:
    std::optional<QString> m_outcome;
};

} // namespace tepali
