#include "tepali_ui/theme/text_scale.h"

namespace tepali {

namespace {

double& slot() {
    static double scale = 1.0;
    return scale;
}

} // namespace

double TextScale::current() {
    return slot();
}

void TextScale::setCurrent(double scale) {
    slot() = scale;
}

} // namespace tepali
