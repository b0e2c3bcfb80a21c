#pragma once

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "tepali_data/async/delete_later.h"

namespace tepali {

/// Awaits the next emission of one signal, a time-out or the sender's end; answers true when the
/// signal came.
/// The coroutine resumes from the event loop, never inside the emission, and exactly once however
/// often the signal fires before it runs (an awaiter built on a plain queued connection would be
/// resumed once per emission).
template <typename Sender, typename Signal> class SignalWait {
public:
    SignalWait(Sender* sender, Signal signal, std::optional<std::chrono::milliseconds> timeout)
        : m_sender(sender)
        , m_signal(signal)
        , m_timeout(timeout) {}

    SignalWait(SignalWait&&) noexcept = default;
    SignalWait& operator=(SignalWait&&) noexcept = default;

    ~SignalWait() {
        // A frame destroyed while suspended here must never be resumed by a late emission.
        if (m_state) {
            m_state->done = true;
        }
    }

    bool await_ready() const noexcept { return m_sender.isNull(); }

    void await_suspend(std::coroutine_handle<> handle) {
        auto state = m_state;
        state->handle = handle;
        m_receiver.reset(new QObject());
        QObject::connect(
            m_sender.data(), m_signal, m_receiver.get(), [state] { finish(state, true); },
            Qt::QueuedConnection);
        // A sender that goes without the signal ends the wait, or the awaiting frame would be
        // stranded for ever.
        QObject::connect(
            m_sender.data(), &QObject::destroyed, m_receiver.get(), [state] { finish(state, false); },
            Qt::QueuedConnection);
        if (m_timeout) {
            QTimer::singleShot(*m_timeout, m_receiver.get(), [state] { finish(state, false); });
        }
    }

    bool await_resume() const noexcept { return m_state->fired; }

private:
    struct State {
        std::coroutine_handle<> handle;
        bool done = false;
        bool fired = false;
    };

    static void finish(const std::shared_ptr<State>& state, bool fired) {
        if (state->done) {
            return;
        }
        state->done = true;
        state->fired = fired;
        state->handle.resume();
    }

    QPointer<Sender> m_sender;
    Signal m_signal;
    std::optional<std::chrono::milliseconds> m_timeout;
    std::shared_ptr<State> m_state = std::make_shared<State>();
    /// Let go later: the awaiting coroutine may be resumed from inside one of its connections.
    LaterPtr<QObject> m_receiver;
};

/// `co_await signalOf(socket, &QWebSocket::disconnected, 3s)`: true when the signal came in time.
template <typename Sender, typename Signal>
SignalWait<Sender, Signal> signalOf(Sender* sender, Signal signal,
                                    std::optional<std::chrono::milliseconds> timeout = std::nullopt) {
    return SignalWait<Sender, Signal>(sender, signal, timeout);
}

} // namespace tepali
