#pragma once

#include <optional>

#include <QString>

#include "apps/tepali_pos/common/pos_dialog.h"

namespace tepali {

/// The line that says what a reset loses: how many operations still wait for the server.
QString pendingUploadsLine(qint64 pending);

/// Asks before the failure page deletes this device's data. Under the warning it says how many
/// changes have not reached the server ("cambios-por-subir") when they could be counted. Answers
/// true on "Borrar" ("borrar-datos-confirmar"); "Cancelar" or closing it answer nothing.
class ResetDataDialog : public PosDialog {
    Q_OBJECT
public:
    /// `pending` is none when the open database could not be read.
    ResetDataDialog(QWidget* context, std::optional<qint64> pending);

    const std::optional<bool>& outcome() const { return m_outcome; }

private:
    std::optional<bool> m_outcome;
};

} // namespace tepali
