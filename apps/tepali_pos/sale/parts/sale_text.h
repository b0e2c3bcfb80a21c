#pragma once

#include <QColor>
#include <QFont>

namespace tepali {

/// The sale screen's text at `pixelSize` and `weight`: Manrope, or Bricolage Grotesque for
/// `display` titles.
QFont saleFont(int pixelSize, QFont::Weight weight, bool display = false);

/// An opaque colour token.
inline QColor tone(QRgb value) {
    return QColor::fromRgba(value);
}

} // namespace tepali
