#pragma once

#include <QString>

#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

/// The sections of the settings screen, in menu order.
enum class SettingsSection { device, sync, kitchen, printers };

/// "device", "sync", "kitchen", "printers": the tile's key follows "seccion-".
QString codeOf(SettingsSection section);
QString titleOf(SettingsSection section);
QString subtitleOf(SettingsSection section);
TepaliIcon iconOf(SettingsSection section);

} // namespace tepali
