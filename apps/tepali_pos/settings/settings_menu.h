#pragma once

#include <optional>

#include <QList>
#include <QWidget>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/settings/settings_section.h"
#include "tepali_ui/widgets/settings_tone.h"

namespace tepali {

/// A section the menu offers, with the state its tile tells.
struct SettingsMenuTile {
    SettingsSection section;
    SettingsStatus status;
};

/// The settings menu: "Configuración", the signed-in worker's card with "Cambiar trabajador", then
/// one tile per section with its status.
class SettingsMenu : public QWidget {
    Q_OBJECT
public:
    /// `shown`: the highlighted tile, when a section is shown beside the menu; `chevrons`: the narrow
    /// layout, whose tiles end in a chevron.
    SettingsMenu(const PosWorker& worker, const QList<SettingsMenuTile>& tiles,
                 std::optional<SettingsSection> shown, bool chevrons, QWidget* parent = nullptr);

Q_SIGNALS:
    /// "Cambiar trabajador" was tapped.
    void switchWorkerAsked();
    /// The tile of `section` was tapped.
    void opened(tepali::SettingsSection section);
};

} // namespace tepali
