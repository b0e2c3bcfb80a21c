#pragma once

#include <functional>
#include <optional>

#include <QList>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/settings/settings_section.h"
#include "tepali_ui/widgets/settings_tone.h"

class QWidget;

namespace tepali {

/// A section the menu offers, with the state its tile tells.
struct SettingsMenuTile {
    SettingsSection section;
    SettingsStatus status;
};

/// What the settings menu shows and where its taps go.
struct SettingsMenuContent {
    QList<SettingsMenuTile> tiles;
    /// The highlighted tile, when a section is shown beside the menu.
    std::optional<SettingsSection> shown;
    /// The narrow layout, whose tiles end in a chevron.
    bool chevrons = false;
    std::function<void()> onSwitchWorker;
    std::function<void(SettingsSection)> onOpen;
};

/// The settings menu: "Configuración", the signed-in worker's card with "Cambiar trabajador", then
/// one tile per section with its status.
QWidget* settingsMenu(const PosWorker& worker, const SettingsMenuContent& content);

} // namespace tepali
