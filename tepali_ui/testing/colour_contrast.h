#pragma once

#include <QColor>

namespace tepali::test {

/// The contrast ratio of two opaque colours as accessibility guidelines measure it (1 to 21).
double contrast(QRgb a, QRgb b);

} // namespace tepali::test
