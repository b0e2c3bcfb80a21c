/*
 * Builds the confirmation shown before a device's data is erased, and words the count of changes
 * that would be lost. The constructor lays out the question, the warning, the optional count and
 * the buttons from top to bottom. Only the erase button sets the outcome here, so any other way
 * out leaves it empty.
 */
#include "apps/tepali_pos/startup/reset_data_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/button_row.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

// Zero and negative counts both read as fully uploaded; 1 has its own singular sentence, and 3
// gives "Quedan 3 cambios…".
QString pendingUploadsLine(qint64 pending) {
    if (pending <= 0) {
        return QStringLiteral("Todos los cambios de este equipo ya se subieron al servidor.");
    }
    if (pending == 1) {
        return QStringLiteral("Queda 1 cambio por subir al servidor: se perderá.");
    }
    return QStringLiteral("Quedan %1 cambios por subir al servidor: se perderán.").arg(pending);
}

ResetDataDialog::ResetDataDialog(QWidget* context, std::optional<qint64> pending)
    : PosDialog(context, {.maxWidth = 460, .closesOnBarrier = true}) {
    column()->addWidget(tepali::label(QStringLiteral("¿Borrar los datos de este equipo?"),
                                      TextRole::headlineSmall, Tone::brand, QStringLiteral("titulo-dialogo"),
                                      {.wrap = true}));
    column()->addSpacing(Space::m);
    column()->addWidget(tepali::label(
        QStringLiteral("Se borran la carta descargada, la vinculación y las ventas guardadas en este "
                       "equipo. Las ventas que aún no se subieron al servidor se pierden. Después "
                       "tendrás que vincularlo de nuevo con la cuenta del administrador."),
        TextRole::bodyMedium, Tone::neutral, {}, {.wrap = true}));
    // No count and a count of zero differ: without one the line is left out, as nothing can be
    // claimed, while 0 shows the reassuring line in the neutral tone and 2 a warning in the danger
    // tone.
    if (pending) {
        column()->addSpacing(Space::m);
        column()->addWidget(tepali::label(pendingUploadsLine(*pending), TextRole::bodyStrong,
                                          *pending > 0 ? Tone::danger : Tone::neutral,
                                          QStringLiteral("cambios-por-subir"), {.wrap = true}));
    }
    column()->addSpacing(Space::l + Space::xs);
    QPushButton* erase =
        button(QStringLiteral("Borrar"), QStringLiteral("borrar-datos-confirmar"), ButtonVariant::filled);
    column()->addWidget(new ButtonRow({cancelButton(), erase}));
    connect(erase, &QPushButton::clicked, this, [this] {
        // Set before accept(), so that whatever runs on closing already reads the answer.
        m_outcome = true;
        accept();
    });
}

} // namespace tepali
