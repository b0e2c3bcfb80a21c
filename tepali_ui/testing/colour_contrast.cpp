/*
 * Turns each colour into its relative luminance by undoing the sRGB gamma per channel, then
 * compares the two.
 */
#include "tepali_ui/testing/colour_contrast.h"

#include <algorithm>
#include <cmath>

namespace tepali::test {

double contrast(QRgb a, QRgb b) {
    const auto luminance = [](QRgb rgb) {
        const auto channel = [](int value) {
            const double c = value / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // Dividing lighter by darker makes argument order irrelevant: black and white give 1.05 / 0.05
    // = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace tepali::test
