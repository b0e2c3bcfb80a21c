#pragma once

#include <QColor>
#include <QString>

#include "tepali_ui/theme/tepali_tone.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

/// How good a status is.
enum class SettingsTone { ok, wait, problem, neutral };

/// A tone's colours: the accent of dots, the background of chips and banners, and the foreground of
/// the icon and text on that background; and its icon.
struct ToneStyle {
    QColor accent;
    QColor background;
    QColor foreground;
    TepaliIcon icon;
};

/// The kit's tone of a status.
Tone toneOf(SettingsTone tone);

ToneStyle styleOf(SettingsTone tone);

/// A status to show: a label and how good it is.
struct SettingsStatus {
    QString label;
    SettingsTone tone;
};

} // namespace tepali
