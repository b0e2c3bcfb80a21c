#pragma once

#include <chrono>
#include <memory>

#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/clock.h"
#include "tepali_data/backend/backend_client.h"
#include "tepali_data/services/pos_inbox.h"

namespace tepali {

/// Both order inboxes in one call.
class PosInboxService {
public:
    virtual ~PosInboxService() = default;
    /// The kinds asked for. Raises an `UnsupportedError` with the message "pos_inbox" when the
    /// backend does not offer the combined call: the caller then polls the two inboxes separately.
    virtual QCoro::Task<PosInbox> fetch(bool qr, bool delivery) = 0;
};

/// The combined inbox over the backend's function "pos_inbox".
class SupabasePosInboxService : public PosInboxService {
public:
    static const QString offlineMessage;

    explicit SupabasePosInboxService(std::shared_ptr<BackendClient> client,
                                     std::chrono::milliseconds timeout = std::chrono::seconds(15),
                                     std::shared_ptr<const Clock> clock = Clock::system());

    QCoro::Task<PosInbox> fetch(bool qr, bool delivery) override;

private:
    std::shared_ptr<BackendClient> m_client;
    std::chrono::milliseconds m_timeout;
    std::shared_ptr<const Clock> m_clock;
};

} // namespace tepali
