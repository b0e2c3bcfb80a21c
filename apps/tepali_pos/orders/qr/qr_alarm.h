#pragma once

#include <chrono>

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "apps/tepali_pos/common/windows_beeps.h"

namespace tepali {

/// The order alarm that rings while table orders wait for an answer. The QR-order layer starts and
/// stops it; start-up owns it.
class QrAlarm {
public:
    virtual ~QrAlarm() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
};

/// Rings a pair of exclamation beeps at once and then every `interval` until stopped.
class ChannelQrAlarm final : public QObject, public QrAlarm {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kInterval{4000};

    explicit ChannelQrAlarm(WindowsBeeps beeps = WindowsBeeps::shared(),
                            std::chrono::milliseconds interval = kInterval, QObject* parent = nullptr);

    /// Idle: rings at once and starts ringing every interval. Ringing: nothing.
    void start() override;
    /// Ringing: stops the timer (a pair under way finishes). Idle: nothing.
    void stop() override;

    bool isRinging() const { return m_timer != nullptr; }

private:
    void _ring();

    std::chrono::milliseconds m_interval;
    WindowsBeeps m_beeps;
    QPointer<QTimer> m_timer;
};

} // namespace tepali
