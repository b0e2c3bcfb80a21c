/*
 * Turns an exception thrown by an awaited task into a returned message, so callers test a value
 * instead of catching.
 */
#include "apps/tepali_pos/common/pos_failure.h"

#include "apps/tepali_pos/data/context/pos_error.h"

namespace tepali {

QCoro::Task<std::optional<QString>> failureOf(QCoro::Task<> action) {
    std::optional<QString> failure;
    try {
        co_await std::move(action);
    } catch (...) {
        failure = describePosError(std::current_exception());
    }
    co_return failure;
}

} // namespace tepali
