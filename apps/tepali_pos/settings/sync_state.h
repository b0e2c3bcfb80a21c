#pragma once

#include <optional>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "tepali_ui/widgets/settings_tone.h"

namespace tepali {

/// What the settings read of a linked device's synchronisation with the server.
struct SyncState {
    /// A configuration pull is running.
    bool refreshing = false;
    /// The last good configuration pull, and the error of the last failed one.
    std::optional<QDateTime> configSyncedAt{};
    std::optional<QString> configError{};
    /// The last good pull of the other devices' operations, and the error of the last failed one.
    std::optional<QDateTime> opsPulledAt{};
    std::optional<QString> opsError{};
    /// The last good push of this device's operations, and the error of the last failed one.
    std::optional<QDateTime> uploadedAt{};
    std::optional<QString> uploadError{};
    /// Operations not yet accepted, those refused at least once, and the newest refusal's text.
    int pendingUploads = 0;
    int rejectedUploads = 0;
    std::optional<QString> lastRejection{};
    /// The business takes orders by QR, and the error of the last failed look for them.
    bool qrOrdersEnabled = false;
    std::optional<QString> qrError{};
};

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
