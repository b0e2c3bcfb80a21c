#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"

namespace tepali {

class DeviceUnlinkingBackend;
class BusinessBackend;
class ModelContext;
class PosKitchen;
class PosPrinters;
class PosTickets;

/// Taking this device out of the business: what forbids it now, what it would lose, and the unlink
/// itself. It reads the ticket under edit, the kitchen link and the papers of its model, keeps no
/// state and tells nobody of changes, so it is a plain part.
class DeviceUnlinking {
public:
    /// The unlinking of this device in `context`, asking `backend`; all of them outlive it.
    DeviceUnlinking(ModelContext& context, BusinessBackend& business, DeviceUnlinkingBackend& backend,
                    PosKitchen& kitchen, PosPrinters& printers, PosTickets& tickets);

    /// Takes this device out of the business on the authority of `authoriser`, once nothing would be
    /// lost: the local blocker refuses at once; the upload blocker is taken after pending work was
    /// given its chance to reach the server, and holds unless the server already unlinked the device.
    QCoro::Task<> unlinkDevice(PosWorker authoriser);
    /// `unlinkLocalBlocker`, else the upload blocker.
    std::optional<QString> unlinkBlocker() const;
    /// What on this device forbids unlinking now: a half-built ticket, or kitchen orders on their way to
    /// the display.
    std::optional<QString> unlinkLocalBlocker() const;
    /// What unlinking now would lose, in the order the settings list it.
    QStringList unlinkLosses() const;

private:
    ModelContext& m_context;
    BusinessBackend& m_business;
    PosKitchen& m_kitchen;
    PosPrinters& m_printers;
    PosTickets& m_tickets;
    DeviceUnlinkingBackend& m_backend;
};

} // namespace tepali
