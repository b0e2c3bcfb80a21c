#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/events/audit.h"

class QWidget;

namespace tepali {

class PinSignIn;
class PosBusiness;
class TepaliPinPad;

/// The PIN rule shared by the PIN screen and the supervisor dialog: a typed PIN is checked through
/// the model, a wrong one counts in the device's lockout under `screen`, and while the lockout is
/// locked its countdown is shown and refreshed every `unlockPeriod`. The pad takes digits only while
/// not locked and not checking; `busy` shows while a check is under way.
class PinAttempts : public QObject {
    Q_OBJECT
public:
    PinAttempts(PosBusiness& business, PinSignIn& signIn, PinPrompt screen, TepaliPinPad* pad, QWidget* busy,
                std::chrono::milliseconds unlockPeriod, QObject* owner);

    /// Checks `pin` and answers the worker whose PIN it is; the failures stay until the caller
    /// `admit`s that worker, so that the right PIN of someone who may not do what is asked neither
    /// clears nor counts. Answers nothing for a wrong PIN or a failing check (counted, with the
    /// remaining tries or the lock shown), for a PIN handed over while locked or checking (ignored),
    /// and when `stillAsking` no longer holds once the check answers (nothing counted).
    QCoro::Task<std::optional<PosWorker>> check(QString pin, std::function<bool()> stillAsking);

    /// The worker `check` answered goes on (signs in, or authorises): the failures and locks clear.
    void admit();

    /// Shows `message` under the pad (none clears it).
    void setMessage(std::optional<QString> message);

private:
    void startUnlockTimer();
    void onUnlockTick();
    /// Re-reads the lockout and the busy flag into the pad.
    void redraw();

    PosBusiness& m_business;
    PinSignIn& m_signIn;
    PinPrompt m_screen;
    TepaliPinPad* m_pad;
    QWidget* m_busyView;
    std::chrono::milliseconds m_unlockPeriod;
    std::optional<QString> m_message;
    bool m_busy = false;
    QPointer<QTimer> m_unlockTimer;
};

} // namespace tepali
