#pragma once

#include <optional>

#include <QWidget>

#include "apps/tepali_pos/settings/settings_section.h"
#include "tepali_ui/widgets/settings_tone.h"

class QVBoxLayout;

namespace tepali {

class SettingsStatusChip;

/// The head of an open settings section: its icon tile, its title and subtitle and, when it has a
/// state to tell, the chip of that state.
class SectionHeader : public QWidget {
    Q_OBJECT
public:
    SectionHeader(SettingsSection section, std::optional<SettingsStatus> status, QWidget* parent = nullptr);

    /// Shows `status` in the chip; a header made without a state keeps none.
    void setStatus(const SettingsStatus& status);

private:
    QVBoxLayout* m_texts;
    const bool m_tellsStatus;
    SettingsStatusChip* m_chip = nullptr;
    SettingsStatus m_status;
};

} // namespace tepali
