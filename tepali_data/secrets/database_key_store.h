#pragma once

#include <memory>

#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_data/secrets/credential_store.h"

namespace tepali {

/// Owns the local database's key: 64 lowercase hexadecimal digits from 32 random bytes, kept only in
/// the secure credential storage under "tepali_db_key".
class DatabaseKeyStore {
public:
    static inline const QString storageKey = QStringLiteral("tepali_db_key");

    explicit DatabaseKeyStore(std::shared_ptr<CredentialStore> storage);

    /// The stored key; a new one (stored, replacing any invalid value) when none is valid.
    QCoro::Task<QString> readOrCreate();

    /// A new key from the cryptographically secure random source.
    static QString generate();
    /// Whether `text` is exactly 64 lowercase hexadecimal digits.
    static bool isValid(const QString& text);

private:
    std::shared_ptr<CredentialStore> m_storage;
};

} // namespace tepali
