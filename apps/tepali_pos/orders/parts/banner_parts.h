#pragma once

#include <QColor>
#include <QString>

#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_tone.h"
#include "tepali_ui/widgets/elided_label.h"

class QBoxLayout;
class QLayout;
class QPushButton;

namespace tepali {

/// Pieces of the order banners, in white over the banner's colour.

/// A white line in `role` of at most two lines, cut with an ellipsis, keyed `key`.
ElidedLabel* bannerLine(const QString& text, TextRole role, const QString& key);
/// Paints `line`'s text in `color`.
void setBannerLineColor(ElidedLabel* line, QColor color);
/// A banner button at least `width` by 48: white with `tone`'s text when `filled`, else outlined in white.
QPushButton* bannerButton(const QString& text, const QString& key, int width, bool filled, Tone tone);
/// Gives a filled banner button the text colour of `tone`, the banner's it sits on.
void setBannerButtonTone(QPushButton* button, Tone tone);
/// Lays `banner` out through `row`, which holds its text and then its `actions`: beside the text
/// while the text keeps room enough for its amounts, under it on a narrower banner.
void putActionsUnderNarrowText(QWidget* banner, QBoxLayout* row, QLayout* actions);

} // namespace tepali
