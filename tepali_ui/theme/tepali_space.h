#pragma once

namespace tepali {

/// The steps of margins and spacings, in logical pixels. A measure between two steps is written as
/// their sum (`Space::s + Space::xxs` for 10), so that the scale stays short; a measure that belongs
/// to one screen (the side of a panel) is a named constant of that screen.
struct Space {
    static constexpr int hairline = 1;
    static constexpr int xxs = 2;
    static constexpr int xs = 4;
    static constexpr int s = 8;
    static constexpr int m = 12;
    static constexpr int l = 16;
    static constexpr int xl = 24;
    static constexpr int xxl = 32;
};

/// The corner radii, in logical pixels.
struct Radius {
    /// A sheet of paper shown on the screen.
    static constexpr int xxs = 4;
    static constexpr int xs = 6;
    static constexpr int s = 8;
    /// Between s and m: a segment, a notice, a photo on a card.
    static constexpr int sm = 10;
    static constexpr int m = 12;
    /// Buttons and text fields.
    static constexpr int control = 14;
    static constexpr int l = 16;
    /// A dialog drawn over the window.
    static constexpr int dialog = 22;
    static constexpr int xl = 24;
    /// The top corners of a sheet that rises from the bottom of a narrow window.
    static constexpr int sheet = 28;
    /// Rounds the ends fully, whatever the height (what `RoundedSurface` takes for a pill).
    static constexpr int pill = -1;
};

} // namespace tepali
