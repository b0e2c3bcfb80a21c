/*
 * Assembles a complete device from real sync parts running over the fake backend, and wraps their
 * asynchronous calls so that tests can use them as plain blocking ones. Local rows wait in the
 * outbox, the engine pushes them through the transport, and the puller brings the business's
 * operations into the store. The outbox, store and settings share one local database.
 */
#include "tepali_data/sync/testing/sync_device.h"

#include "tepali_core/base/ids.h"
#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/sync/testing/fake_sync_server.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/fake_backend.h"

namespace tepali::test {

SyncDevice::SyncDevice(FakeBackend& server, FakeSyncServer& sync, QString theBusiness, QString theDevice,
                       std::chrono::milliseconds callTimeout)
    : businessId(std::move(theBusiness))
    , deviceId(std::move(theDevice)) {
    // The order matters: the user id needed to register the device exists only after the anonymous
    // sign-in. Unregistered, its pushes and pulls would be refused with 403.
    client = std::make_shared<BackendClient>(server.settings(), sessions);
    awaitTask(client->initialize());
    const AuthSession session = awaitTask(client->auth().signInAnonymously());
    sync.addDevice(deviceId, businessId, session.userId());
    outbox = std::make_shared<OutboxRepository>(database, [] { return newUuidV7(); });
    transport = std::make_shared<SupabaseSyncTransport>(client, callTimeout);
    engine = std::make_shared<SyncEngine>(outbox, transport, deviceId);
    store = std::make_shared<OperationsStore>(businessId, database, deviceId);
    pullSource = std::make_shared<SupabaseOpsPullSource>(client, callTimeout);
    puller = std::make_shared<OperationsPuller>(store, businessId, settings, pullSource);
}

OpsPullReport SyncDevice::sync() {
    // Pushing first gives waiting changes their sequence numbers before the pull, which can then
    // return them along with other devices' rows. If the push raises an error, no pull takes
    // place.
    awaitTask(engine->pushAll());
    return awaitTask(puller->pullAll());
}

std::optional<QString> SyncDevice::setting(const QString& name) const {
    return awaitTask(settings->read(name));
}

Json SyncDevice::ticketRow(const QString& id, const QString& note) const {
    // The business id must be the device's own, or the fake server refuses the operation.
    return Json{{"id", id}, {"business_id", businessId}, {"status", "open"}, {"note", note}};
}

void SyncDevice::queueTickets(int count, const QString& prefix) {
    // The body borrows this device, which is fine because the call below waits for the transaction
    // to finish.
    auto body = [this, count, prefix](Transaction& transaction) {
        for (int i = 1; i <= count; ++i) {
            outbox->enqueueWithin(transaction, QStringLiteral("tickets"),
                                  ticketRow(QStringLiteral("%1-%2").arg(prefix).arg(i)));
        }
    };
    awaitTask(database->transaction(std::move(body)));
}

} // namespace tepali::test
