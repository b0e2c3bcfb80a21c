#pragma once

#include <functional>
#include <optional>

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/settings/settings_section.h"

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace tepali {

class KitchenSection;
class PosData;
class SectionHeader;
class SettingsMenu;

/// The settings destination ("Configuración"): a menu of this device's sections (what it is, its
/// sync with the server on a linked device, the kitchen display link, its printers) under the
/// signed-in worker's card, beside the open section from 680 pixels wide, else the menu and then the
/// section alone with "volver-configuracion". It keeps only which section is open; everything shown
/// is read from the model at each change.
class SettingsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 680;
    static constexpr int kWideMenuFrom = 960;

    /// `onSwitchWorker` goes back to the PIN screen; `onUnlinked`, when given, is start-up's step
    /// after the device was unlinked, and only then is the unlink card offered.
    SettingsScreen(PosData& model, PosWorker worker, std::function<void()> onSwitchWorker,
                   std::function<void()> onUnlinked = {}, QWidget* parent = nullptr);

    /// The section the user opened, when it is still offered.
    std::optional<SettingsSection> selected() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    /// The back action returns from an open section to the menu on a narrow window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _open(SettingsSection section);
    void _backToMenu();
    QCoro::Task<> _askKitchenAddress();
    void rebuild();
    /// The section's page: its scrolling content, under the way back to the menu on a narrow window.
    QWidget* detailPage(SettingsSection section, bool narrow);
    QWidget* detail(SettingsSection section);
    /// The kitchen section, told of the back end's answers and asking here for the typed address.
    KitchenSection* kitchenSection();
    /// Shows the open section's state in its header.
    void fillHeader(SettingsSection section);
    bool narrow() const;

    PosData& m_data;
    PosWorker m_worker;
    std::function<void()> m_onSwitchWorker;
    std::function<void()> m_onUnlinked;
    std::optional<SettingsSection> m_selected;

    QHBoxLayout* m_row;
    SettingsMenu* m_menu;
    QScrollArea* m_menuScroll;
    QWidget* m_divider;
    QPointer<QWidget> m_detail;
    QPointer<SectionHeader> m_header;
    /// What the detail pane shows now, and in which layout.
    std::optional<SettingsSection> m_shown;
    bool m_shownNarrow = false;
    int m_menuWidth = 0;
};

} // namespace tepali
