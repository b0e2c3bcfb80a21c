/*
 * Shows the linking form and runs its two asynchronous flows, submitting and password recovery.
 * Submitting locks the form, awaits the link function and ends in one of three ways: the identity
 * goes to the callback, an error is shown, or a business is chosen and the submission repeats with
 * its id. Recovery only fills in the password field and leaves submitting to the user. Both flows
 * can outlive the screen, so they check a guarded pointer after each wait before touching members.
 */
#include "apps/tepali_pos/startup/link_screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "apps/tepali_pos/startup/business_choice_dialog.h"
#include "apps/tepali_pos/startup/error_text.h"
#include "apps/tepali_pos/common/form_parts.h"
#include "apps/tepali_pos/startup/recovery_sheet.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/common/pos_dialog.h"
#include "tepali_data/link/admin_business.h"
#include "tepali_data/link/password_recovery.h"
#include "tepali_ui/widgets/primary_button.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/page_scroll.h"

namespace tepali {

namespace {

constexpr int kMaxWidth = 440;

} // namespace

LinkScreen::LinkScreen(LinkFunction link, std::function<void(DeviceIdentity)> onLinked,
                       std::shared_ptr<PasswordRecovery> recovery, std::chrono::milliseconds recoveryTick,
                       QWidget* parent)
    : QWidget(parent)
    , m_link(std::move(link))
    , m_onLinked(std::move(onLinked))
    , m_recovery(std::move(recovery))
    , m_recoveryTick(recoveryTick) {
    auto* content = new QWidget;
    content->setMaximumWidth(kMaxWidth);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(
        label(QStringLiteral("Tepali POS"), TextRole::headlineMedium, Tone::brand, {}, {.wrap = true}));
    column->addSpacing(Space::s);
    column->addWidget(label(QStringLiteral("Vincular este equipo"), TextRole::titleLarge, Tone::neutral,
                            QStringLiteral("titulo-vincular"), {.wrap = true}));
    column->addSpacing(Space::s);
    column->addWidget(label(QStringLiteral("Un administrador del negocio inicia sesión una sola vez. "
                                           "Después, este equipo solo pide el PIN de cada trabajador."),
                            TextRole::bodyMedium, Tone::muted, {}, {.wrap = true}));
    column->addSpacing(Space::xl);

    m_email = addFormField(column, QStringLiteral("Correo del administrador"),
                           QStringLiteral("correo-administrador"));
    // These hints steer on-screen keyboards and other input methods; they do not validate what is
    // typed.
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_password = addFormField(column, QStringLiteral("Contraseña"), QStringLiteral("contrasena"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_forgot = new QPushButton(QStringLiteral("¿Olvidaste tu contraseña?"));
    m_forgot->setObjectName(QStringLiteral("olvide-contrasena"));
    setButtonVariant(m_forgot, ButtonVariant::text);
    column->addWidget(m_forgot, 0, Qt::AlignRight);
    column->addSpacing(Space::s);
    m_deviceName =
        addFormField(column, QStringLiteral("Nombre de este equipo"), QStringLiteral("nombre-equipo"),
                     QStringLiteral("Por ejemplo «Caja PC» o «Caja 2»"));
    m_deviceName->setText(QStringLiteral("Caja PC"));

    m_notice = formMessage(QStringLiteral("aviso-vinculo"), TepaliColors::kSuccess);
    m_error = formMessage(QStringLiteral("error-vinculo"), TepaliColors::kDanger);
    column->addWidget(m_notice);
    column->addWidget(m_error);
    column->addSpacing(Space::m);
    m_submit = new TepaliPrimaryButton(QStringLiteral("Vincular equipo"), {}, true);
    m_submit->setObjectName(QStringLiteral("vincular-equipo"));
    column->addWidget(m_submit);

    auto* centred = new QWidget;
    auto* row = new QHBoxLayout(centred);
    row->setContentsMargins(Space::xl, Space::xxl, Space::xl, Space::xxl);
    // The content alone has a stretch factor, so it grows to its maximum of 440 and the spacers
    // split any width left over.
    row->addStretch(0);
    row->addWidget(content, 1);
    row->addStretch(0);
    auto* page = new QWidget;
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    // Equal stretches above and below keep the form in the vertical middle when the page is taller
    // than the form.
    pageColumn->addStretch(1);
    pageColumn->addWidget(centred);
    pageColumn->addStretch(1);
    auto* scroll = new QScrollArea;
    setPageScroll(scroll, {.sideways = true});
    scroll->setWidget(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // Enter walks from e-mail to password to device name, and submits from the last. The empty
    // overload picks the setFocus slot without arguments.
    connect(m_email, &QLineEdit::returnPressed, m_password, qOverload<>(&QWidget::setFocus));
    connect(m_password, &QLineEdit::returnPressed, m_deviceName, qOverload<>(&QWidget::setFocus));
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
    // being awaited.
    connect(m_deviceName, &QLineEdit::returnPressed, this, [this] { _submit(std::nullopt); });
    connect(m_forgot, &QPushButton::clicked, this, [this] { _recover(); });
    // Gives the submit button its first handler, so it has to come after all the controls exist.
    setBusy(false);
}

// Switches the fields, the button and the flag together. While busy the button keeps its place but
// has no handler, and its text shows the progress.
void LinkScreen::setBusy(bool busy) {
    m_busy = busy;
    for (QWidget* control : {static_cast<QWidget*>(m_email), static_cast<QWidget*>(m_password),
                             static_cast<QWidget*>(m_deviceName), static_cast<QWidget*>(m_forgot)}) {
        control->setEnabled(!busy);
    }
    m_submit->setText(busy ? QStringLiteral("Vinculando…") : QStringLiteral("Vincular equipo"));
    if (busy) {
        m_submit->setOnPressed({});
    } else {
        m_submit->setOnPressed([this] { _submit(std::nullopt); });
    }
}

// Sets both messages on every call, so showing one clears the other and passing two empty values
// clears both.
void LinkScreen::showMessages(const std::optional<QString>& error, const std::optional<QString>& notice) {
    setFormMessage(m_error, error.value_or(QString()));
    setFormMessage(m_notice, notice.value_or(QString()));
}

// Runs one linking attempt; without a business id the link function may answer that a choice is
// needed. A call while another attempt is running returns at once.
QCoro::Task<> LinkScreen::_submit(std::optional<QString> businessId) {
    if (m_busy) {
        co_return;
    }
    // Becomes null if the screen is destroyed while the coroutine is suspended.
    QPointer<LinkScreen> self(this);
    // Focus is dropped before the fields are disabled, because Qt passes the focus of a disabled
    // widget on to another one.
    if (QWidget* focused = focusWidget()) {
        focused->clearFocus();
    }
    setBusy(true);
    showMessages(std::nullopt, std::nullopt);
    // The copy lives in the coroutine frame, so the callable and its captures survive the wait
    // even if the screen and its member are destroyed.
    const LinkFunction link = m_link;
    // The handlers only record what happened, since C++ does not allow co_await inside a catch
    // block and the dialog has to be awaited.
    std::optional<QList<AdminBusiness>> choices;
    std::optional<QString> failure;
    try {
        auto linking = link(m_email->text(), m_password->text(), m_deviceName->text(), businessId);
        const DeviceIdentity identity = co_await std::move(linking);
        if (self) {
            // Busy until start-up replaces the screen.
            m_onLinked(identity);
        }
        co_return;
    } catch (const ChooseBusinessException& choose) {
        choices = choose.businesses();
    } catch (const DeviceLinkException& refused) {
        failure = refused.message();
    } catch (...) {
        failure = QStringLiteral("No se pudo vincular el equipo: ") + errorText(std::current_exception());
    }
    if (!self) {
        co_return;
    }
    // Released before the dialog opens; otherwise the repeated call below would stop at its own
    // busy check.
    setBusy(false);
    if (failure) {
        showMessages(failure, std::nullopt);
        co_return;
    }
    // Reached only with choices set: success has returned by now, and so has a failure with its
    // message.
    auto choosing = awaitDialog(new BusinessChoiceDialog(this, *choices));
    const std::optional<QString> chosen = co_await std::move(choosing);
    if (self && chosen) {
        // Starts a full new attempt that reads the fields again, now with the chosen id. For an
        // account with businesses A and B, the first pass passes no id and the second passes, say,
        // B's.
        auto again = _submit(chosen);
        co_await std::move(again);
    }
}

QCoro::Task<> LinkScreen::_recover() {
    QPointer<LinkScreen> self(this);
    if (QWidget* focused = focusWidget()) {
        focused->clearFocus();
    }
    // The sheet starts with the typed address, stripped of surrounding spaces.
    auto opened = openRecoverySheet(this, m_recovery, m_email->text().trimmed(), m_recoveryTick);
    const std::optional<QString> password = co_await std::move(opened);
    // No password means there is nothing to fill in, so the form and its messages stay as they
    // were.
    if (!self || !password) {
        co_return;
    }
    m_password->setText(*password);
    // Passing no error also clears a refusal left from an earlier attempt.
    showMessages(std::nullopt, QStringLiteral("Contraseña cambiada. Ahora toca «Vincular equipo»."));
}

} // namespace tepali
