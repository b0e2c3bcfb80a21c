#pragma once

#include <memory>

#include <QObject>
#include <QString>

#include "apps/tepali_pos/data/linked/linked_backend.h"
#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "tepali_core/base/clock.h"
#include "tepali_core/base/json.h"
#include "tepali_core/sale/ticket.h"
#include "tepali_data/backend/backend_client.h"
#include "tepali_data/sync/testing/fake_sync_server.h"
#include "tepali_data/testing/fake_backend.h"
#include "tepali_data/testing/fake_service_functions.h"
#include "tepali_data/testing/memory_session_store.h"
#include "tepali_data/testing/temporary_database.h"

namespace tepali::test {

/// One business on the test backend: its configuration (a dining room with "Mesa 1" and "Mesa 2",
/// one dish, the cash payment methods and an administrator "Rosa" with PIN 1234), the operations
/// functions and the services' functions, all on 127.0.0.1 under a fixed clock.
struct LinkedBusiness {
    LinkedBusiness();

    /// Adds the business's device row, the one the configuration and the unlink check read.
    void addDeviceRow(const QString& deviceId, const QString& name, const QString& userId);
    /// Puts or replaces a configuration row with the next change sequence.
    void putRow(const QString& table, Json row);
    /// Announces the kitchen display "cocina-1" as listening on 127.0.0.1 at `port`.
    void announceKitchenDisplay(quint16 port);
    /// A guest's QR order "q1" for two of the dish at "Mesa 2", as the backend's inbox lists it.
    static Json guestOrderAtTableTwo();

    static const QString businessId;
    static const QString tableOne;
    static const QString tableTwo;
    static const QString dishId;

    std::shared_ptr<FixedClock> clock;
    FakeBackend server;
    FakeSyncServer sync{server};
    FakeServiceFunctions functions;
};

/// A linked device of the business: its own session and encrypted file, and the model over them,
/// built as start-up builds it with the periods shortened.
class LinkedPos {
public:
    LinkedPos(LinkedBusiness& business, QString deviceId, QString series, QString letter);
    ~LinkedPos();

    /// Builds the model on the device's file and starts it; the model of an earlier run is disposed
    /// and destroyed first, as after a restart.
    PosData& start();
    /// The same model built and not started: its back end, for a test that starts it itself.
    LinkedBackend& build();
    /// Disposes and destroys the model, leaving the file.
    void stop();
    PosData& model() { return m_device->model; }
    /// The running model's back end: the linked device's own figures and steps.
    LinkedBackend& backend() { return m_device->backend; }

    /// The business's administrator as the PIN screen answers him.
    static PosWorker admin();
    /// Loses the backend session, as when its refresh was refused.
    void signOut();
    /// How many outbox operations wait, read from the file.
    qint64 pendingInFile() const;
    /// Holds the model's operation queue until the answered object is destroyed.
    std::unique_ptr<QObject> holdQueue();
    /// Runs a statement on the device's file, as a test sets up a fault.
    void execute(const QString& sql) const;
    /// The "n" of the first row a counting query answers on the device's file.
    qint64 count(const QString& sql) const;
    /// A device setting as stored in the file.
    std::optional<QString> setting(const QString& name) const;
    /// A dine-in ticket never saved, on one table, with `quantity` of the business's dish.
    Ticket ticketOn(const QString& id, const QString& tableId, int quantity = 1) const;

    LinkedBusiness& business;
    const QString deviceId;
    const QString series;
    const QString letter;
    std::shared_ptr<MemorySessionStore> sessions = std::make_shared<MemorySessionStore>();
    std::shared_ptr<BackendClient> client;
    TemporaryDatabase file;
    std::shared_ptr<TepaliLocalDatabase> database = file.open();
    LinkedBackendTimings timings;
    KitchenClientTimings kitchenTimings;

private:
    std::unique_ptr<BackedModel<LinkedBackend>> m_device;
};

} // namespace tepali::test
