/*
 * Plays the online services from fixed answers and the run's memory: document lookups, the payment
 * alert feed and the claiming of alerts. Feed and claims share state. A claim removes the alert
 * from m_alerts, so later feeds leave it out, while m_claimedAlerts remembers which ticket took
 * it.
 */
#include "apps/tepali_pos/data/demo/demo_backend.h"

#include <utility>

#include "apps/tepali_pos/data/demo/demo_data.h"

namespace tepali {

// The number alone decides the answer; docType only words the message when nothing is found, which
// asks the worker to type the data by hand.
QCoro::Task<DocumentLookup> DemoBackend::lookupDocumentOnline(CustomerDocType docType, QString number) {
    if (number == u"20543812961") {
        co_return DocumentLookup::foundPerson(CustomerSnapshot(CustomerDocType::ruc, number,
                                                               QStringLiteral("DISTRIBUIDORA EJEMPLO S.A.C."),
                                                               QStringLiteral("Jr. Ejemplo 456, Lima")),
                                              std::nullopt, false);
    }
    if (number == u"41872603") {
        co_return DocumentLookup::foundPerson(
            CustomerSnapshot(CustomerDocType::dni, number, QStringLiteral("LUIS EJEMPLO QUISPE")),
            std::nullopt, false);
    }
    co_return DocumentLookup::notFound(QStringLiteral("No se encontró el ") + labelOf(docType) +
                                       QStringLiteral(" ") + number +
                                       QStringLiteral(": escribe los datos a mano"));
}

QCoro::Task<PaymentAlertFeed> DemoBackend::fetchPaymentAlerts(QString workerId) {
    // Stays false for an id that belongs to no demonstration worker; otherwise the default
    // permissions of the worker's base role decide.
    bool allowed = false;
    for (const DemoWorker& worker : DemoData::workers()) {
        if (worker.id == workerId) {
            allowed = defaultPermissions(worker.baseRole).contains(Permission::paymentAlertsView);
        }
    }
    co_return PaymentAlertFeed(false, allowed, m_alerts, std::nullopt);
}

QCoro::Task<AlertClaimResult> DemoBackend::claimPaymentAlertOnServer(QString alertId, QString ticketId,
                                                                     QString /*workerId*/) {
    // A claim can be repeated by its own ticket. If ticket A has claimed an alert, A succeeds
    // again, but ticket B is refused and changes nothing.
    const auto claimed = m_claimedAlerts.constFind(alertId);
    if (claimed != m_claimedAlerts.cend() && *claimed != ticketId) {
        co_return AlertClaimResult(false, std::nullopt, std::nullopt);
    }
    m_claimedAlerts.insert(alertId, ticketId);
    // On a repeated claim the alert is already gone, so this removes nothing and the claim still
    // succeeds.
    m_alerts.removeIf([&alertId](const PaymentAlert& alert) { return alert.id() == alertId; });
    co_return AlertClaimResult(true, std::nullopt, std::nullopt);
}

} // namespace tepali
