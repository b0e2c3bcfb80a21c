#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include "tepali_core/base/json.h"

namespace tepali {

/// The backend's answer to one push call: which operations it stored, and why it refused others.
struct PushResult {
    /// Ids of the operations the backend stored.
    QSet<QString> accepted;
    /// The backend's message per refused operation id.
    QHash<QString, QString> rejected;

    /// Reads a "sync_push" answer: "accepted" a list of texts, "rejected" an object whose keys and
    /// values are taken as texts; either may be absent or null. Anything else is a type error.
    static PushResult fromJson(const Json& answer);

    bool operator==(const PushResult&) const = default;
};

/// The outcome of a push run; it carries no data.
struct SyncReport {};

} // namespace tepali
