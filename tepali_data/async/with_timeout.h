#pragma once

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

#include <QString>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include "tepali_core/base/errors.h"
#include "tepali_data/async/task_outcome.h"

namespace tepali {

/// Awaits `task` for at most `limit`; past it raises `TimeoutError` with `message` and abandons the
/// task, which runs on and whose outcome is dropped. Errors of the task reach the caller unchanged.
template <typename T>
QCoro::Task<T> withTimeout(QCoro::Task<T> task, std::chrono::milliseconds limit, QString message) {
    auto outcome = std::make_shared<TaskOutcome<T>>();
    settle(std::move(task), outcome);
    if (!outcome->done) {
        const auto settled = co_await qCoro(&outcome->signal, &TaskSettled::settled, limit);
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
