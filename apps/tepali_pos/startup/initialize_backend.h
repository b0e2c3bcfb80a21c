#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

#include "tepali_data/backend/backend_settings.h"
#include "tepali_data/secrets/secure_session_storage.h"

namespace tepali {

class BackendClient;

/// Prepares the hosted backend's client of the run: its sign-in session is kept in the secure
/// credential storage `storage` (the platform keychain when none), moved there from the plain
/// preferences of earlier versions (`openPreferences`). Completes when the client has taken up its
/// stored session.
QCoro::Task<std::shared_ptr<BackendClient>> initializeBackend(
    BackendSettings settings, std::shared_ptr<CredentialStore> storage = {},
    SecureSessionStorage::PreferencesOpener openPreferences = SecureSessionStorage::applicationPreferences);

} // namespace tepali
