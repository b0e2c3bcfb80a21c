#pragma once

#include <optional>

#include <QString>

#include <qcoro/qcorotask.h>

namespace tepali {

/// The user account's secure credential storage: where the database key and the sign-in session are
/// kept, and nowhere else.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    /// The value under `key`, or no value when nothing is stored there. Fails when the storage
    /// cannot be reached.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    /// Stores `value` under `key`, replacing any old value.
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    /// Removes `key`; removing a key that is not there succeeds.
    virtual QCoro::Task<> remove(QString key) = 0;
};

} // namespace tepali
