/*
 * Gives each tone its four colours for code that paints and its name for the style sheet, which
 * setTone() passes on through the widget's properties.
 */
#include "tepali_ui/theme/tepali_tone.h"

#include <QWidget>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

ToneColors colorsOf(Tone tone) {
    using C = TepaliColors;
    switch (tone) {
    case Tone::neutral:
        // Shares the return after the switch, which also serves a value outside the enum.
        break;
    case Tone::muted:
        return {C::kMuted, C::kSoftFill, C::kHairline, C::kMuted};
    case Tone::brand:
        return {C::kBrandPurple, C::kBrandTint, C::kSelectedChipBorder, C::kBrandPurple};
    case Tone::success:
        return {C::kSuccessInk, C::kSuccessTint, C::kSuccess, C::kSuccess};
    case Tone::warning:
        return {C::kWarningInk, C::kWarningTint, C::kWarningBorder, C::kWarning};
    case Tone::danger:
        return {C::kDanger, C::kDangerTint, C::kDanger, C::kDanger};
    }
    return {C::kInk, C::kSoftFill, C::kHairline, C::kMuted};
}

QString nameOf(Tone tone) {
    // Must keep the order of the Tone enumerators: warning has the value 4 and picks the fifth
    // name.
    static const char* const names[] = {"neutral", "muted", "brand", "success", "warning", "danger"};
    return QString::fromLatin1(names[static_cast<int>(tone)]);
}

void setTone(QWidget* widget, Tone tone, ToneSurface surface) {
    widget->setProperty("toneSurface", surface == ToneSurface::badge ? QStringLiteral("badge") : QString());
    setStyleProperty(widget, "tone", nameOf(tone));
}

} // namespace tepali
