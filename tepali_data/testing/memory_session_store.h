#pragma once

#include <optional>

#include <QString>

#include "tepali_data/backend/session_store.h"

namespace tepali::test {

/// A session store that keeps the session in memory, for tests of the backend client.
class MemorySessionStore : public SessionStore {
public:
    QCoro::Task<> initialize() override { co_return; }
    QCoro::Task<bool> hasSession() override { co_return m_session.has_value(); }
    QCoro::Task<std::optional<QString>> readSession() override {
        // A copy: QCoro moves from a non-const lvalue handed to co_return.
        const std::optional<QString> copy = m_session;
        co_return copy;
    }
    QCoro::Task<> storeSession(QString session) override {
        m_session = std::move(session);
        co_return;
    }
    QCoro::Task<> removeSession() override {
        m_session.reset();
        co_return;
    }

    const std::optional<QString>& session() const { return m_session; }
    void set(std::optional<QString> session) { m_session = std::move(session); }

private:
    std::optional<QString> m_session;
};

} // namespace tepali::test
