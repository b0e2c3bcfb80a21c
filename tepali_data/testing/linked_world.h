#pragma once

#include <memory>

#include <QTemporaryDir>

#include "tepali_core/base/clock.h"
#include "tepali_data/backend/backend_client.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/secrets/secure_session_storage.h"
#include "tepali_data/testing/fake_backend.h"
#include "tepali_data/testing/in_memory_credential_store.h"
#include "tepali_data/testing/temporary_database.h"

namespace tepali::test {

/// A device as start-up builds it, against the test backend: the backend client with its session
/// in (in-memory) secure storage, and a real encrypted local database with its settings store.
struct LinkedWorld {
    explicit LinkedWorld(std::chrono::milliseconds requestTimeout = std::chrono::seconds(5));

    /// A new backend client over the same session storage, as after a restart.
    std::shared_ptr<BackendClient> restartedClient() const;

    std::shared_ptr<FixedClock> clock;
    FakeBackend server;
    QTemporaryDir preferences;
    std::shared_ptr<InMemoryCredentialStore> secure = std::make_shared<InMemoryCredentialStore>();
    std::shared_ptr<SecureSessionStorage> sessions;
    std::shared_ptr<BackendClient> client;
    TemporaryDatabase file;
    std::shared_ptr<TepaliLocalDatabase> database = file.open();
    std::shared_ptr<DeviceSettingsStore> settings = std::make_shared<DeviceSettingsStore>(database);
};

} // namespace tepali::test
