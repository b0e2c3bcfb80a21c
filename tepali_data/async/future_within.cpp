/*
 * Finds the readable text of a worker's error by unwrapping what QtConcurrent put around it.
 */
#include "tepali_data/async/future_within.h"

#include "tepali_core/base/errors.h"

namespace tepali {

QString workerErrorText(const std::exception& error) {
    const auto* unhandled = dynamic_cast<const QUnhandledException*>(&error);
    if (unhandled == nullptr || !unhandled->exception()) {
        if (const auto* ours = dynamic_cast<const TepaliError*>(&error)) {
            return ours->message();
        }
        return QString::fromUtf8(error.what());
    }
    try {
        // Rethrowing is the only way to see the type of the held exception.
        std::rethrow_exception(unhandled->exception());
    } catch (const std::exception& original) {
        // Calling itself also opens a wrapper inside a wrapper.
        return workerErrorText(original);
    } catch (...) {
        return QString::fromUtf8(error.what());
    }
}

} // namespace tepali
