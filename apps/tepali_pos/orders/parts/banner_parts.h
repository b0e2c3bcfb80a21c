#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "tepali_ui/widgets/elided_label.h"

class QPushButton;

namespace tepali {

/// Pieces of the order banners, in white over the banner's colour.

/// A line of at most two lines, cut with an ellipsis, keyed `key`.
ElidedLabel* bannerLine(const QString& text, int pixels, QFont::Weight weight, QColor color,
                        const QString& key);
/// Paints `line`'s text in `color`.
void setBannerLineColor(ElidedLabel* line, QColor color);
/// A banner button at least `width` by 48: white with `tone` text when `filled`, else outlined in white.
QPushButton* bannerButton(const QString& text, const QString& key, int width, bool filled, QColor tone);
/// Gives a filled banner button the text colour `tone` of the banner it sits on.
void setBannerButtonTone(QPushButton* button, QColor tone);

} // namespace tepali
