#pragma once

#include <optional>
#include <utility>

#include <QList>
#include <QString>
#include <QThreadPool>

#include <qcoro/qcorotask.h>

#include "tepali_data/staff/staff_credential.h"

namespace tepali {

/// Finds whose PIN was typed by comparing it with the workers' bcrypt hashes. The device holds no
/// password and asks no server: the hashes come from the configuration mirror.
class PinVerifier {
public:
    /// A worker id and the bcrypt hash of that worker's PIN.
    using HashPair = std::pair<QString, QString>;

    /// Checks run on `pool`, which must outlive the verifier; Qt's shared pool by default.
    explicit PinVerifier(QThreadPool* pool = QThreadPool::globalInstance());

    /// The worker whose PIN this is, or none. A PIN that is not exactly four ASCII digits is answered
    /// at once without hashing. The hashes are checked at the same time on the pool, off the event
    /// loop; of the workers it matches, `preferredWorkerId` (the worker who signed in last) wins, else
    /// the first in the order of `staff`.
    QCoro::Task<std::optional<StaffCredential>> verify(QString pin, QList<StaffCredential> staff,
                                                       std::optional<QString> preferredWorkerId) const;

    /// Whether the PIN matches the bcrypt hash. "$2b$" and "$2y$" hashes are read as "$2a$"; a
    /// malformed, empty or non-bcrypt hash never matches. Blocking: run it off the event loop.
    static bool matches(const QString& pin, const QString& hash);

private:
    QThreadPool* m_pool;
};

} // namespace tepali
