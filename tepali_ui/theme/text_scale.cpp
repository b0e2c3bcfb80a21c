/*
 * Keeps one text scale for the whole process, which setCurrent() replaces and current() reads
 * back.
 */
#include "tepali_ui/theme/text_scale.h"

namespace tepali {

namespace {

double& textScaleSlot() {
    static double scale = 1.0;
    return scale;
}

} // namespace

double TextScale::current() {
    return textScaleSlot();
}

void TextScale::setCurrent(double scale) {
    textScaleSlot() = scale;
}

} // namespace tepali
