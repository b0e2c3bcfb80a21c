#pragma once

namespace tepali {

/// The person's text scale. Qt Widgets has none of its own on the desktop, so it is 1.0 unless set
/// (tests set it to see that the paper view grows with it).
struct TextScale {
    static double current();
    static void setCurrent(double scale);
};

} // namespace tepali
