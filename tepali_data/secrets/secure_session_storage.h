#pragma once

#include <functional>
#include <memory>

#include <QSettings>
#include <QString>

#include "tepali_data/backend/session_store.h"
#include "tepali_data/secrets/credential_store.h"

namespace tepali {

/// The backend client's sign-in session, kept in the secure credential storage under
/// "tepali_supabase_session". On first use in a run it moves a session left in the plain preferences
/// store by earlier versions into secure storage and removes the plain copy.
class SecureSessionStorage final : public SessionStore {
public:
    static inline const QString storageKey = QStringLiteral("tepali_supabase_session");

    /// Opens the plain preferences store; the application's own settings unless tests give another.
    using PreferencesOpener = std::function<std::unique_ptr<QSettings>()>;

    SecureSessionStorage(QString backendUrl, std::shared_ptr<CredentialStore> storage,
                         PreferencesOpener openPreferences = applicationPreferences);

    /// The key earlier versions used in the plain store: "sb-", the first label of the backend's host
    /// name (the project reference), "-auth-token". Empty when the address has no host.
    static QString plainStoreKey(const QString& backendUrl);
    static std::unique_ptr<QSettings> applicationPreferences();

    /// Moves an old plain session into secure storage (keeping a secure one already there) and removes
    /// the plain copy. Never fails: on any failure the plain copy stays for the next run.
    QCoro::Task<> initialize() override;
    QCoro::Task<bool> hasSession() override;
    QCoro::Task<std::optional<QString>> readSession() override;
    QCoro::Task<> storeSession(QString session) override;
    QCoro::Task<> removeSession() override;

private:
    QCoro::Task<> moveFromPlainStore();

    QString m_backendUrl;
    std::shared_ptr<CredentialStore> m_storage;
    PreferencesOpener m_openPreferences;
};

} // namespace tepali
