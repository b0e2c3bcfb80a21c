/*
 * Holds one application-wide preference behind a shared pointer, which readers fetch afresh and
 * tests can swap.
 */
#include "tepali_ui/theme/motion_preference.h"

namespace tepali {

namespace {

std::shared_ptr<const MotionPreference>& slot() {
    static std::shared_ptr<const MotionPreference> preference;
    return preference;
}

} // namespace

std::shared_ptr<const MotionPreference> MotionPreference::current() {
    static const auto notReduced = std::make_shared<const FixedMotionPreference>(false);
    // An empty slot, at start or after setCurrent(nullptr), gives the fallback.
    return slot() ? slot() : notReduced;
}

void MotionPreference::setCurrent(std::shared_ptr<const MotionPreference> preference) {
    slot() = std::move(preference);
}

} // namespace tepali
