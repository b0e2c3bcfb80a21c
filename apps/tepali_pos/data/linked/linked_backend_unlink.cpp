/*
 * Pushes out a linked device's last work before it is unlinked, tells what still stands in the
 * way, and passes the unlink on to the server. The sentences are built from the counts that the
 * latest reads of the outbox left in the members, so prepareUnlink must finish before the blocker
 * is read. While there is a session, unsent work blocks; without one it is listed as lost instead.
 */
#include "apps/tepali_pos/data/linked/linked_backend.h"

#include <utility>

#include "apps/tepali_pos/data/inbox/delivery_charges.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/link/device_unlinker.h"

namespace tepali {

// The wait for the upload is bounded: past the limit it runs on by itself and the deliveries get
// their turn. The model may be destroyed during that wait, so it is checked before it is used
// again.
QCoro::Task<> LinkedBackend::prepareUnlink() {
    const QPointer<PosData> self(m_model);
    auto upload = uploadWithin(m_timings.unlinkUploadWait);
    co_await std::move(upload);
    if (self) {
        auto registered = m_model->inbox().deliveryCharges().registerDeliveriesNow();
        co_await std::move(registered);
    }
}

std::optional<QString> LinkedBackend::unlinkUploadBlocker() const {
    if (std::optional<QString> deliveries = m_model->inbox().deliveryCharges().deliveryUnlinkBlocker()) {
        return deliveries;
    }
    // A rejected operation also counts as pending, so this test comes first: with 3 pending and 1
    // rejected the text names the 1 rejected change, which a better connection alone would not
    // clear.
    if (m_rejectedUploads > 0) {
        QString text = m_rejectedUploads == 1
                           ? QStringLiteral("Hay 1 cambio que el servidor rechazó")
                           : QStringLiteral("Hay %1 cambios que el servidor rechazó").arg(m_rejectedUploads);
        if (m_lastRejection) {
            text += QStringLiteral(" (") + *m_lastRejection + QStringLiteral(")");
        }
        return text +
               QStringLiteral(": revísalo en Configuración → Sincronización o pide ayuda a Tepali antes de "
                              "desvincular");
    }
    if (m_pendingUploads == 1) {
        return QStringLiteral(
            "Queda 1 cambio por subir al servidor: conéctate a internet y espera a que se suba");
    }
    if (m_pendingUploads > 1) {
        return QStringLiteral(
                   "Quedan %1 cambios por subir al servidor: conéctate a internet y espera a que se "
                   "suban")
            .arg(m_pendingUploads);
    }
    return std::nullopt;
}

QStringList LinkedBackend::uploadLosses() const {
    QStringList losses;
    if (hasBackendSession()) {
        return losses;
    }
    if (m_rejectedUploads == 1) {
        losses.append(QStringLiteral("1 cambio que el servidor rechazó"));
    } else if (m_rejectedUploads > 1) {
        losses.append(QStringLiteral("%1 cambios que el servidor rechazó").arg(m_rejectedUploads));
    }
    // Takes the rejected ones out so that none is listed twice: 3 pending and 1 rejected leave 2
    // waiting. Zero or less adds no line.
    const qint64 waiting = m_pendingUploads - m_rejectedUploads;
    if (waiting == 1) {
        losses.append(QStringLiteral("1 cambio que no llegó al servidor"));
    } else if (waiting > 1) {
        losses.append(QStringLiteral("%1 cambios que no llegaron al servidor").arg(waiting));
    }
    return losses;
}

// Without a session check installed the device counts as having a session, so uploadLosses stays
// empty.
bool LinkedBackend::hasBackendSession() const {
    return !m_hasSession || m_hasSession();
}

QCoro::Task<> LinkedBackend::unlinkOnServer(QString workerId) {
    // The local copy keeps the unlinker alive while the coroutine is suspended.
    const std::shared_ptr<DeviceUnlinker> unlinker = m_unlinker;
    try {
        auto unlink = unlinker->unlink(workerId);
        co_await std::move(unlink);
    } catch (const DeviceLinkException& error) {
        throw PosActionException(error.message());
    }
}

QCoro::Task<bool> LinkedBackend::unlinkedOnServer() {
    // Without a session the unlinker cannot ask, and a device that only lost it is still listed.
    if (!hasBackendSession()) {
        co_return false;
    }
    const std::shared_ptr<DeviceUnlinker> unlinker = m_unlinker;
    auto asked = unlinker->isUnlinked(m_identity.deviceId());
    co_return co_await std::move(asked);
}

} // namespace tepali
