#pragma once

#include <QWidget>

#include "tepali_ui/widgets/rounded_surface.h"
#include "tepali_ui/widgets/settings_tone.h"

namespace tepali {

/// A status as a dot in the tone's accent and grey text on one line.
class SettingsStatusLabel : public QWidget {
    Q_OBJECT
public:
    explicit SettingsStatusLabel(const SettingsStatus& status, QWidget* parent = nullptr);
};

/// A status as a pill tinted in the tone's colours, with its icon.
class SettingsStatusChip : public RoundedSurface {
    Q_OBJECT
public:
    explicit SettingsStatusChip(const SettingsStatus& status, QWidget* parent = nullptr);
};

/// A full-width notice tinted in a tone's colours, with its icon, bold text and an optional action
/// button at the end.
class SettingsBanner : public RoundedSurface {
    Q_OBJECT
public:
    SettingsBanner(const QString& text, SettingsTone tone, QWidget* action = nullptr,
                   QWidget* parent = nullptr);
};

} // namespace tepali
