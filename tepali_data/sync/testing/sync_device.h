#pragma once

#include <memory>

#include <QString>

#include "tepali_core/clock.h"
#include "tepali_core/json.h"
#include "tepali_data/backend/backend_client.h"
#include "tepali_data/device_settings_store.h"
#include "tepali_data/outbox_repository.h"
#include "tepali_data/sync/sync_engine.h"
#include "tepali_data/sync/sync_transport.h"
#include "tepali_data/testing/memory_session_store.h"
#include "tepali_data/testing/temporary_database.h"

namespace tepali::testing {

class FakeBackend;
class FakeSyncServer;

/// A linked device of one business against the test backend: its own signed-in session, its own
/// encrypted database and the push as start-up builds it. Several may share one server.
struct SyncDevice {
    SyncDevice(FakeBackend& server, FakeSyncServer& sync, QString businessId, QString deviceId,
               std::chrono::milliseconds callTimeout = std::chrono::seconds(30));

    /// Queues `count` ticket rows in one transaction, ids `prefix`-1, `prefix`-2, ...
    void queueTickets(int count, const QString& prefix);
    /// A ticket row of this business.
    Json ticketRow(const QString& id, const QString& note = QStringLiteral("mesa")) const;

    QString businessId;
    QString deviceId;
    std::shared_ptr<MemorySessionStore> sessions = std::make_shared<MemorySessionStore>();
    std::shared_ptr<BackendClient> client;
    TemporaryDatabase file;
    std::shared_ptr<TepaliLocalDatabase> database = file.open();
    std::shared_ptr<DeviceSettingsStore> settings = std::make_shared<DeviceSettingsStore>(database);
    std::shared_ptr<OutboxRepository> outbox;
    std::shared_ptr<SupabaseSyncTransport> transport;
    std::shared_ptr<SyncEngine> engine;
};

} // namespace tepali::testing
