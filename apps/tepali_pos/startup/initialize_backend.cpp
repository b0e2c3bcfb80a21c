/*
 * Assembles the credential store, session storage and client in that order, then waits for the
 * client's initialization before handing it out.
 */
#include "apps/tepali_pos/startup/initialize_backend.h"

#include "tepali_data/backend/backend_client.h"
#include "tepali_data/secrets/keychain_credential_store.h"

namespace tepali {

QCoro::Task<std::shared_ptr<BackendClient>>
initializeBackend(BackendSettings settings, std::shared_ptr<CredentialStore> storage,
                  SecureSessionStorage::PreferencesOpener openPreferences) {
    if (!storage) {
        storage = std::make_shared<KeychainCredentialStore>();
    }
    // The URL is read in this statement because the next one moves the settings into the client.
    auto sessions = std::make_shared<SecureSessionStorage>(settings.url.toString(), std::move(storage),
                                                           std::move(openPreferences));
    auto client = std::make_shared<BackendClient>(std::move(settings), std::move(sessions));
    auto initializing = client->initialize();
    co_await std::move(initializing);
    co_return client;
}

} // namespace tepali
