#pragma once

#include <optional>

#include <QString>

#include "apps/tepali_pos/common/pos_dialog.h"

class QLineEdit;

namespace tepali {

/// "Dirección de Velkora": the kitchen display's address typed by hand. It checks nothing: Enter or
/// "Guardar" answers the text as typed (empty to let the device search the wifi), "Cancelar" nothing.
class KitchenAddressDialog : public PosDialog {
    Q_OBJECT
public:
    KitchenAddressDialog(QWidget* context, const QString& address);

    const std::optional<QString>& outcome() const { return m_outcome; }

private:
    void save();

    QLineEdit* m_field;
    std::optional<QString> m_outcome;
};

} // namespace tepali
