#include "apps/tepali_pos/signin/supervisor_pin_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/signin/pin_attempts.h"
#include "tepali_ui/widgets/tepali_icon.h"
#include "tepali_ui/input/pin_pad.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/widgets/progress_ring.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

namespace {

constexpr int kPinBusySlot = 24;
constexpr int kPinRing = 20;
constexpr int kLockIcon = 40;

} // namespace

SupervisorPinDialog::SupervisorPinDialog(QWidget* context, PosBusiness& business, PinSignIn& signIn,
                                         PosWorker worker, Permission permission, QString actionText,
                                         std::optional<QString> title, std::optional<QString> body,
                                         std::chrono::milliseconds unlockPeriod)
    : PosDialog(context, {.maxWidth = kMaxWidth, .closesOnBarrier = false})
    , m_worker(std::move(worker))
    , m_permission(permission)
    , m_actionText(std::move(actionText))
    , m_customBody(body.has_value()) {
    auto* pad = new TepaliPinPad;
    auto* ring = new ProgressRing(kPinRing);
    const TepaliTheme theme = TepaliTheme::light();
    column()->addWidget(
        new IconView(TepaliIcon::shield, kLockIcon, QColor::fromRgba(TepaliColors::kBrandPurple)), 0,
        Qt::AlignHCenter);
    column()->addSpacing(Space::m);
    QLabel* heading = label(title.value_or(QStringLiteral("Autorización de supervisor")),
                            theme.text(TextRole::headlineSmall), QStringLiteral("titulo-dialogo"));
    heading->setAlignment(Qt::AlignCenter);
    column()->addWidget(heading);
    column()->addSpacing(Space::s);
    const QString defaultBody = m_worker.name() + QStringLiteral(" no tiene permiso para ") + m_actionText +
                                QStringLiteral(". Pide a un supervisor que ingrese su PIN.");
    QLabel* explanation =
        label(body.value_or(defaultBody), mutedText(TextRole::bodyMedium), QStringLiteral("texto-dialogo"));
    explanation->setAlignment(Qt::AlignCenter);
    column()->addWidget(explanation);
    column()->addSpacing(Space::l + Space::xs);
    // Centred between stretches rather than by alignment, so that the card's height is asked at the
    // pad's own width and a message that wraps under the dots makes the card taller.
    auto* padRow = new QHBoxLayout;
    padRow->addStretch(1);
    padRow->addWidget(pad);
    padRow->addStretch(1);
    column()->addLayout(padRow);

    auto* busySlot = new QWidget;
    busySlot->setFixedHeight(kPinBusySlot);
    auto* slotLayout = new QVBoxLayout(busySlot);
    slotLayout->setContentsMargins(0, Space::xxs, 0, Space::xxs);
    slotLayout->addWidget(ring, 0, Qt::AlignCenter);
    ring->setObjectName(QStringLiteral("pin-comprobando"));
    column()->addSpacing(Space::s);
    column()->addWidget(busySlot);
    // Under a pad taller than a short window "Cancelar" stays in sight, inside the card.
    auto* footer = new QWidget;
    auto* cancelRow = new QHBoxLayout(footer);
    cancelRow->setContentsMargins(0, 0, 0, 0);
    cancelRow->addWidget(cancelButton(), 0, Qt::AlignHCenter);
    setFooter(footer);

    m_attempts = new PinAttempts(business, signIn, PinPrompt::supervisor, pad, ring, unlockPeriod, this);
    connect(pad, &TepaliPinPad::completed, this, [this](const QString& pin) { _onPin(pin); });
}

QCoro::Task<> SupervisorPinDialog::_onPin(QString pin) {
    QPointer<SupervisorPinDialog> self(this);
    // Cancelled during the check: the late answer counts for nothing.
    auto check = m_attempts->check(std::move(pin), [this] { return isVisible(); });
    const std::optional<PosWorker> found = co_await std::move(check);
    if (!self || !found) {
        co_return;
    }
    if (found->can(m_permission)) {
        m_attempts->admit();
        m_outcome = *found;
        accept();
        co_return;
    }
    const QString lacks = m_customBody ? QStringLiteral("no tiene") : QStringLiteral("tampoco tiene");
    m_attempts->setMessage(found->name() + QStringLiteral(" ") + lacks + QStringLiteral(" permiso para ") +
                           m_actionText);
}

QCoro::Task<std::optional<PosWorker>> requestAuthorization(QWidget* context, QString actionText,
                                                           PosBusiness& business, PinSignIn& signIn,
                                                           Permission permission, PosWorker worker) {
    if (worker.can(permission)) {
        co_return worker;
    }
    auto* dialog = new SupervisorPinDialog(context, business, signIn, std::move(worker), permission,
                                           std::move(actionText));
    auto answer = awaitDialog(dialog);
    co_return co_await std::move(answer);
}

} // namespace tepali
