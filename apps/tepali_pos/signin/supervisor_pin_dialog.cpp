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
#include "tepali_ui/widgets/layer_role.h"
#include "tepali_ui/widgets/progress_ring.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

namespace {

constexpr int kPinBusySlot = 24;
constexpr int kPinRing = 20;
constexpr int kLockIcon = 40;
constexpr int kCompactLockIcon = 28;
/// From this window width the pad stands beside the explanation, in a card this wide at most.
constexpr int kBesideFrom = 700;
constexpr int kBesideMaxWidth = 720;

/// Under this window height the pad's keys take their compact form: the question over them and
/// every key share a phone's height.
constexpr int kRegularKeysFrom = 800;

bool besidePad(const QWidget* context) {
    return context->window()->width() >= kBesideFrom;
}

bool compactKeys(const QWidget* context) {
    return !besidePad(context) && context->window()->height() < kRegularKeysFrom;
}

} // namespace

SupervisorPinDialog::SupervisorPinDialog(QWidget* context, PosBusiness& business, PinSignIn& signIn,
                                         PosWorker worker, Permission permission, QString actionText,
                                         std::optional<QString> title, std::optional<QString> body,
                                         std::chrono::milliseconds unlockPeriod)
    : PosDialog(context,
                {.maxWidth = besidePad(context) ? kBesideMaxWidth : kMaxWidth, .closesOnBarrier = false})
    , m_worker(std::move(worker))
    , m_permission(permission)
    , m_actionText(std::move(actionText))
    , m_customBody(body.has_value()) {
    const bool compact = compactKeys(context);
    auto* pad = new TepaliPinPad(compact ? TepaliPinPad::Keys::compact : TepaliPinPad::Keys::regular);
    auto* ring = new ProgressRing(kPinRing);
    const TepaliTheme theme = TepaliTheme::light();
    auto* info = new QWidget;
    auto* infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(0, 0, 0, 0);
    infoColumn->setSpacing(0);
    // On a phone the shield is smaller and closer to the title, and the question of three lines
    // shows whole over the pad.
    infoColumn->addWidget(new IconView(TepaliIcon::shield, compact ? kCompactLockIcon : kLockIcon,
                                       QColor::fromRgba(TepaliColors::kBrandPurple)),
                          0, Qt::AlignHCenter);
    infoColumn->addSpacing(compact ? Space::s : Space::m);
    QLabel* heading = label(title.value_or(QStringLiteral("Autorización de supervisor")),
                            theme.text(TextRole::headlineSmall), QStringLiteral("titulo-dialogo"));
    heading->setAlignment(Qt::AlignCenter);
    // The supervisor reads who asks for what before typing: the question stays in view with the pad.
    setLayerRole(heading, LayerRole::primary);
    infoColumn->addWidget(heading);
    infoColumn->addSpacing(Space::s);
    const QString defaultBody = m_worker.name() + QStringLiteral(" no tiene permiso para ") + m_actionText +
                                QStringLiteral(". Pide a un supervisor que ingrese su PIN.");
    QLabel* explanation =
        label(body.value_or(defaultBody), mutedText(TextRole::bodyMedium), QStringLiteral("texto-dialogo"));
    explanation->setAlignment(Qt::AlignCenter);
    setLayerRole(explanation, LayerRole::primary);
    infoColumn->addWidget(explanation);

    auto* keys = new QWidget;
    auto* keysColumn = new QVBoxLayout(keys);
    keysColumn->setContentsMargins(0, 0, 0, 0);
    keysColumn->setSpacing(0);
    // Centred between stretches rather than by alignment, so that the card's height is asked at the
    // pad's own width and a message that wraps under the dots makes the card taller.
    auto* padRow = new QHBoxLayout;
    padRow->addStretch(1);
    padRow->addWidget(pad);
    padRow->addStretch(1);
    keysColumn->addLayout(padRow);
    auto* busySlot = new QWidget;
    busySlot->setFixedHeight(kPinBusySlot);
    auto* slotLayout = new QVBoxLayout(busySlot);
    slotLayout->setContentsMargins(0, Space::xxs, 0, Space::xxs);
    slotLayout->addWidget(ring, 0, Qt::AlignCenter);
    ring->setObjectName(QStringLiteral("pin-comprobando"));
    if (!compact) {
        keysColumn->addSpacing(Space::s);
    }
    keysColumn->addWidget(busySlot);
    keysColumn->addWidget(cancelButton(), 0, Qt::AlignHCenter);

    if (besidePad(context)) {
        // A wide window too short for the pad under the explanation has room for it beside.
        auto* row = new QHBoxLayout;
        row->setSpacing(Space::xl);
        row->addWidget(info, 1, Qt::AlignVCenter);
        row->addWidget(keys);
        column()->addLayout(row);
    } else {
        // On a short window the heading and the explanation scroll over the pad: its dots, every key
        // and "Cancelar" stay in sight under them, inside the card.
        column()->addWidget(info);
        // The content's own bottom padding parts the question from the dots on a phone.
        keysColumn->setContentsMargins(0, compact ? 0 : Space::l + Space::xs, 0, 0);
        setFooter(keys);
    }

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
