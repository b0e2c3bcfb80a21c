#pragma once

#include <QString>

#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_tone.h"

class QLabel;

namespace tepali {

/// How a label lays out its text beyond its role and tone.
struct LabelLayout {
    /// Breaks the text into lines at the label's width.
    bool wrap = false;
    /// Left and vertically centred unless given.
    Qt::Alignment alignment = {};
    /// Room added after each letter, in logical pixels, for small capitals.
    qreal letterSpacing = 0;
    /// A line through the text, for what no longer counts (a voided line).
    bool strikeOut = false;
};

/// A plain-text label in `role`'s font, coloured by `tone` through the style sheet; `key`, when
/// given, is its object name.
QLabel* label(const QString& text, TextRole role, Tone tone = Tone::neutral, const QString& key = {},
              LabelLayout layout = {});

} // namespace tepali
