#pragma once

#include <chrono>

namespace tepali {

struct PosStyle {
    static constexpr std::chrono::milliseconds kMotion{200};

    /// The duration of a selection animation: `duration`, or zero when motion is reduced.
    static std::chrono::milliseconds motion(std::chrono::milliseconds duration = kMotion);
};

} // namespace tepali
