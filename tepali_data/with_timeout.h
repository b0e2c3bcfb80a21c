#pragma once

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

#include <QObject>
#include <QString>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include "tepali_core/errors.h"

namespace tepali {

namespace detail {

/// Tells an awaiting coroutine that a raced task has ended.
class TaskSettled : public QObject {
    Q_OBJECT
signals:
    void settled();
};

template <typename T> struct RaceOutcome {
    TaskSettled signal;
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
};

template <> struct RaceOutcome<void> {
    TaskSettled signal;
    std::exception_ptr error;
    bool done = false;
};

template <typename T>
QCoro::Task<> settle(QCoro::Task<T> task, std::shared_ptr<RaceOutcome<T>> outcome) {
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

} // namespace detail

/// Awaits `task` for at most `limit`; past it raises `TimeoutError` with `message` and abandons the
/// task, which runs on and whose outcome is dropped. Errors of the task reach the caller unchanged.
template <typename T>
QCoro::Task<T> withTimeout(QCoro::Task<T> task, std::chrono::milliseconds limit, QString message) {
    auto outcome = std::make_shared<detail::RaceOutcome<T>>();
    detail::settle(std::move(task), outcome);
    if (!outcome->done) {
        const auto settled = co_await qCoro(&outcome->signal, &detail::TaskSettled::settled, limit);
        if (!settled.has_value() && !outcome->done) {
            throw TimeoutError(message);
        }
    }
    if (outcome->error) {
        std::rethrow_exception(outcome->error);
    }
    if constexpr (!std::is_void_v<T>) {
        co_return std::move(*outcome->value);
    }
}

} // namespace tepali
