/*
 * Runs the unlinking of this device as one coroutine started by the card's button. It first looks
 * for a local blocker, then waits for the confirmation and for a supervisor's PIN, and only then
 * unlinks behind a spinner. A dismissed dialog ends the run without a message, while a blocker or
 * a failed unlink leaves its text under the button. The card may be destroyed during a wait, so
 * the coroutine works with local references and copies and checks a guarded pointer before it
 * touches the card again.
 */
#include "apps/tepali_pos/settings/unlink_device_card.h"

#include <utility>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/device/device_unlinking.h"
#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/common/button_row.h"
#include "apps/tepali_pos/signin/supervisor_pin_dialog.h"
#include "apps/tepali_pos/settings/parts/settings_parts.h"
#include "tepali_core/base/errors.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/widgets/progress_ring.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

namespace {

TextStyle dangerText(TextRole role) {
    TextStyle style = TepaliTheme::light().text(role);
    style.color = QColor::fromRgba(TepaliColors::kDanger);
    return style;
}

/// The message of a failed unlink: a refusal's own, else the error's text after "No se pudo
/// desvincular: ".
QString unlinkFailure(std::exception_ptr error) {
    // The refusal is caught first so that its own sentence is shown without the prefix. "Este
    // equipo ya no está vinculado" stays as it is, while a standard exception saying "timeout"
    // becomes "No se pudo desvincular: timeout".
    try {
        std::rethrow_exception(error);
    } catch (const PosActionException& refusal) {
        return refusal.message();
    } catch (const TepaliError& other) {
        return QStringLiteral("No se pudo desvincular: ") + other.message();
    } catch (const std::exception& foreign) {
        return QStringLiteral("No se pudo desvincular: ") + QString::fromUtf8(foreign.what());
    } catch (...) {
        // This runs inside the catch block of `_start`. An exception that escaped from here would
        // skip the lines that close the spinner and free the button.
        return QStringLiteral("No se pudo desvincular: error desconocido");
    }
}

} // namespace

UnlinkConfirmDialog::UnlinkConfirmDialog(QWidget* context, const QString& deviceName,
                                         const QString& businessName, const QStringList& losses)
    : PosDialog(context, {.maxWidth = 440, .closesOnBarrier = true}) {
    column()->addWidget(label(QStringLiteral("¿Desvincular este equipo?"),
                              TepaliTheme::light().text(TextRole::headlineSmall),
                              QStringLiteral("titulo-dialogo")));
    column()->addSpacing(Space::m);
    column()->addWidget(
        label(deviceName + QStringLiteral(" deja de estar vinculado a ") + businessName +
                  QStringLiteral(". Se borran de este equipo la carta, los trabajadores y las "
                                 "impresoras configuradas.\n\nLa caja, las mesas y las ventas "
                                 "quedan en el servidor. Para volver a usar el equipo hay que "
                                 "vincularlo de nuevo con el correo y la contraseña del "
                                 "administrador."),
              TepaliTheme::light().text(TextRole::bodyMedium), QStringLiteral("cuerpo-desvincular")));
    // Two losses "A" and "B" read "Ojo: se pierden A y B."; with an empty list neither the gap nor
    // the red line is added.
    if (!losses.isEmpty()) {
        column()->addSpacing(Space::s);
        column()->addWidget(
            label(QStringLiteral("Ojo: se pierden ") + losses.join(QStringLiteral(" y ")) + u'.',
                  dangerText(TextRole::bodyStrong), QStringLiteral("desvincular-perdidas")));
    }
    column()->addSpacing(Space::l);
    QPushButton* confirm =
        button(QStringLiteral("Desvincular"), QStringLiteral("confirmar-desvincular"), ButtonVariant::text);
    setTone(confirm, Tone::danger);
    // The outcome is set before `accept()` ends the dialog, so it is already true when the dialog
    // reports that it finished. The other ways out leave it empty.
    const auto confirmed = [this] {
        m_outcome = true;
        accept();
    };
    connect(confirm, &QPushButton::clicked, this, confirmed);
    column()->addWidget(new ButtonRow({cancelButton(), confirm}));
    confirmOnEnter(confirm);
    focusOnOpen(this);
}

UnlinkingDialog::UnlinkingDialog(QWidget* context)
    : PosDialog(context, {.maxWidth = 360, .closesOnBarrier = false}) {
    setObjectName(QStringLiteral("desvinculando"));
    column()->addWidget(new ProgressRing(32), 0, Qt::AlignHCenter);
    column()->addSpacing(Space::m);
    column()->addWidget(label(QStringLiteral("Subiendo lo pendiente y desvinculando este equipo…"),
                              TepaliTheme::light().text(TextRole::bodyLarge)));
}

// Calls `done` directly because `reject` does nothing in this class.
void UnlinkingDialog::finish() {
    done(QDialog::Accepted);
}

// QDialog sends Escape and a request to close the window here, so the empty body keeps the spinner
// up while the unlink runs.
void UnlinkingDialog::reject() {}

