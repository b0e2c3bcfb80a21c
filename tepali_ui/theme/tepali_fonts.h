#pragma once

#include <QString>

namespace tepali {

/// The kit's two typefaces, embedded in the program: Manrope for all text and Bricolage Grotesque
/// for display and headline text, weights 400 to 800.
struct TepaliFonts {
    /// "Manrope".
    static QString textFamily();
    /// "Bricolage Grotesque".
    static QString displayFamily();

    /// Registers the embedded font files with the application, once; later calls do nothing.
    /// Answers whether every file was registered.
    static bool load();
};

} // namespace tepali
