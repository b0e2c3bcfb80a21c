#pragma once

#include <functional>

#include <QString>

#include "apps/tepali_pos/screens/settings/sync_state.h"

class QWidget;

namespace tepali {

/// The body of the sync section: one banner per problem (or one that says how things stand), when
/// each kind of work last reached the server, what is still pending, and "Sincronizar ahora",
/// which runs `onSync` and shows only through the state it changes. `alertsLabel` says which orders
/// sound on this device.
QWidget* syncSection(const SyncState& state, const QString& alertsLabel, const std::function<void()>& onSync);

} // namespace tepali
