#pragma once

#include <memory>

#include <QString>

#include "tepali_core/base/clock.h"
#include "tepali_core/base/json.h"
#include "tepali_data/backend/backend_client.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/operations/operations_store.h"
#include "tepali_data/outbox/outbox_repository.h"
#include "tepali_data/sync/operations_puller.h"
#include "tepali_data/sync/ops_pull_source.h"
#include "tepali_data/sync/sync_engine.h"
#include "tepali_data/sync/sync_transport.h"
#include "tepali_data/testing/memory_session_store.h"
#include "tepali_data/testing/temporary_database.h"

namespace tepali::test {

class FakeBackend;
class FakeSyncServer;

/// A linked device of one business against the test backend: its own signed-in session, its own
/// encrypted database, the push as start-up builds it and the pull as the point-of-sale model
/// builds it. Several may share one server.
struct SyncDevice {
    SyncDevice(FakeBackend& server, FakeSyncServer& sync, QString businessId, QString deviceId,
               std::chrono::milliseconds callTimeout = std::chrono::seconds(30));

    /// Queues `count` ticket rows in one transaction, ids `prefix`-1, `prefix`-2, ...
    void queueTickets(int count, const QString& prefix);
    /// Pushes everything waiting, then pulls, as the point-of-sale model's sync does.
    OpsPullReport sync();
    /// A setting's stored value.
    std::optional<QString> setting(const QString& name) const;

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
    std::shared_ptr<OperationsStore> store;
    std::shared_ptr<SupabaseOpsPullSource> pullSource;
    std::shared_ptr<OperationsPuller> puller;
};

} // namespace tepali::test
