/*
 * Shortens a duration to 0 ms while motion is reduced, asking again each call.
 */
#include "tepali_ui/theme/pos_style.h"

#include "tepali_ui/theme/motion_preference.h"

namespace tepali {

std::chrono::milliseconds PosStyle::motion(std::chrono::milliseconds duration) {
    return MotionPreference::current()->reduced() ? std::chrono::milliseconds{0} : duration;
}

} // namespace tepali
