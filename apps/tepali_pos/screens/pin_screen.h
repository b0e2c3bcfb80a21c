#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/pos_worker.h"

class QLabel;

namespace tepali {

class PosData;
class ProgressRing;
class TepaliPinPad;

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
    void _startUnlockTimer();
    void onUnlockTick();
    /// Re-reads the lockout and the busy flag into the pad.
    void redraw();

    PosData& m_data;
    std::function<void(PosWorker)> m_onLogin;
    std::chrono::milliseconds m_unlockPeriod;
    std::optional<QString> m_message;
    bool m_busy = false;
    QPointer<QTimer> m_unlockTimer;
    TepaliPinPad* m_pad;
    ProgressRing* m_ring;
};

} // namespace tepali
