#pragma once

#include <chrono>
#include <optional>

#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/common/pos_dialog.h"
#include "tepali_core/staff/permissions.h"

namespace tepali {

class PinAttempts;
class PinSignIn;
class PosBusiness;

/// Asks a worker who holds `permission` to type their PIN so that the asking `worker` may go on
/// with an action ("Autorización de supervisor"). Wrong PINs count in the device's PIN lockout,
/// shared with the PIN screen; a right PIN of a worker without the permission keeps it open and
/// leaves the failures as they were, or her own PIN would wipe a run of guesses at a supervisor's.
/// It answers the authorising worker, or nothing when cancelled; a click outside does not close it.
class SupervisorPinDialog : public PosDialog {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kUnlockPeriod{1000};
    static constexpr int kMaxWidth = 420;

    /// Checks PINs with `business` in `signIn`'s lockout. `actionText` follows "no tiene permiso
    /// para"; `title` and `body` replace the defaults; `unlockPeriod` is how often the lock text is
    /// refreshed.
    SupervisorPinDialog(QWidget* context, PosBusiness& business, PinSignIn& signIn, PosWorker worker,
                        Permission permission, QString actionText,
                        std::optional<QString> title = std::nullopt,
                        std::optional<QString> body = std::nullopt,
                        std::chrono::milliseconds unlockPeriod = kUnlockPeriod);

    const PosWorker& worker() const { return m_worker; }
    Permission permission() const { return m_permission; }
    const QString& actionText() const { return m_actionText; }

    /// The answer once closed.
    const std::optional<PosWorker>& outcome() const { return m_outcome; }

private:
    /// Checks a PIN the pad handed over; ignored while locked or while another is being checked.
    QCoro::Task<> _onPin(QString pin);

    PosWorker m_worker;
    Permission m_permission;
    QString m_actionText;
    bool m_customBody;
    std::optional<PosWorker> m_outcome;
    PinAttempts* m_attempts = nullptr;
};

/// Answers `worker` at once when they hold `permission`; otherwise opens the supervisor PIN dialog
/// for `actionText` (the words after "no tiene permiso para") and answers the worker who authorised
/// the action, or nothing when cancelled.
QCoro::Task<std::optional<PosWorker>> requestAuthorization(QWidget* context, QString actionText,
                                                           PosBusiness& business, PinSignIn& signIn,
                                                           Permission permission, PosWorker worker);

} // namespace tepali
