#pragma once

#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include "tepali_core/base/clock.h"
#include "tepali_core/base/json.h"

namespace tepali::test {

/// The sign-in service of the test backend: users with passwords, anonymous users, sessions with
/// rotating refresh tokens, password recovery by an e-mailed code (with its PKCE flow) and password
/// change, answering and refusing as the real service does.
class FakeAuth {
public:
    explicit FakeAuth(const Clock& clock);

    /// Adds an account; answers its user id.
    QString addUser(const QString& email, const QString& password, bool confirmed = true);
    void setAnonymousSignInsEnabled(bool enabled) { m_anonymousEnabled = enabled; }

    /// The user of a valid access token: one hour after it was handed out on the server's clock, it
    /// stops being valid.
    std::optional<QString> userOfAccessToken(const QString& token) const;
    /// Every access token handed out so far stops working at once; refresh tokens still work.
    void expireAccessTokens();
    /// How many sessions are open, and how many of them belong to `userId`.
    int sessionCount() const { return int(m_sessions.size()); }
    int sessionCountOf(const QString& userId) const;
    bool isAnonymous(const QString& userId) const;
    bool passwordIs(const QString& email, const QString& password) const;
    /// Every access and refresh token handed out so far, for tests that look for leaks.
    const QStringList& issuedTokens() const { return m_issuedTokens; }

    /// The one-time code of the last recovery e-mail sent to `email`, and the PKCE authorisation
    /// code of its link.
    QString lastRecoveryCode(const QString& email) const { return m_recoveryCodes.value(email.toLower()); }
    QString lastPkceAuthCode(const QString& email) const;

    struct Reply {
        int status = 200;
        Json body;
    };
    /// Answers a request to "/auth/v1/<route>".
    Reply handle(const QByteArray& method, const QString& route, const QUrlQuery& query, const Json& body,
                 const QString& bearer);

private:
    struct User {
        QString id;
        QString email;
        QString password;
        bool confirmed = true;
        bool anonymous = false;
    };
    struct Session {
        QString accessToken;
        QString refreshToken;
        QString userId;
        QDateTime expiresAt;
    };
    struct PkceFlow {
        QString authCode;
        QString challenge;
        QString userId;
    };

    Reply openSession(const QString& userId);
    Reply token(const QUrlQuery& query, const Json& body);
    Reply signUp(const Json& body);
    Reply logout(const QString& bearer);
    Reply recover(const Json& body);
    Reply verify(const Json& body);
    Reply updateUser(const QString& bearer, const Json& body);
    Json userJson(const User& user) const;
    User* userByEmail(const QString& email);

    const Clock& m_clock;
    bool m_anonymousEnabled = true;
    QHash<QString, User> m_users;
    QList<Session> m_sessions;
    QList<QString> m_expiredTokens;
    QHash<QString, QString> m_recoveryCodes;
    QList<PkceFlow> m_pkceFlows;
    QStringList m_issuedTokens;
};

} // namespace tepali::test
