#pragma once

#include <chrono>

namespace tepali {

/// The periods and waits of the order inboxes; tests shorten them.
struct InboxTimings {
    /// The inbox tick; with the cash closed the inboxes are polled every fourth tick.
    std::chrono::milliseconds tick = std::chrono::seconds(8);
    /// How long accepting a QR order waits for a configuration pull that should bring its table or
    /// products.
    std::chrono::milliseconds configWait = std::chrono::seconds(10);
    /// How long accepting a QR order waits for the other devices' operations.
    std::chrono::milliseconds syncWait = std::chrono::seconds(8);
    /// How long the registrations of charged link orders are awaited before unlinking.
    std::chrono::milliseconds registerWait = std::chrono::seconds(40);
};

} // namespace tepali
