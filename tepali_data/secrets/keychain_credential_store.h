#pragma once

#include "tepali_data/secrets/credential_store.h"

namespace tepali {

/// The platform's keychain through QtKeychain (Secret Service, Windows Credential Manager, macOS
/// Keychain, Android Keystore). Where no keychain service runs it fails with a clear message instead
/// of falling back to a plain file.
class KeychainCredentialStore final : public CredentialStore {
public:
    /// `service` names this application's entries in the keychain.
    explicit KeychainCredentialStore(QString service = QStringLiteral("Tepali POS"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
};

} // namespace tepali
