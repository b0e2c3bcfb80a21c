#pragma once

#include <functional>

#include "apps/tepali_pos/data/signin/pos_worker.h"

class QWidget;

namespace tepali {

class DeviceUnlinking;
class PinSignIn;
class PosBusiness;
class PosTickets;

/// The body of the device section: who this device is in the business, its receipt series and order
/// letter, the app's version and, on a linked device given `onUnlinked`, the unlink card, which
/// unlinks through `unlinking` once a supervisor's PIN is checked in `signIn`'s lockout.
QWidget* deviceSection(PosBusiness& business, const PosTickets& tickets, DeviceUnlinking& unlinking,
                       PinSignIn& signIn, const PosWorker& worker, const std::function<void()>& onUnlinked);

} // namespace tepali
