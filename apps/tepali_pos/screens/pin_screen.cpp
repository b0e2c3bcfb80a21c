/*
 * Lays out the sign-in page and runs the check of a typed PIN as a coroutine. The pad's completed
 * signal starts _onPin, which marks the page busy, awaits the model's answer and then either
 * reports the worker to m_onLogin or counts a failure. The lockout itself lives in the model; the
 * page keeps only the message, the busy flag and a timer that renews the message while locked.
 * Changes to these fields are followed by redraw, which brings the pad and the ring in line.
 */
#include "apps/tepali_pos/screens/pin_screen.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/pos_data.h"
#include "tepali_ui/input/pin_pad.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/progress_ring.h"

namespace tepali {

namespace {

constexpr int kBusySlot = 24;
constexpr int kRing = 20;

QLabel* centredLabel(const QString& text, const TextStyle& style, const QString& key) {
    auto* label = new QLabel(text);
    label->setObjectName(key);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    TepaliTheme::setTextStyle(label, style);
    return label;
}

} // namespace

PinScreen::PinScreen(PosData& model, std::function<void(PosWorker)> onLogin,
                     std::chrono::milliseconds unlockPeriod, QWidget* parent)
    : QWidget(parent)
    , m_data(model)
    , m_onLogin(std::move(onLogin))
    , m_unlockPeriod(unlockPeriod)
    , m_pad(new TepaliPinPad)
    , m_ring(new ProgressRing(kRing)) {
    const TepaliTheme theme = TepaliTheme::light();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    // This stretch and its twin at the end centre the column in a tall window; in a short one the
    // scroll area takes over.
    column->addStretch(1);
    column->addWidget(centredLabel(QStringLiteral("Tepali POS"), theme.text(TextRole::headlineMedium),
                                   QStringLiteral("pin-producto")));
    column->addSpacing(4);
    TextStyle muted = theme.text(TextRole::bodyLarge);
    muted.color = QColor::fromRgba(TepaliColors::kMuted);
    column->addWidget(centredLabel(model.businessName(), muted, QStringLiteral("pin-negocio")));
    column->addSpacing(24);
    TextStyle title = theme.text(TextRole::titleLarge);
    title.font.setWeight(QFont::ExtraBold);
    column->addWidget(centredLabel(QStringLiteral("Ingresa tu PIN"), title, QStringLiteral("pin-titulo")));
    column->addSpacing(16);
    column->addWidget(m_pad, 0, Qt::AlignHCenter);

    auto* busySlot = new QWidget;
    // The slot keeps its 24 px, the 20 px ring plus 2 px above and below, when the ring is hidden,
    // so the page does not jump when a check starts or ends.
    busySlot->setFixedHeight(kBusySlot);
    auto* slotLayout = new QVBoxLayout(busySlot);
    slotLayout->setContentsMargins(0, 2, 0, 2);
    slotLayout->addWidget(m_ring, 0, Qt::AlignCenter);
    m_ring->setObjectName(QStringLiteral("pin-comprobando"));
    column->addSpacing(8);
    column->addWidget(busySlot);

    if (model.isDemo()) {
        TextStyle hint = theme.text(TextRole::bodySmall);
        hint.color = QColor::fromRgba(TepaliColors::kMuted);
        column->addSpacing(12);
        column->addWidget(centredLabel(
            QStringLiteral("Demo: 8052 (Delia, mozo) · 9416 (Marta, cajera) · 7539 (Nora, admin.)"), hint,
            QStringLiteral("pin-demo")));
    }
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // Nothing waits for the returned task; its outcome shows through the fields, redraw and
    // m_onLogin.
    connect(m_pad, &TepaliPinPad::completed, this, [this](const QString& pin) { _onPin(pin); });
    connect(&m_data, &PosData::changed, this, &PinScreen::redraw);

    const QDateTime now = m_data.clock()->now();
    // The lockout outlives the page, so a page opened in the middle of one must show the message
    // and start the countdown itself.
    if (m_data.pinLockout().isLocked(now)) {
        m_message = m_data.pinLockout().lockedMessage(now);
        _startUnlockTimer();
    }
    redraw();
}

// The PIN is taken by value because the coroutine keeps its own copy across the suspension, when
// the signal's argument may be gone.
QCoro::Task<> PinScreen::_onPin(QString pin) {
    if (m_data.pinLockout().isLocked(m_data.clock()->now()) || m_busy) {
        co_return;
    }
    // Set before the first suspension, so a second PIN completed during the check is turned away
    // above.
    m_busy = true;
    redraw();
    QPointer<PinScreen> self(this);
    std::optional<PosWorker> worker;
    try {
        auto check = m_data.verifyPin(std::move(pin));
        worker = co_await std::move(check);
    } catch (...) {
        // A check that failed (the background hash check, a store error) counts as a wrong PIN.
        worker.reset();
    }
    // The page may have been destroyed while the check ran, so no member may be touched before
    // this test.
    if (!self) {
        co_return;
    }
    m_busy = false;
    if (!worker) {
        const QDateTime now = m_data.clock()->now();
        const PinLockout lockout = m_data.registerPinFailure(PinPrompt::signIn);
        if (lockout.isLocked(now)) {
            m_message = lockout.lockedMessage(now);
            _startUnlockTimer();
        } else {
            // With a limit of 5 and 2 failures counted, for example, the message would give 3
            // attempts left.
            m_message = QStringLiteral("PIN incorrecto. Te quedan %1 intentos.")
                            .arg(PinLockout::maxFailures - lockout.failures());
        }
        redraw();
        co_return;
    }
    m_data.registerPinSuccess();
    m_message.reset();
    redraw();
    // Called last, after the page is back in its idle state, so that no step here touches the page
    // once the callback has acted on it.
    m_onLogin(*worker);
}

void PinScreen::_startUnlockTimer() {
    // A new lockout replaces the running timer, so two never tick side by side.
    if (m_unlockTimer) {
        m_unlockTimer->stop();
        m_unlockTimer->deleteLater();
    }
    m_unlockTimer = new QTimer(this);
    m_unlockTimer->setInterval(m_unlockPeriod);
    connect(m_unlockTimer, &QTimer::timeout, this, &PinScreen::onUnlockTick);
    m_unlockTimer->start();
}

// Works out the message afresh from the clock at each tick instead of counting down, so a late
// tick does not make it drift. The end of the lockout is also noticed here, up to about one period
// after it happened.
void PinScreen::onUnlockTick() {
    const QDateTime now = m_data.clock()->now();
    if (m_data.pinLockout().isLocked(now)) {
        m_message = m_data.pinLockout().lockedMessage(now);
    } else {
        m_unlockTimer->stop();
        // This runs inside the timer's own timeout signal, so the deletion is left to the event
        // loop.
        m_unlockTimer->deleteLater();
        m_message.reset();
    }
    redraw();
}

// Derives the pad's and the ring's state from the lockout, m_busy and m_message, and changes none
// of them. It also runs on each change of the model, so it has to stay harmless to repeat.
void PinScreen::redraw() {
    const bool locked = m_data.pinLockout().isLocked(m_data.clock()->now());
    m_pad->setInputEnabled(!locked && !m_busy);
    m_pad->setError(m_message);
    m_ring->setVisible(m_busy);
}

} // namespace tepali
