#include "apps/tepali_pos/orders/qr/qr_alarm.h"

namespace tepali {

namespace {

QCoro::Task<> _ringOnce(const WindowsBeeps& beeps, quint32 kind) {
    return beeps.play({kind, kind});
}

} // namespace

ChannelQrAlarm::ChannelQrAlarm(WindowsBeeps beeps, std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent)
    , m_interval(interval)
    , m_beeps(std::move(beeps)) {}

void ChannelQrAlarm::start() {
    if (m_timer) {
        return;
    }
    _ring();
    m_timer = new QTimer(this);
    m_timer->setInterval(m_interval);
    connect(m_timer, &QTimer::timeout, this, &ChannelQrAlarm::_ring);
    m_timer->start();
}

void ChannelQrAlarm::stop() {
    if (m_timer) {
        delete m_timer;
    }
}

void ChannelQrAlarm::_ring() {
    // Not awaited: the next ring is timed from this one's start, not from its last beep.
    _ringOnce(m_beeps, WindowsBeeps::kExclamation);
}

} // namespace tepali
