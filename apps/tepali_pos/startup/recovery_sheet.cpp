/*
 * Shows a sheet that replaces a forgotten password in two stages: asking for a code by mail, then
 * entering it with the new password. What is visible and enabled follows from a few state members,
 * which refresh() turns into widgets, so code that changes them must see that it runs afterwards.
 * Both requests pass through _run(), which admits one at a time and copes with the sheet being
 * closed meanwhile. A successful change emits the new password, and openRecoverySheet() closes the
 * sheet with it and returns it to its caller.
 */
#include "apps/tepali_pos/startup/recovery_sheet.h"

#include <algorithm>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "apps/tepali_pos/startup/error_text.h"
#include "apps/tepali_pos/common/form_parts.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/common/pos_dialog.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/link/password_recovery.h"
#include "tepali_ui/input/code_field.h"
#include "tepali_ui/widgets/primary_button.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/page_scroll.h"

namespace tepali {

namespace {

// openRecoverySheet() gives the surrounding sheet the same 440 as its limit, so the two values
// should change together.
constexpr int kSheetMaxWidth = 440;
// Error texts are searched for this word to decide whether the code field is at fault. Rewording a
// message can therefore change which field is marked or emptied.
const QString kCodeWord = QStringLiteral("código");

} // namespace

// Builds both stages at once and leaves the title, the texts and the button captions empty. The
// closing refresh() fills them and hides the stage that is not in use.
RecoverySheet::RecoverySheet(std::shared_ptr<PasswordRecovery> recovery, const QString& email,
                             std::chrono::milliseconds tick, QWidget* parent)
    : QWidget(parent)
    , m_recovery(std::move(recovery))
    , m_tick(tick) {
    m_content = new QWidget;
    m_content->setMaximumWidth(kSheetMaxWidth);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(Space::xl, Space::xl, Space::xl, Space::xl);
    column->setSpacing(0);

    auto* titleRow = new QHBoxLayout;
    m_title = label(QString(), TextRole::titleLarge, Tone::neutral, QStringLiteral("titulo-recuperacion"),
                    {.wrap = true});
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(new AdaptiveSheetClose);
    column->addLayout(titleRow);
    column->addSpacing(Space::s);
    m_text = label(QString(), TextRole::bodyMedium, Tone::muted, QStringLiteral("texto-recuperacion"),
                   {.wrap = true});
    column->addWidget(m_text);
    column->addSpacing(Space::m);
    m_info = formMessage(QStringLiteral("info-recuperacion"), TepaliColors::kSuccess);
    column->addWidget(m_info);
    column->addSpacing(Space::m);

    // This stage is only hidden after the code is sent, not destroyed, because resending and
    // changing the password still read the address from its field.
    m_firstStage = new QWidget;
    auto* first = new QVBoxLayout(m_firstStage);
    first->setContentsMargins(0, 0, 0, 0);
    first->setSpacing(0);
    m_email =
        addFormField(first, QStringLiteral("Correo de tu cuenta"), QStringLiteral("correo-recuperacion"));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_email->setText(email);
    column->addWidget(m_firstStage);

    m_secondStage = new QWidget;
    auto* second = new QVBoxLayout(m_secondStage);
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(0);
    m_code = new TepaliCodeField;
    m_code->setObjectName(QStringLiteral("codigo-recuperacion"));
    second->addWidget(m_code);
    second->addSpacing(Space::l);
    m_password = addFormField(second, QStringLiteral("Contraseña nueva"), QStringLiteral("contrasena-nueva"),
                              QStringLiteral("Al menos 6 caracteres"));
    m_password->setEchoMode(QLineEdit::Password);
    m_repeat =
        addFormField(second, QStringLiteral("Repite la contraseña"), QStringLiteral("repite-contrasena"));
    m_repeat->setEchoMode(QLineEdit::Password);
    column->addWidget(m_secondStage);

    m_error = formMessage(QStringLiteral("error-recuperacion"), TepaliColors::kDanger);
    column->addWidget(m_error);
    column->addSpacing(Space::m);
    m_main = new TepaliPrimaryButton(QString(), {}, true);
    m_main->setObjectName(QStringLiteral("recuperacion-principal"));
    column->addWidget(m_main);
    m_resend = new QPushButton;
    m_resend->setObjectName(QStringLiteral("reenviar-codigo"));
    setButtonVariant(m_resend, ButtonVariant::text);
    column->addWidget(m_resend, 0, Qt::AlignHCenter);

    auto* scroll = new QScrollArea;
    setPageScroll(scroll, {.sideways = true});
    scroll->setWidget(m_content);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // Return in the last field of a stage does what the main button does there. Resending is the
    // same request as the first sending.
    connect(m_email, &QLineEdit::returnPressed, this, &RecoverySheet::_send);
    connect(m_repeat, &QLineEdit::returnPressed, this, &RecoverySheet::_change);
    connect(m_resend, &QPushButton::clicked, this, &RecoverySheet::_send);
    refresh();
}

// Brings the widgets in line with the current state. It reads state without changing it, so it can
// be called again at any time.
void RecoverySheet::refresh() {
    m_title->setText(m_codeSent ? QStringLiteral("Elige tu nueva contraseña")
                                : QStringLiteral("¿Olvidaste tu contraseña?"));
    m_text->setText(m_codeSent
                        ? QStringLiteral("Escribe el código que llegó a tu correo y tu nueva contraseña.")
                        : QStringLiteral("Te enviaremos un código a tu correo para elegir una nueva."));
    setFormMessage(m_info, m_infoText);
    setFormMessage(m_error, m_errorText);
    m_firstStage->setVisible(!m_codeSent);
    m_secondStage->setVisible(m_codeSent);
    // Marks the code field only for errors that mention the code. A mismatch between the passwords
    // leaves it unmarked.
    m_code->setError(m_errorText.contains(kCodeWord));
    // Locked during a request, so the fields keep the values the request was built from.
    for (QWidget* field : {static_cast<QWidget*>(m_email), static_cast<QWidget*>(m_code),
                           static_cast<QWidget*>(m_password), static_cast<QWidget*>(m_repeat)}) {
        field->setEnabled(!m_busy);
    }
    if (m_busy) {
        m_main->setText(QStringLiteral("Un momento…"));
        // An empty handler takes the action away until the request ends and refresh() runs again.
        m_main->setOnPressed({});
    } else if (m_codeSent) {
        m_main->setText(QStringLiteral("Cambiar contraseña"));
        m_main->setOnPressed([this] { _change(); });
    } else {
        m_main->setText(QStringLiteral("Enviar código"));
        m_main->setOnPressed([this] { _send(); });
    }
    m_resend->setVisible(m_codeSent);
    // With 12 left the button reads "Reenviar código en 12 s" and is disabled. At 0 the number
    // disappears and it can be pressed.
    m_resend->setText(m_cooldown == 0 ? QStringLiteral("Reenviar código")
                                      : QStringLiteral("Reenviar código en %1 s").arg(m_cooldown));
    m_resend->setEnabled(!m_busy && m_cooldown == 0);
    fitSheet();
}

// Measures the content instead of the scroll area around it, so the sheet is offered the height
// its lines need.
QSize RecoverySheet::sizeHint() const {
    return m_content->sizeHint();
}

void RecoverySheet::fitSheet() {
    // Lines shown or hidden just now: the cached sizes are out of date, and the sheet places its
    // panel again when the new layout is asked for.
    m_content->layout()->invalidate();
    updateGeometry();
}

void RecoverySheet::_send() {
    const QString email = m_email->text().trimmed();
    if (!email.contains(QLatin1Char('@')) || !email.contains(QLatin1Char('.'))) {
        m_errorText = QStringLiteral("Escribe el correo de tu cuenta");
        refresh();
        return;
    }
    // The request holds its own reference to the service and a copy of the address, so it does not
    // depend on the sheet staying open.
    const std::shared_ptr<PasswordRecovery> recovery = m_recovery;
    _run([recovery, email] { return recovery->sendCode(email); },
         [this, email] {
             m_codeSent = true;
             m_infoText =
                 QStringLiteral("Si hay una cuenta con ") + email +
                 QStringLiteral(", te llegará un código en un momento. Revisa también la carpeta de spam.");
             _startCooldown();
         });
}

void RecoverySheet::_change() {
    const QString code = m_code->code();
    const QString password = m_password->text();
    std::optional<QString> problem;
    // The checks run in the order of the fields and only the first problem is shown. A short code
    // hides a password error until the code is complete.
    if (code.size() != TepaliCodeField::kLength) {
        problem = QStringLiteral("Escribe los 6 dígitos del código");
    } else if (password.size() < 6) {
        // Five characters are refused and six are accepted, as the hint under the field announces.
        problem = QStringLiteral("La contraseña nueva debe tener al menos 6 caracteres");
    } else if (m_repeat->text() != password) {
        problem = QStringLiteral("Las contraseñas no son iguales");
    }
    if (problem) {
        m_errorText = *problem;
        refresh();
        return;
    }
    const std::shared_ptr<PasswordRecovery> recovery = m_recovery;
    // Read from the hidden first stage, which still holds the address the code was requested for.
    const QString email = m_email->text().trimmed();
    _run([recovery, code, email, password] { return recovery->reset(code, email, password); },
         [this, password] { Q_EMIT changed(password); });
}

// Runs one request and then `onDone`, or shows why it failed. Both functions are taken by value
// because they must live in the coroutine across the wait.
QCoro::Task<> RecoverySheet::_run(std::function<QCoro::Task<>()> step, std::function<void()> onDone) {
    // Return in a field can call this without going through the main button, so a second request
    // is turned away here.
    if (m_busy) {
        co_return;
    }
    // The sheet may be closed and destroyed during the wait. This pointer then turns null, and no
    // member may be touched after that.
    QPointer<RecoverySheet> self(this);
    m_busy = true;
    m_errorText.clear();
    refresh();
    std::optional<QString> failure;
    try {
        // The step is started inside the try block, so an error thrown before its first wait is
        // caught as well.
        auto running = step();
        co_await std::move(running);
    } catch (const DeviceLinkException& refused) {
        // Refusals by the service are shown in its own words. Other errors get a general prefix.
        failure = refused.message();
    } catch (...) {
        failure = QStringLiteral("No se pudo completar: ") + errorText(std::current_exception());
    }
    if (!self) {
        co_return;
    }
    // Cleared before `onDone`, whose own refresh() would otherwise still draw the sheet as busy.
    m_busy = false;
    if (failure) {
        m_errorText = *failure;
        // A refused code has to be typed again, so it is emptied. The passwords stay.
        if (failure->contains(kCodeWord)) {
            m_code->setCode(QString());
        }
    } else {
        onDone();
    }
    // Checked again because `onDone` can emit the new password, and a listener may close the sheet
    // in response.
    if (self) {
        refresh();
    }
}

void RecoverySheet::_startCooldown() {
    // A countdown left from an earlier sending is stopped first. Two timers would take the count
    // down at double speed.
    if (m_cooldownTimer) {
        m_cooldownTimer->stop();
        m_cooldownTimer->deleteLater();
    }
    m_cooldown = kCooldownSeconds;
    auto* timer = new QTimer(this);
    m_cooldownTimer = timer;
    connect(timer, &QTimer::timeout, this, [this, timer] {
        // Goes down by one per tick and stops at 0: from 2 it passes through 1, and the tick that
        // reaches 0 enables resending. The count matches real seconds only when the tick is one
        // second.
        m_cooldown = std::max(0, m_cooldown - 1);
        if (m_cooldown == 0) {
            timer->stop();
        }
        refresh();
    });
    timer->start(m_tick);
    refresh();
}

// The parameters are taken by value because a coroutine keeps its copies across the wait, while
// references to the caller's objects might not last.
QCoro::Task<std::optional<QString>> openRecoverySheet(QWidget* context,
                                                      std::shared_ptr<PasswordRecovery> recovery,
                                                      QString email, std::chrono::milliseconds tick) {
    std::function<QWidget*(AdaptiveSheet*)> builder = [recovery, email,
                                                       tick](AdaptiveSheet* sheet) -> QWidget* {
        auto* content = new RecoverySheet(recovery, email, tick);
        // The sheet is the context of the connection, so the link ends with it. Only this path
        // closes the sheet with a password.
        QObject::connect(content, &RecoverySheet::changed, sheet,
                         [sheet](const QString& password) { sheet->pop(QVariant(password)); });
        return content;
    };
    AdaptiveSheetOptions options;
    options.maxWidth = 440;
    auto shown = showAdaptiveSheet<QString>(context, std::move(builder), options);
    const std::optional<QString> password = co_await std::move(shown);
    co_return password;
}

} // namespace tepali
