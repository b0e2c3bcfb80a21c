#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include "tepali_core/base/json.h"

namespace tepali::test {

class FakeBackend;

/// One operation as the test backend stored it, numbered in the order it arrived.
struct LoggedOperation {
    qint64 seq = 0;
    QString id;
    QString businessId;
    QString deviceId;
    QString entity;
    Json row;
};

/// The operations functions of the test backend: "sync_push" stores operations in a server-side
/// log per business and device, "sync_pull_ops" pages through every operation of the business in
/// sequence order, the caller's own included, so that a device whose newer row the backend took
/// after another device's older one gets it back. The caller is the device whose "devices" row holds
/// the session's user.
///
/// Pushing is idempotent by operation id: an operation sent again is accepted again and stored once.
/// A pull's watermark is the business's newest sequence when the page was asked for, as text.
class FakeSyncServer {
public:
    /// Gives a refusal message for an operation of "sync_push" (its JSON as sent), or no value.
    using RefusalRule = std::function<std::optional<QString>(const Json& op)>;

    /// Installs both functions on `backend`, replacing earlier ones.
    explicit FakeSyncServer(FakeBackend& backend);

    /// Adds an active device of `businessId` used by `userId`.
    void addDevice(const QString& deviceId, const QString& businessId, const QString& userId);
    void setRefusal(RefusalRule rule);
    /// Gives, for an operation, the message with which the whole call holding it is refused with
    /// status 400, as a database function that raises on one bad row does; no value lets it pass.
    void setPoison(RefusalRule rule);
    /// The server's own page size: pages hold at most this many rows, whatever the caller's limit.
    void setPageSize(int rows);
    /// The "config" object every pull page carries; null leaves the key out.
    void setConfig(Json config);
    /// Stores an operation as if a device had pushed it; answers its sequence.
    qint64 append(const QString& businessId, const QString& deviceId, const QString& entity, Json row);

    const QList<LoggedOperation>& log() const;
    QList<LoggedOperation> operationsOf(const QString& businessId, const QString& deviceId) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace tepali::test
