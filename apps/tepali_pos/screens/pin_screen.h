#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/pos_worker.h"

class QLabel;

namespace tepali {

class PinAttempts;
class PosData;

/// The page shown while nobody is signed in: the business name, "Ingresa tu PIN" and the PIN pad.
/// A right PIN signs the worker in; wrong ones count against the model's lockout, whose countdown
/// the page refreshes every second while the pad is locked. The demonstration names its PINs.
class PinScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kUnlockPeriod{1000};

    /// `onLogin` hears the signed-in worker; `unlockPeriod` is how often the lock text is refreshed.
    PinScreen(PosData& model, std::function<void(PosWorker)> onLogin,
              std::chrono::milliseconds unlockPeriod = kUnlockPeriod, QWidget* parent = nullptr);

    /// Checks a typed PIN; ignored while locked or while another is being checked.
    QCoro::Task<> _onPin(QString pin);

private:
    std::function<void(PosWorker)> m_onLogin;
    PinAttempts* m_attempts = nullptr;
};

} // namespace tepali
