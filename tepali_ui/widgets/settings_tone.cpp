#include "tepali_ui/widgets/settings_tone.h"

namespace tepali {

ToneStyle styleOf(SettingsTone tone) {
    switch (tone) {
    case SettingsTone::ok:
        return {QColor::fromRgba(0xFF15803D), QColor::fromRgba(0xFFDCF2E3), QColor::fromRgba(0xFF166534),
                TepaliIcon::checkCircle};
    case SettingsTone::wait:
        return {QColor::fromRgba(0xFFD97706), QColor::fromRgba(0xFFFEF3C7), QColor::fromRgba(0xFF92400E),
                TepaliIcon::schedule};
    case SettingsTone::problem:
        return {QColor::fromRgba(0xFFB42318), QColor::fromRgba(0xFFFDECEA), QColor::fromRgba(0xFFB42318),
                TepaliIcon::error};
    case SettingsTone::neutral:
        break;
    }
    return {QColor::fromRgba(0xFF6B6876), QColor::fromRgba(0xFFF0EFF4), QColor::fromRgba(0xFF1C1A22),
            TepaliIcon::info};
}

} // namespace tepali
