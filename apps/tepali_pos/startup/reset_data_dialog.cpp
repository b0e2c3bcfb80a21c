#include "apps/tepali_pos/startup/reset_data_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/button_row.h"
#include "tepali_ui/theme/tepali_colors.h"

namespace tepali {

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
    const TepaliTheme theme = TepaliTheme::light();
    column()->addWidget(label(QStringLiteral("¿Borrar los datos de este equipo?"),
                              theme.text(TextRole::headlineSmall), QStringLiteral("titulo-dialogo")));
    column()->addSpacing(12);
    column()->addWidget(
        label(QStringLiteral("Se borran la carta descargada, la vinculación y las ventas guardadas en este "
                             "equipo. Las ventas que aún no se subieron al servidor se pierden. Después "
                             "tendrás que vincularlo de nuevo con la cuenta del administrador."),
              theme.text(TextRole::bodyMedium)));
    if (pending) {
        TextStyle count = theme.text(TextRole::bodyMedium);
        count.font.setWeight(QFont::Bold);
        if (*pending > 0) {
            count.color = QColor::fromRgba(TepaliColors::kDanger);
        }
        column()->addSpacing(12);
        column()->addWidget(label(pendingUploadsLine(*pending), count, QStringLiteral("cambios-por-subir")));
    }
    column()->addSpacing(20);
    QPushButton* erase =
        button(QStringLiteral("Borrar"), QStringLiteral("borrar-datos-confirmar"), ButtonVariant::filled);
    column()->addWidget(new ButtonRow({cancelButton(), erase}));
    connect(erase, &QPushButton::clicked, this, [this] {
        m_outcome = true;
        accept();
    });
}

} // namespace tepali
