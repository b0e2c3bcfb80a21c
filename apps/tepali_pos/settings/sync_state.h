#pragma once

#include <optional>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "apps/tepali_pos/data/business/sync_figures.h"
#include "tepali_ui/widgets/settings_tone.h"

namespace tepali {

/// What the settings read of a linked device's synchronisation with the server.
using SyncState = SyncFigures;

/// The problems to show, each text once: the configuration error, the upload error, the operations
/// error, then "Motivo del rechazo: " with the newest refusal.
QStringList syncProblemsOf(const SyncState& state);

/// The sync section's status at `now`: syncing, a problem, uploads pending, never synced, or up to
/// date since the latest of the three times.
SettingsStatus syncStatusOf(const SyncState& state, const QDateTime& now);

/// "09:15" for a time of `now`'s local day; "13/12 09:15" for another day.
QString shortTime(const QDateTime& time, const QDateTime& now);

/// "14/12/2026 09:15", or "Nunca" without a time.
QString formatSync(const std::optional<QDateTime>& time);

} // namespace tepali
