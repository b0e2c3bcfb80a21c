#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

#include <QObject>

#include <qcoro/qcorotask.h>

namespace tepali {

/// Tells awaiting coroutines that a task has ended.
class TaskSettled : public QObject {
    Q_OBJECT
signals:
    void settled();
};

/// The end of a task that several coroutines may wait for: its value or error once `done`, and
/// the signal that announces it.
template <typename T> struct TaskOutcome {
    TaskSettled signal;
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
};

template <> struct TaskOutcome<void> {
    TaskSettled signal;
    std::exception_ptr error;
    bool done = false;
};

/// Runs `task` to its end and keeps its outcome in `outcome`; never raises.
template <typename T> QCoro::Task<> settle(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            outcome->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
    emit outcome->signal.settled();
}

} // namespace tepali
