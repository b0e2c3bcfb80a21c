#pragma once

#include <optional>

#include <QString>

#include <qcoro/qcorotask.h>

namespace tepali {

/// Where the backend client keeps its sign-in session between runs. The session is an opaque text
/// that only the client reads; a store keeps it unchanged. The client calls `initialize` once before
/// it first reads the session.
class SessionStore {
public:
    virtual ~SessionStore() = default;

    /// One-time preparation before first use; never fails.
    virtual QCoro::Task<> initialize() = 0;

    /// Whether a session is stored; false when the storage cannot be read.
    virtual QCoro::Task<bool> hasSession() = 0;

    /// The stored session, or no value when there is none or the storage cannot be read.
    virtual QCoro::Task<std::optional<QString>> readSession() = 0;

    /// Keeps `session`, replacing the one stored before; storage failures reach the caller.
    virtual QCoro::Task<> storeSession(QString session) = 0;

    /// Forgets the stored session; storage failures reach the caller.
    virtual QCoro::Task<> removeSession() = 0;
};

} // namespace tepali
