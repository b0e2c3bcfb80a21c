#pragma once

#include <optional>
#include <utility>

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_data/staff/staff_credential.h"

namespace tepali {

/// Finds whose PIN was typed by comparing it with the workers' bcrypt hashes. The device holds no
/// password and asks no server: the hashes come from the configuration mirror.
class PinVerifier {
public:
    /// A worker id and the bcrypt hash of that worker's PIN.
    using HashPair = std::pair<QString, QString>;

    /// The worker whose PIN this is, or none. A PIN that is not exactly four ASCII digits is answered
    /// at once without hashing. The comparisons run on a background worker, `preferredWorkerId` first
    /// (the worker who signed in last), the others in the order of `staff`; the first match wins.
    QCoro::Task<std::optional<StaffCredential>> verify(QString pin, QList<StaffCredential> staff,
                                                       std::optional<QString> preferredWorkerId) const;

    /// The id of the first pair whose hash the PIN matches, or none. "$2b$" and "$2y$" hashes are read as
    /// "$2a$"; a malformed, empty or non-bcrypt hash never matches. Blocking: run it off the event loop.
    static std::optional<QString> matchPin(const QString& pin, const QList<HashPair>& pairs);
};

} // namespace tepali
