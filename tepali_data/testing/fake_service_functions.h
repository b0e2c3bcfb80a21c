#pragma once

#include <map>

#include <QList>
#include <QString>

#include "tepali_core/base/json.h"
#include "tepali_data/testing/fake_backend.h"

namespace tepali::test {

/// The backend functions of the device's services, over in-memory state: the QR and link-order
/// inboxes, ticket locks, stock, availability, invoicing, payment alerts, cash history and the printer
/// report. Tests fill the state, install the functions on a `FakeBackend` and read the state back.
struct FakeServiceFunctions {
    /// Who holds a ticket's lock.
    struct Holder {
        QString userId;
        QString workerId;
        QString ticketId;
    };

    /// Pending inbox entries, as the backend sends them.
    QList<Json> qrOrders;
    QList<Json> deliveryOrders;
    /// Answers to an order already handled, by order id (the answer's "ok" false).
    std::map<QString, Json> handledOrders;
    /// The name shown for each signed-in device, by its user id; "Otro equipo" when missing.
    std::map<QString, QString> deviceNames;
    std::map<QString, QString> workerNames;
    std::map<QString, Holder> locks;
    std::map<QString, qint64> stock;
    std::map<QString, bool> available;
    /// Recent payment alerts, as the backend sends them.
    QList<Json> alerts;
    /// Claimed alerts: the claiming user and worker, by alert id.
    std::map<QString, Holder> claims;
    /// Electronic-document rows, each with "receipt_id".
    QList<Json> documents;
    /// Lookup answers by normalised document number; "No se encontró el documento" otherwise.
    std::map<QString, Json> people;
    /// Cash history sessions, newest first, each with a "closed_at" UTC text.
    QList<Json> cashSessions;
    Json lastPrinterReport;

    /// Registers every function on `server`; this object must outlive its use there.
    void install(FakeBackend& server);
};

} // namespace tepali::test
