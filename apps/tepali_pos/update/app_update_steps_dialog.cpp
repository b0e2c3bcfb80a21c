/*
 * Builds the dialog that explains how to install an update and opens its download. The constructor
 * stacks the title, the steps for the update's kind of file, an empty error line and the buttons.
 * A click on the download button starts _download(), a coroutine that asks the link opener for the
 * address, then closes the dialog on success or shows the address on failure. The dialog can go
 * away during that wait, so the coroutine checks for it before touching any member again.
 */
#include "apps/tepali_pos/update/app_update_steps_dialog.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/form_parts.h"
#include "apps/tepali_pos/common/button_row.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

AppUpdateStepsDialog::AppUpdateStepsDialog(QWidget* context, AppUpdate update, QString title,
                                           ExternalLinkOpener openLink)
    : PosDialog(context, {.maxWidth = 520, .closesOnBarrier = true})
    , m_update(std::move(update))
    , m_openLink(std::move(openLink)) {
    // `update` was moved into m_update above, so from here on only m_update may be read.
    column()->addWidget(tepali::label(
        QStringLiteral("Actualizar %1 a la %2").arg(title, m_update.latest().version()),
        TextRole::headlineSmall, Tone::brand, QStringLiteral("titulo-dialogo"), {.wrap = true}));
    column()->addSpacing(Space::l);
    const bool windows = m_update.isWindowsInstaller();
    const QStringList steps = windows ? _windowsSteps(m_update, title) : _androidSteps();
    // Counts from the end of the list. Windows has 6 steps, so indexes 4 and 5 are muted; Android
    // has 4, so only index 3 is.
    const int firstMuted = int(steps.size()) - (windows ? 2 : 1);
    for (int i = 0; i < steps.size(); ++i) {
        const bool muted = i >= firstMuted;
        // The last but one Windows step, index 4 of 6, is the warning about the browser and
        // Windows; it alone gets an object name, by which it can be found.
        const bool warning = windows && i == int(steps.size()) - 2;
        column()->addWidget(
            tepali::label(steps.at(i), TextRole::bodyMedium, muted ? Tone::muted : Tone::neutral,
                          warning ? QStringLiteral("actualizar-aviso-windows") : QString(), {.wrap = true}));
        column()->addSpacing(Space::s + Space::xxs);
    }
    m_error = formMessage(QStringLiteral("actualizar-error"), TepaliColors::kDanger);
    column()->addWidget(m_error);
    column()->addSpacing(Space::m);

    m_download =
        button(QStringLiteral("Descargar"), QStringLiteral("actualizar-descargar"), ButtonVariant::filled);
    // The white download of the banner's "Actualizar".
    m_download->setIcon(iconOf(TepaliIcon::download, 20, QColor::fromRgba(TepaliColors::kSurface)));
    column()->addWidget(new ButtonRow({cancelButton(), m_download}));
    // Nobody awaits the task returned here, so _download() has to deal with a failing opener
    // itself.
    connect(m_download, &QPushButton::clicked, this, [this] { _download(); });
}

// The constructor finds the muted steps and the warning by their distance from the end, so the
// last two entries must stay last and in this order. Steps added before them shift nothing.
QStringList AppUpdateStepsDialog::_windowsSteps(const AppUpdate& update, const QString& title) {
    return {
        QStringLiteral("1. Toca «Descargar»: se baja ") + update.fileName() + QStringLiteral("."),
        QStringLiteral("2. Ábrelo y toca «Siguiente» → «Instalar»."),
        QStringLiteral("Si avisa que ") + title +
            QStringLiteral(" está abierto, deja marcado «Cerrar automáticamente las aplicaciones» y toca "
                           "«Siguiente»."),
        QStringLiteral("3. Al final toca «Finalizar»: ") + title +
            QStringLiteral(" se abre con la versión nueva."),
        QStringLiteral(
            "Si el navegador o Windows avisan que el archivo puede ser dañino, elige «Conservar» o "
            "«Más información» → «Ejecutar de todas formas»: es el instalador de Tepali."),
        QStringLiteral("No se borra nada: las ventas y la configuración quedan en la computadora."),
    };
}

// Only the last entry is muted, again by position, so the note that nothing is deleted must stay
// at the end.
QStringList AppUpdateStepsDialog::_androidSteps() {
    return {
        QStringLiteral("1. Toca «Descargar»: el navegador baja la app nueva."),
        QStringLiteral("2. Si el navegador avisa que el archivo puede ser dañino, toca «Descargar de todos "
                       "modos»: es la app de Tepali."),
        QStringLiteral(
            "3. Abre el archivo descargado (en la notificación o en «Descargas») y toca «Actualizar»."),
        QStringLiteral("No se borra nada: los datos y la vinculación de este equipo se quedan. Hazlo cuando "
                       "haya poco movimiento: la app se cierra un momento mientras se instala."),
    };
}

QCoro::Task<> AppUpdateStepsDialog::_download() {
    // Turns null if the dialog is deleted while the browser is being opened.
    QPointer<AppUpdateStepsDialog> self(this);
    // Keeps a second click from starting another opening while this one is pending.
    m_download->setEnabled(false);
    setFormMessage(m_error, {});
    bool opened = false;
    try {
        // A copy in the coroutine's own frame: m_openLink dies with the dialog, while the running
        // opener may still need what its callable captured.
        const ExternalLinkOpener open = m_openLink;
        auto opening = open(m_update.url());
        opened = co_await std::move(opening);
    } catch (...) {
        opened = false;
    }
    // Must come before any use of a member: with the dialog gone, m_download and m_error are gone
    // too.
    if (!self) {
        co_return;
    }
    if (opened) {
        accept();
        co_return;
    }
    m_download->setEnabled(true);
    setFormMessage(m_error, QStringLiteral("No se pudo abrir el navegador. Ábrelo y entra a ") +
                                m_update.url().toString());
    // The error line has just gone from empty to a text with the whole address, so the dialog
    // needs its layout worked out anew.
    relayout();
}

} // namespace tepali
