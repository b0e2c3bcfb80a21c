/*
 * Reads a session from the service's JSON or from the stored copy, both through `read`, which
 * checks the needed fields and fixes the time the token ends. The two entry points differ only in
 * how they find that time.
 */
#include "tepali_data/backend/auth_session.h"

#include <utility>

#include "tepali_core/base/json_fields.h"

namespace tepali {

namespace {

constexpr qint64 kDefaultLifetimeSeconds = 3600;

} // namespace

std::optional<AuthSession> AuthSession::fromAnswer(const Json& json, const QDateTime& receivedAt) {
    // Held to an int's range so that adding it to the time of receipt cannot overflow.
    const qint64 lifetime = lenientWhole(json, "expires_in", kIntRange).value_or(kDefaultLifetimeSeconds);
    // An answer received at second 1000 with "expires_in" 3600 ends at second 4600.
    return read(json, receivedAt.toSecsSinceEpoch() + lifetime);
}

std::optional<AuthSession> AuthSession::fromStored(const Json& json) {
    // 0 is the start of 1970, long past, so `expiresSoon` holds at once.
    return read(json, lenientWhole(json, "expires_at").value_or(0));
}

std::optional<AuthSession> AuthSession::read(Json json, qint64 expiresAt) {
    const auto accessToken = optionalText(json, "access_token");
    const auto refreshToken = optionalText(json, "refresh_token");
    const auto userId =
        json.is_object() && json.contains("user") ? optionalText(json["user"], "id") : std::nullopt;
    if (!accessToken || !refreshToken || !userId) {
        return std::nullopt;
    }
    // Overwrites any value the service sent, so that `fromStored` later reads back this device's
    // own reckoning. `json` is known to be an object here, as `userId` is found in nothing else.
    json["expires_at"] = expiresAt;
    return AuthSession(std::move(json), *accessToken, *refreshToken, *userId,
                       QDateTime::fromSecsSinceEpoch(expiresAt, Qt::UTC));
}

// The limit itself counts: with a margin of 60, 60 seconds left is soon and 61 is not. A token
// already past its end gives a negative number and is soon as well.
bool AuthSession::expiresSoon(const QDateTime& now, qint64 marginSeconds) const {
    return now.secsTo(m_expiresAt) <= marginSeconds;
}

AuthSession::AuthSession(Json json, QString accessToken, QString refreshToken, QString userId,
                         QDateTime expiresAt)
    : m_json(std::move(json))
    , m_accessToken(std::move(accessToken))
    , m_refreshToken(std::move(refreshToken))
    , m_userId(std::move(userId))
    , m_expiresAt(std::move(expiresAt)) {}

} // namespace tepali
