/*
 * Decides whether this device may be unlinked and carries the unlink out. Local state (the ticket
 * under edit and the kitchen link) is checked before the server is involved, then again after
 * pending work had its chance to go out, because both can change during that wait. The blockers
 * give one reason to refuse, while unlinkLosses lists everything that would be left behind. After
 * a wait the model may be gone, so its life is checked before members are used again.
 */
#include "apps/tepali_pos/data/device/device_unlinking.h"

#include <memory>

#include "apps/tepali_pos/data/context/model_gone.h"
#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/context/model_context.h"
#include "apps/tepali_pos/data/context/pos_refusals.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "tepali_core/base/errors.h"
#include "apps/tepali_pos/data/device/device_unlinking_backend.h"

namespace tepali {

namespace {

/// A ticket under edit whose lines would be lost: saved with a line not yet sent, or never saved.
bool halfBuilt(const PosTickets& tickets, const Ticket& ticket) {
    if (tickets.isSavedTicket(ticket.id())) {
        return ticket.hasPendingItems();
    }
    // A ticket never saved counts as soon as it has one line; an empty one loses nothing.
    return !ticket.isEmpty();
}

} // namespace

DeviceUnlinking::DeviceUnlinking(ModelContext& context, BusinessBackend& business,
                                 DeviceUnlinkingBackend& backend, PosKitchen& kitchen, PosPrinters& printers,
                                 PosTickets& tickets)
    : m_context(context)
    , m_business(business)
    , m_kitchen(kitchen)
    , m_printers(printers)
    , m_tickets(tickets)
    , m_backend(backend) {}

// `authoriser` is taken by value so that it lives in the coroutine and its id can still be read
// after the waits.
QCoro::Task<> DeviceUnlinking::unlinkDevice(PosWorker authoriser) {
    ModelContext::_require(authoriser, Permission::workersManage,
                           refusals::unlinkNotAllowed(authoriser.name()));
    if (m_business.isDemo()) {
        throw PosActionException(QStringLiteral("La demostración no se desvincula"));
    }
    // Refuses before prepareUnlink is called, so a half-built ticket sets no work in motion.
    if (const std::optional<QString> local = unlinkLocalBlocker()) {
        throw PosActionException(*local);
    }
    // Without a session nothing of this device reaches the server again: the confirmation listed
    // what stays behind, so only what is lost here and now still refuses. A session lost during the
    // call was not confirmed that way.
    const bool hadSession = m_backend.hasBackendSession();
    // Holding a share of the life keeps its `gone` flag readable after a wait, even when the model
    // and this object no longer exist.
    const std::shared_ptr<const ModelLife> life = m_context.life();
    auto prepared = m_backend.prepareUnlink();
    co_await std::move(prepared);
    // Answering at all would tell the caller the device is unlinked, and it would wipe the file.
    if (life->gone) {
        throw modelGone();
    }
    // Evaluated anew, since a ticket may have been started during the wait. With no session at the
    // start, missing uploads do not refuse.
    const std::optional<QString> blocker = hadSession ? unlinkBlocker() : unlinkLocalBlocker();
    if (blocker) {
        // A blocker gives way if the server already has the device as unlinked, and this includes
        // a local one that appeared during the wait.
        auto asked = m_backend.unlinkedOnServer();
        const bool unlinked = co_await std::move(asked);
        // The question above was another wait, so the earlier check no longer counts.
        if (life->gone) {
            throw modelGone();
        }
        if (!unlinked) {
            throw PosActionException(*blocker);
        }
    }
    // Last step: no member is used after this wait, so no further life check is needed.
    auto unlinking = m_backend.unlinkOnServer(authoriser.id());
    co_await std::move(unlinking);
}

std::optional<QString> DeviceUnlinking::unlinkBlocker() const {
    if (std::optional<QString> local = unlinkLocalBlocker()) {
        return local;
    }
    return m_backend.unlinkUploadBlocker();
}

std::optional<QString> DeviceUnlinking::unlinkLocalBlocker() const {
    const std::optional<Ticket>& current = m_tickets.editor().ticket();
    if (current && halfBuilt(m_tickets, *current)) {
        return QStringLiteral("Hay una cuenta a medio armar en Ventas: guárdala, cóbrala o vacíala antes de "
                              "desvincular");
    }
    const KitchenConnection kitchen = m_kitchen.kitchenConnection();
    // Orders count as on their way only while the link is connected or searching. With 3 waiting
    // and any other status, this does not refuse, and unlinkLosses names the 3 as lost.
    const bool linked =
        kitchen.status == KitchenLinkStatus::connected || kitchen.status == KitchenLinkStatus::searching;
    if (!linked || kitchen.waiting <= 0) {
        return std::nullopt;
    }
    if (kitchen.waiting == 1) {
        return QStringLiteral("Hay 1 comanda esperando a Velkora: espera a que llegue antes de desvincular");
    }
    return QStringLiteral("Hay %1 comandas esperando a Velkora: espera a que lleguen antes de desvincular")
        .arg(kitchen.waiting);
}

// Counts waiting orders whatever the link's status, unlike unlinkLocalBlocker. Counts of zero add
// no line, so an empty list means nothing to lose.
QStringList DeviceUnlinking::unlinkLosses() const {
    QStringList losses;
    const int waiting = m_kitchen.kitchenConnection().waiting;
    if (waiting == 1) {
        losses.append(QStringLiteral("1 comanda que no llegó a Velkora"));
    } else if (waiting > 1) {
        losses.append(QStringLiteral("%1 comandas que no llegaron a Velkora").arg(waiting));
    }
    const PosPrinters& printers = m_printers;
    // Papers still queued and papers that failed are one loss to the user: 2 pending and 1 failed
    // read as 3.
    const int unprinted = printers.pendingPrints() + printers.failedPrints();
    if (unprinted == 1) {
        losses.append(QStringLiteral("1 papel sin imprimir"));
    } else if (unprinted > 1) {
        losses.append(QStringLiteral("%1 papeles sin imprimir").arg(unprinted));
    }
    losses.append(m_backend.uploadLosses());
    return losses;
}

} // namespace tepali
