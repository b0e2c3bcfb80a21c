/*
 * Answers the ticket, lock and unlinking calls with constants. Nothing is remembered between
 * calls, so their order does not matter.
 */
#include "apps/tepali_pos/data/demo/demo_device.h"

namespace tepali {

QString DemoDevice::orderLetter() const {
    return QStringLiteral("A");
}

// The counter is dropped, in keeping with storedOrderCounter(), which has none to give back.
void DemoDevice::saveOrderCounter(const OrderNumberCounter& /*counter*/) {}

QCoro::Task<LockAnswer> DemoDevice::lockOnServer(QString /*ticketId*/, QString /*workerId*/) {
    co_return LockAnswer{.state = LockState::granted};
}

QCoro::Task<> DemoDevice::unlockOnServer(QString /*ticketId*/) {
    co_return;
}

bool DemoDevice::hasBackendSession() const {
    return true;
}

// Finishes at once, since unlinkUploadBlocker() and uploadLosses() report nothing pending either.
QCoro::Task<> DemoDevice::prepareUnlink() {
    co_return;
}

std::optional<QString> DemoDevice::unlinkUploadBlocker() const {
    return std::nullopt;
}

QStringList DemoDevice::uploadLosses() const {
    return {};
}

QCoro::Task<> DemoDevice::unlinkOnServer(QString /*workerId*/) {
    co_return;
}

QCoro::Task<bool> DemoDevice::unlinkedOnServer() {
    co_return false;
}

} // namespace tepali
