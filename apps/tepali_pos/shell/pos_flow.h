#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QWidget>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/signin/pin_screen.h"

namespace tepali {

class DeliveryOrdersLayer;
class PosData;
class QrAlarm;
class QrOrdersLayer;

/// What a device shows once its model is ready: the PIN screen while nobody is signed in, else the
/// home shell of the signed-in worker, both inside the QR-order layer and, within it, the link-order
/// layer, which stay in place while the worker changes.
class PosFlow : public QWidget {
    Q_OBJECT
public:
    /// `onUnlinked` runs after the device was unlinked from the settings; none in the demonstration.
    PosFlow(PosData& model, QrAlarm& alarm, std::function<void()> onUnlinked = {},
            std::chrono::milliseconds unlockPeriod = PinScreen::kUnlockPeriod, QWidget* parent = nullptr);

    const std::optional<PosWorker>& worker() const { return m_worker; }
    /// The PIN screen or the home shell.
    QWidget* page() const;

private:
    void onLogin(PosWorker worker);
    void onSwitchWorker();
    /// Shows the page of the current worker in place of the one shown.
    void showPage();

    PosData& m_data;
    std::function<void()> m_onUnlinked;
    std::chrono::milliseconds m_unlockPeriod;
    std::optional<PosWorker> m_worker;
    DeliveryOrdersLayer* m_delivery;
    QrOrdersLayer* m_qr;
};

} // namespace tepali
