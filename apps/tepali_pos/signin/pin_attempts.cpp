/*
 * Runs a typed PIN through the check and turns the outcome into what the pad shows. `check` is a
 * coroutine: it marks itself busy, awaits the model, then counts a failure or answers the worker.
 * The lockout lives in `PinSignIn`, and this class keeps only the message, the busy flag and the
 * countdown timer. A change to these is followed by `redraw`, which brings the pad in line.
 */
#include "apps/tepali_pos/signin/pin_attempts.h"

#include <QWidget>

#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/signin/pin_sign_in.h"
#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"
#include "tepali_ui/input/pin_pad.h"

namespace tepali {

PinAttempts::PinAttempts(PosBusiness& business, PinSignIn& signIn, PinPrompt screen, TepaliPinPad* pad,
                         QWidget* busy, std::chrono::milliseconds unlockPeriod, QObject* owner)
    : QObject(owner)
    , m_business(business)
    , m_signIn(signIn)
    , m_screen(screen)
    , m_pad(pad)
    , m_busyView(busy)
    , m_unlockPeriod(unlockPeriod) {
    connect(&m_business, &PosBusiness::changed, this, &PinAttempts::redraw);
    const QDateTime now = m_signIn.clock()->now();
    // The device may already be locked when the screen opens, so the countdown starts at once
    // instead of after the next wrong PIN.
    if (m_signIn.pinLockout().isLocked(now)) {
        m_message = m_signIn.pinLockout().lockedMessage(now);
        startUnlockTimer();
    }
    redraw();
}

QCoro::Task<std::optional<PosWorker>> PinAttempts::check(QString pin, std::function<bool()> stillAsking) {
    if (m_signIn.pinLockout().isLocked(m_signIn.clock()->now()) || m_busy) {
        co_return std::nullopt;
    }
    m_busy = true;
    redraw();
    // The owner, and this object with it, may be destroyed while the check is awaited. The pointer
    // then turns null, and it is tested before any member is touched.
    QPointer<PinAttempts> self(this);
    std::optional<PosWorker> worker;
    try {
        auto verified = m_business.verifyPin(std::move(pin));
        worker = co_await std::move(verified);
    } catch (const std::exception& error) {
        // A check that failed (the background hash check, a store error) counts as a wrong PIN.
        qCWarning(posLog).noquote() << "The PIN check failed, counted as a wrong PIN:"
                                    << failureReason(error);
    } catch (...) {
        qCWarning(posLog).noquote() << "The PIN check failed for an unknown reason, counted as a wrong PIN";
    }
    if (!self || !stillAsking()) {
        co_return std::nullopt;
    }
    m_busy = false;
    if (!worker) {
        const QDateTime now = m_signIn.clock()->now();
        // Judged by the lockout returned after counting, so the failure that reaches the limit
        // shows the countdown at once and not a number of remaining tries.
        const PinLockout lockout = m_signIn.registerPinFailure(m_screen);
        if (lockout.isLocked(now)) {
            m_message = lockout.lockedMessage(now);
            startUnlockTimer();
        } else {
            m_message = QStringLiteral("PIN incorrecto. Te quedan %1 intentos.")
                            .arg(PinLockout::maxFailures - lockout.failures());
        }
        redraw();
        co_return std::nullopt;
    }
    m_message.reset();
    redraw();
    co_return worker;
}

void PinAttempts::admit() {
    m_signIn.registerPinSuccess();
}

void PinAttempts::setMessage(std::optional<QString> message) {
    m_message = std::move(message);
    redraw();
}

void PinAttempts::startUnlockTimer() {
    if (m_unlockTimer) {
        m_unlockTimer->stop();
        m_unlockTimer->deleteLater();
    }
    m_unlockTimer = new QTimer(this);
    m_unlockTimer->setInterval(m_unlockPeriod);
    connect(m_unlockTimer, &QTimer::timeout, this, &PinAttempts::onUnlockTick);
    m_unlockTimer->start();
}

void PinAttempts::onUnlockTick() {
    const QDateTime now = m_signIn.clock()->now();
    if (m_signIn.pinLockout().isLocked(now)) {
        m_message = m_signIn.pinLockout().lockedMessage(now);
    } else {
        // This runs inside the timer's own signal, so the timer is stopped and deleted later, once
        // control is back in the event loop.
        m_unlockTimer->stop();
        m_unlockTimer->deleteLater();
        m_message.reset();
    }
    redraw();
}

void PinAttempts::redraw() {
    // Reads the lockout afresh at each call rather than keeping a copy, so a lock that has run out
    // opens the pad at the next redraw.
    const bool locked = m_signIn.pinLockout().isLocked(m_signIn.clock()->now());
    m_pad->setInputEnabled(!locked && !m_busy);
    m_pad->setError(m_message);
    m_busyView->setVisible(m_busy);
}

} // namespace tepali
