#pragma once

#include <optional>

#include <QList>
#include <QPointer>
#include <QWidget>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/settings/settings_section.h"
#include "tepali_ui/widgets/settings_tone.h"

class QVBoxLayout;

namespace tepali {

/// A section the menu offers, with the state its tile tells.
struct SettingsMenuTile {
    SettingsSection section;
    SettingsStatus status;
};

class SettingsTileButton;

/// The settings menu: "Configuración", the signed-in worker's card with "Cambiar trabajador", then
/// one tile per section with its status.
class SettingsMenu : public QWidget {
    Q_OBJECT
public:
    explicit SettingsMenu(const PosWorker& worker, QWidget* parent = nullptr);
    ~SettingsMenu() override;

    /// Offers `tiles` in order. `shown`: the highlighted tile, when a section is shown beside the
    /// menu; `chevrons`: the narrow layout, whose tiles end in a chevron.
    void setTiles(const QList<SettingsMenuTile>& tiles, std::optional<SettingsSection> shown, bool chevrons);

Q_SIGNALS:
    /// "Cambiar trabajador" was tapped.
    void switchWorkerAsked();
    /// The tile of `section` was tapped.
    void opened(tepali::SettingsSection section);

private:
    /// Puts one tile per section of `sections` in a new card.
    void _offer(const QList<SettingsSection>& sections);

    QVBoxLayout* m_column;
    QList<SettingsSection> m_sections;
    QPointer<QWidget> m_card;
    QList<SettingsTileButton*> m_tiles;
};

} // namespace tepali
