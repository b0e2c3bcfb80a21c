#pragma once

#include <utility>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/errors.h"

namespace tepali {

/// Awaits a backend service's `action`; the service's refusal reaches the screens as the model's
/// own, with the same text.
template <typename Answer> QCoro::Task<Answer> onServer(QCoro::Task<Answer> action) {
    try {
        co_return co_await std::move(action);
    } catch (const StateError& error) {
        throw PosActionException(error.message());
    }
}

} // namespace tepali
