#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include "tepali_core/base/json.h"

namespace tepali {

/// A sign-in session of the auth service. Holds secrets: never print, log or show it.
class AuthSession {
public:
    /// Reads a session as the auth service answers it (or as it was stored). Needs "access_token",
    /// "refresh_token" and the user's "id"; the expiry comes from "expires_at" (Unix seconds) or,
    /// when absent, from "expires_in" counted from `receivedAt`. No value when something is missing.
    static std::optional<AuthSession> fromJson(const Json& json, const QDateTime& receivedAt);

    const QString& accessToken() const { return m_accessToken; }
    const QString& refreshToken() const { return m_refreshToken; }
    const QString& userId() const { return m_userId; }
    const QDateTime& expiresAt() const { return m_expiresAt; }
    /// The session as stored: the service's JSON with "expires_at" filled in.
    const Json& toJson() const { return m_json; }

    /// Whether the access token ends within `marginSeconds` of `now`.
    bool expiresSoon(const QDateTime& now, qint64 marginSeconds) const;

private:
    AuthSession(Json json, QString accessToken, QString refreshToken, QString userId, QDateTime expiresAt);

    Json m_json;
    QString m_accessToken;
    QString m_refreshToken;
    QString m_userId;
    QDateTime m_expiresAt;
};

} // namespace tepali