UnlinkDeviceCard::UnlinkDeviceCard(PosBusiness& business, DeviceUnlinking& unlinking, PinSignIn& signIn,
                                   PosWorker worker, std::function<void()> onUnlinked, QWidget* parent)
    : QWidget(parent)
    , m_business(business)
    , m_unlinking(unlinking)
    , m_signIn(signIn)
    , m_worker(std::move(worker))
    , m_onUnlinked(std::move(onUnlinked))
    , m_button(settingsButton(QStringLiteral("Desvincular este equipo"), QStringLiteral("desvincular-equipo"),
                              ButtonVariant::outlined, TepaliIcon::linkOff))
    , m_error(label(QString(), TextRole::bodyStrong, Tone::danger, QStringLiteral("error-desvincular"),
                    kSettingsText)) {
    setTone(m_button, Tone::danger);
    m_button->setIcon(iconOf(TepaliIcon::linkOff, 18, QColor::fromRgba(TepaliColors::kDanger)));
    // A hidden label takes no room in the layout; `setError` shows it once there is text.
    m_error->hide();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Space::m);
    column->addWidget(
        label(QStringLiteral(
                  "Como cerrar sesión: el equipo deja de pertenecer al negocio y vuelve a la pantalla de "
                  "vinculación. Lo autoriza el Propietario o un Administrador con su PIN. Necesita internet "
                  "para subir antes lo pendiente."),
              TextRole::bodyMedium, Tone::muted, {}, kSettingsText));
    column->addWidget(m_button, 0, Qt::AlignLeft);
    column->addWidget(m_error);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(settingsCard(QStringLiteral("Desvincular este equipo"), TepaliIcon::linkOff, body));
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // task object. With the card as context, the connection ends with the card.
    connect(m_button, &QPushButton::clicked, this, [this] { _start(); });
}

// The flag stops a second `_start`, and the disabled button shows the same state to the worker;
// both change only here.
void UnlinkDeviceCard::setBusy(bool busy) {
    m_busy = busy;
    m_button->setEnabled(!busy);
}

// An empty text clears the message and hides the label.
void UnlinkDeviceCard::setError(const QString& text) {
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

QCoro::Task<> UnlinkDeviceCard::_start() {
    if (m_busy) {
        co_return;
    }
    // The last try's message goes first, so it cannot be taken for the result of this one.
    setError(QString());
    // Asked before any dialog, so nobody confirms and types a PIN for an unlink that cannot go
    // ahead.
    if (const std::optional<QString> blocker = m_unlinking.unlinkLocalBlocker()) {
        setError(*blocker);
        co_return;
    }
    // Becomes null when the card is destroyed during a wait. The coroutine's own locals live on,
    // but `this` and its members do not.
    QPointer<UnlinkDeviceCard> alive(this);
    // Only the model's parts are touched after an await: they outlive the card.
    PosBusiness& business = m_business;
    DeviceUnlinking& unlinking = m_unlinking;
    auto* confirm = new UnlinkConfirmDialog(this, business.deviceNameOf(std::nullopt),
                                            business.businessName(), unlinking.unlinkLosses());
    auto confirming = awaitDialog(confirm);
    const std::optional<bool> yes = co_await std::move(confirming);
    // A dismissed dialog answers nothing, which counts as no. `alive` must hold too, since the
    // next step reads members of the card.
    if (!yes.value_or(false) || !alive) {
        co_return;
    }
    auto* pin = new SupervisorPinDialog(this, business, m_signIn, m_worker, Permission::workersManage,
                                        QStringLiteral("desvincular este equipo"),
                                        QStringLiteral("PIN del administrador"),
                                        QStringLiteral("Para desvincular este equipo, el Propietario o un "
                                                       "Administrador ingresa su PIN."));
    auto asking = awaitDialog(pin);
    const std::optional<PosWorker> authoriser = co_await std::move(asking);
    // No worker comes back when the PIN dialog is cancelled. The one who does come back authorises
    // the unlink, and may differ from `m_worker`, who is signed in.
    if (!authoriser || !alive) {
        co_return;
    }
    setBusy(true);
    // Start-up's step runs even when the card went meanwhile.
    const std::function<void()> onUnlinked = m_onUnlinked;
    // The window is the parent, not the card, so the spinner stays if only the card goes. The
    // guarded pointer covers the window going as well.
    QPointer<UnlinkingDialog> progress(new UnlinkingDialog(window()));
    progress->open();
    std::optional<QString> failure;
    // The failure is kept as text so that the spinner is closed in one place, after success and
    // failure alike.
    try {
        auto unlinked = unlinking.unlinkDevice(*authoriser);
        co_await std::move(unlinked);
    } catch (...) {
        failure = unlinkFailure(std::current_exception());
    }
    if (progress) {
        progress->finish();
        progress->deleteLater();
    }
    if (!failure) {
        // The callback may be empty, and calling an empty `std::function` throws.
        if (onUnlinked) {
            onUnlinked();
        }
        // Checked again because the callback itself may have replaced the page that holds the
        // card.
        if (alive) {
            setBusy(false);
        }
        co_return;
    }
    // With the card gone there is nowhere to show the message, and it is dropped.
    if (alive) {
        setBusy(false);
        setError(*failure);
    }
}

} // namespace tepali
