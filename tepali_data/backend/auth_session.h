#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include "tepali_core/base/json.h"

namespace tepali {

/// A sign-in session of the auth service. Holds secrets: never print, log or show it.
class AuthSession {
public:
    /// Reads a session as the auth service answers it. Needs "access_token", "refresh_token" and the
    /// user's "id"; the token ends "expires_in" seconds (one hour when absent) after `receivedAt`, on
    /// this device's clock: the service's own "expires_at" is ignored, since the two clocks may
    /// disagree by hours. No value when something is missing.
    static std::optional<AuthSession> fromAnswer(const Json& json, const QDateTime& receivedAt);

    /// Reads a session as `toJson` wrote it; without "expires_at" its token counts as ended, so that it
    /// is refreshed before its first use.
    static std::optional<AuthSession> fromStored(const Json& json);

    const QString& accessToken() const { return m_accessToken; }
    const QString& refreshToken() const { return m_refreshToken; }
    const QString& userId() const { return m_userId; }
    const QDateTime& expiresAt() const { return m_expiresAt; }
    /// The session as stored: the service's JSON with "expires_at" set to the end on this device's clock.
    const Json& toJson() const { return m_json; }

    /// Whether the access token ends within `marginSeconds` of `now`.
    bool expiresSoon(const QDateTime& now, qint64 marginSeconds) const;

private:
    AuthSession(Json json, QString accessToken, QString refreshToken, QString userId, QDateTime expiresAt);

    static std::optional<AuthSession> read(Json json, qint64 expiresAt);

    Json m_json;
    QString m_accessToken;
    QString m_refreshToken;
    QString m_userId;
    QDateTime m_expiresAt;
};

} // namespace tepali
