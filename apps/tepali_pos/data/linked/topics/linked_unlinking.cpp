/*
 * Handles the steps around unlinking a device: a last upload, the reasons that speak against
 * unlinking, the changes that would be lost, and the server call itself. The blocker and the
 * losses are computed from the upload counters at the moment of asking, so they are best read
 * after `prepareUnlink` has finished. Whether the device still has a session decides if losses are
 * listed and if the server can be asked.
 */
#include "apps/tepali_pos/data/linked/topics/linked_unlinking.h"

#include <utility>

#include "apps/tepali_pos/data/inbox/delivery_charges.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/linked/linked_context.h"
#include "apps/tepali_pos/data/linked/sync/linked_uploads.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/link/device_unlinker.h"

namespace tepali {

LinkedUnlinking::LinkedUnlinking(const LinkedContext& context, LinkedUploads& uploads,
                                 std::shared_ptr<DeviceUnlinker> unlinker, std::function<bool()> hasSession)
    : m_context(context)
    , m_uploads(uploads)
    , m_unlinker(std::move(unlinker))
    , m_hasSession(std::move(hasSession)) {}

QCoro::Task<> LinkedUnlinking::prepareUnlink() {
    const QPointer<PosData> self(m_context.model);
    auto upload = m_uploads.uploadWithin(m_context.timings.unlinkUploadWait);
    co_await std::move(upload);
    // The model may be gone after the upload wait, and the delivery charges are reached through
    // it.
    if (self) {
        auto registered = m_context.model->inbox().deliveryCharges().registerDeliveriesNow();
        co_await std::move(registered);
    }
}

std::optional<QString> LinkedUnlinking::unlinkUploadBlocker() const {
    // One reason is returned at a time: deliveries come before rejected changes, and these before
    // pending ones. With 2 rejected and 5 pending the text speaks of the 2.
    if (std::optional<QString> deliveries =
            m_context.model->inbox().deliveryCharges().deliveryUnlinkBlocker()) {
        return deliveries;
    }
    const qint64 rejected = m_uploads.rejectedUploads();
    const qint64 pending = m_uploads.pendingUploads();
    const std::optional<QString>& lastRejection = m_uploads.lastRejection();
    if (rejected > 0) {
        QString text = rejected == 1 ? QStringLiteral("Hay 1 cambio que el servidor rechazó")
                                     : QStringLiteral("Hay %1 cambios que el servidor rechazó").arg(rejected);
        if (lastRejection) {
            text += QStringLiteral(" (") + *lastRejection + QStringLiteral(")");
        }
        return text +
               QStringLiteral(": revísalo en Configuración → Sincronización o pide ayuda a Tepali antes de "
                              "desvincular");
    }
    if (pending == 1) {
        return QStringLiteral(
            "Queda 1 cambio por subir al servidor: conéctate a internet y espera a que se suba");
    }
    if (pending > 1) {
        return QStringLiteral(
                   "Quedan %1 cambios por subir al servidor: conéctate a internet y espera a que se "
                   "suban")
            .arg(pending);
    }
    return std::nullopt;
}

QStringList LinkedUnlinking::uploadLosses() const {
    const qint64 rejected = m_uploads.rejectedUploads();
    QStringList losses;
    // While a session exists no losses are listed; the counts matter once the device can no longer
    // upload.
    if (hasBackendSession()) {
        return losses;
    }
    if (rejected == 1) {
        losses.append(QStringLiteral("1 cambio que el servidor rechazó"));
    } else if (rejected > 1) {
        losses.append(QStringLiteral("%1 cambios que el servidor rechazó").arg(rejected));
    }
    // The pending count includes the rejected changes, so they are taken out to avoid listing them
    // twice: 5 pending with 2 rejected gives one entry for 2 and one for 3.
    const qint64 waiting = m_uploads.pendingUploads() - rejected;
    if (waiting == 1) {
        losses.append(QStringLiteral("1 cambio que no llegó al servidor"));
    } else if (waiting > 1) {
        losses.append(QStringLiteral("%1 cambios que no llegaron al servidor").arg(waiting));
    }
    return losses;
}

bool LinkedUnlinking::hasBackendSession() const {
    // Without a callback the device counts as having a session.
    return !m_hasSession || m_hasSession();
}

QCoro::Task<> LinkedUnlinking::unlinkOnServer(QString workerId) {
    const std::shared_ptr<DeviceUnlinker> unlinker = m_unlinker;
    try {
        auto unlink = unlinker->unlink(workerId);
        co_await std::move(unlink);
    } catch (const DeviceLinkException& error) {
        // The link error's own message is kept but rethrown as the exception type for actions;
        // other exceptions pass through unchanged.
        throw PosActionException(error.message());
    }
}

QCoro::Task<bool> LinkedUnlinking::unlinkedOnServer() {
    // Without a session the unlinker cannot ask, and a device that only lost it is still listed.
    if (!hasBackendSession()) {
        // False here means that unlinking is not confirmed, not that the server was asked.
        co_return false;
    }
    const std::shared_ptr<DeviceUnlinker> unlinker = m_unlinker;
    auto asked = unlinker->isUnlinked(m_context.identity.deviceId());
    co_return co_await std::move(asked);
}

} // namespace tepali
