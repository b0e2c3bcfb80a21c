/*
 * Maps a settings status to the kit's tone, then combines that tone's colours with an icon chosen
 * by the status itself.
 */
#include "tepali_ui/widgets/settings_tone.h"

namespace tepali {

Tone toneOf(SettingsTone tone) {
    switch (tone) {
    case SettingsTone::ok:
        return Tone::success;
    case SettingsTone::wait:
        return Tone::warning;
    case SettingsTone::problem:
        return Tone::danger;
    case SettingsTone::neutral:
        break;
    }
    return Tone::neutral;
}

ToneStyle styleOf(SettingsTone tone) {
    // Indexed by the enumerator's number, so the order must follow SettingsTone: problem is 2 and
    // gets `error`.
    static const TepaliIcon icons[] = {TepaliIcon::checkCircle, TepaliIcon::schedule, TepaliIcon::error,
                                       TepaliIcon::info};
    const ToneColors colors = colorsOf(toneOf(tone));
    return {QColor::fromRgba(colors.accent), QColor::fromRgba(colors.fill), QColor::fromRgba(colors.ink),
            icons[static_cast<int>(tone)]};
}

} // namespace tepali
