#pragma once

#include <chrono>
#include <functional>

#include <QList>

#include <qcoro/qcorotask.h>

namespace tepali {

/// Plays Windows message beeps one after the other with a pause between them. Immutable.
class WindowsBeeps {
public:
    /// Plays one beep of a kind and answers whether it sounded; may raise.
    using BeepFunction = std::function<bool(quint32)>;

    static constexpr std::chrono::milliseconds kGap{450};
    static constexpr quint32 kExclamation = 0x30;
    static constexpr quint32 kInformation = 0x40;
    static constexpr quint32 kSimpleBeep = 0xFFFFFFFF; // theme: a beep's code, not a colour

    explicit WindowsBeeps(std::chrono::milliseconds gap = kGap, BeepFunction beep = {});

    /// The player the application shares: 450 ms apart, through MessageBeep.
    static const WindowsBeeps& shared();

    std::chrono::milliseconds gap() const { return m_gap; }

    /// Plays `kinds` in order, `gap` apart; a beep that did not sound is followed by the simple beep.
    /// Completes after the last one and never fails: where beeps cannot be played it is silent.
    QCoro::Task<> play(QList<quint32> kinds) const;

private:
    std::chrono::milliseconds m_gap;
    BeepFunction m_beep;
};

/// Announces a new Yape payment alert: two information beeps, without waiting for them.
void ringYapeNotice(const WindowsBeeps& windows = WindowsBeeps::shared());

} // namespace tepali
