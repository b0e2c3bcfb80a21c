#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

namespace tepali {

/// How a linked device's copies stand against the backend, as the screens show them.
struct SyncFigures {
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
    qint64 pendingUploads = 0;
    qint64 rejectedUploads = 0;
    std::optional<QString> lastRejection{};
    /// The business takes orders by QR, and the error of the last failed look for them.
    bool qrOrdersEnabled = false;
    std::optional<QString> qrError{};
};

} // namespace tepali
