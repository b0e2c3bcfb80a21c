#pragma once

#include <QList>
#include <QString>

#include "apps/tepali_pos/data/kitchen/kitchen_connection.h"
#include "apps/tepali_pos/settings/settings_section.h"
#include "apps/tepali_pos/settings/sync_state.h"
#include "tepali_ui/widgets/settings_tone.h"

namespace tepali {

class PosBusiness;
class PosData;

/// The sections the settings offer for the model, in menu order: the device, the synchronisation on a
/// linked device, the kitchen display unless the business does not use it, and the printers.
QList<SettingsSection> sectionsFor(const PosData& data);

/// The one-line state of a section, for its menu tile and its header chip.
SettingsStatus statusOf(SettingsSection section, const PosData& data);

/// What the model tells of its synchronisation; a model that does not sync tells nothing.
SyncState syncStateOf(const PosBusiness& business);

/// The status of the kitchen-display link, as its tile reads it.
SettingsStatus kitchenStatusOf(KitchenLinkStatus status);

/// The kitchen banner's sentence for the link.
QString kitchenState(const KitchenConnection& connection);

} // namespace tepali
