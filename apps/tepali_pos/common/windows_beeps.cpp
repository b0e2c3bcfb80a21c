#include "apps/tepali_pos/common/windows_beeps.h"

#include <QLoggingCategory>

#include <qcoro/qcorotimer.h>

#include "apps/tepali_pos/common/message_beep.h"
#include "tepali_core/base/errors.h"

namespace tepali {

namespace {

Q_LOGGING_CATEGORY(lcBeeps, "tepali.pos.beeps", QtWarningMsg)

void beepOnce(const WindowsBeeps::BeepFunction& beep, quint32 kind) {
    try {
        if (!beep(kind)) {
            beep(WindowsBeeps::kSimpleBeep);
        }
    } catch (const TepaliError& error) {
        // Where there is no MessageBeep the application is silent on purpose.
        qCDebug(lcBeeps) << "beep skipped:" << error.message();
    }
}

// The frame keeps its own copies, so the player may go away while its beeps are under way.
QCoro::Task<> playWith(std::chrono::milliseconds gap, WindowsBeeps::BeepFunction beep, QList<quint32> kinds) {
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        if (i > 0) {
            co_await QCoro::sleepFor(gap);
        }
        beepOnce(beep, kinds.at(i));
    }
}

} // namespace

WindowsBeeps::WindowsBeeps(std::chrono::milliseconds gap, BeepFunction beep)
    : m_gap(gap)
    , m_beep(beep ? std::move(beep) : BeepFunction(messageBeep)) {}

const WindowsBeeps& WindowsBeeps::shared() {
    static const WindowsBeeps player;
    return player;
}

QCoro::Task<> WindowsBeeps::play(QList<quint32> kinds) const {
    return playWith(m_gap, m_beep, std::move(kinds));
}

void ringYapeNotice(const WindowsBeeps& windows) {
    // The task runs on by itself: the payment sheet does not wait for the sound.
    windows.play({WindowsBeeps::kInformation, WindowsBeeps::kInformation});
}

} // namespace tepali
