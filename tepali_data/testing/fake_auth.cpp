/*
 * Plays a sign-in service in memory: requests are dispatched by method and route, checked against
 * stored users, and answered with a status and a JSON body. Each successful sign-in, refresh, code
 * exchange or recovery ends in one shared step that creates a session with new tokens. Access
 * tokens are judged against the injected clock and a list of expired tokens, so a test can end
 * their validity by either way. Recovery leaves a code, and optionally a PKCE flow, which a later
 * request consumes.
 */
#include "tepali_data/testing/fake_auth.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUuid>

namespace tepali::test {

namespace {

constexpr qint64 kTokenLifetimeSeconds = 3600;

FakeAuth::Reply fakeRefusal(int status, const char* code, const char* message) {
    return {status, Json{{"code", status}, {"error_code", code}, {"msg", message}}};
}

QString randomToken() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces) + QUuid::createUuid().toString(QUuid::Id128);
}

// Yields an empty string for a missing key, a non-string value or a body that is no object, so
// callers treat these cases like an empty field.
QString text(const Json& body, const char* key) {
    return body.is_object() && body.contains(key) && body[key].is_string()
               ? QString::fromStdString(body[key].get<std::string>())
               : QString();
}

} // namespace

FakeAuth::FakeAuth(const Clock& clock)
    : m_clock(clock) {}

QString FakeAuth::addUser(const QString& email, const QString& password, bool confirmed) {
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The address is stored in lower case because the lookups lower-case only their argument and
    // then compare exactly.
    m_users.insert(id, User{id, email.toLower(), password, confirmed, false});
    return id;
}

// A token counts only while its session is still in the list, so logout and refresh end it too.
// The expiry bound is exclusive: a token issued at 10:00:00 is refused from 11:00:00 on.
std::optional<QString> FakeAuth::userOfAccessToken(const QString& token) const {
    for (const Session& session : m_sessions) {
        if (session.accessToken == token && !m_expiredTokens.contains(token) &&
            m_clock.now() < session.expiresAt) {
            return session.userId;
        }
    }
    return std::nullopt;
}

// Sessions stay in the list, which is why their refresh tokens keep working. Tokens issued after
// this call are not in the expired list and are valid.
void FakeAuth::expireAccessTokens() {
    for (const Session& session : m_sessions) {
        m_expiredTokens << session.accessToken;
    }
}

int FakeAuth::sessionCountOf(const QString& userId) const {
    return int(std::count_if(m_sessions.begin(), m_sessions.end(),
                             [&](const Session& session) { return session.userId == userId; }));
}

bool FakeAuth::isAnonymous(const QString& userId) const {
    // An unknown id yields a default User, so the answer is false.
    return m_users.value(userId).anonymous;
}

bool FakeAuth::passwordIs(const QString& email, const QString& password) const {
    for (const User& user : m_users) {
        if (user.email == email.toLower()) {
            return user.password == password;
        }
    }
    return false;
}

QString FakeAuth::lastPkceAuthCode(const QString& email) const {
    // Flows are appended, so walking backwards finds the newest one. A flow already exchanged for
    // a session has been removed and is not found.
    for (auto it = m_pkceFlows.crbegin(); it != m_pkceFlows.crend(); ++it) {
        if (m_users.value(it->userId).email == email.toLower()) {
            return it->authCode;
        }
    }
    return {};
}

FakeAuth::Reply FakeAuth::handle(const QByteArray& method, const QString& route, const QUrlQuery& query,
                                 const Json& body, const QString& bearer) {
    if (method == "POST" && route == QLatin1String("token")) {
        return token(query, body);
    }
    if (method == "POST" && route == QLatin1String("signup")) {
        return signUp(body);
    }
    if (method == "POST" && route == QLatin1String("logout")) {
        return logout(bearer);
    }
    if (method == "POST" && route == QLatin1String("recover")) {
        return recover(body);
    }
    if (method == "POST" && route == QLatin1String("verify")) {
        return verify(body);
    }
    if (method == "PUT" && route == QLatin1String("user")) {
        return updateUser(bearer, body);
    }
    return fakeRefusal(404, "not_found", "Not Found");
}

// Makes no checks of its own; callers must have established who the user is. It appends a session,
// so a user may hold several at once.
FakeAuth::Reply FakeAuth::openSession(const QString& userId) {
    const QDateTime now = m_clock.now();
    const Session session{randomToken(), randomToken(), userId, now.addSecs(kTokenLifetimeSeconds)};
    m_sessions << session;
    // Kept apart from the sessions, so tokens remain listed after their session has been refreshed
    // or logged out.
    m_issuedTokens << session.accessToken << session.refreshToken;
    return {200, Json{
                     {"access_token", session.accessToken},
                     {"token_type", "bearer"},
                     {"expires_in", kTokenLifetimeSeconds},
                     {"expires_at", session.expiresAt.toSecsSinceEpoch()},
                     {"refresh_token", session.refreshToken},
                     {"user", userJson(m_users.value(userId))},
                 }};
}

FakeAuth::Reply FakeAuth::token(const QUrlQuery& query, const Json& body) {
    const QString grant = query.queryItemValue(QStringLiteral("grant_type"));
    if (grant == QLatin1String("password")) {
        User* user = userByEmail(text(body, "email"));
        if (!user || user->password != text(body, "password")) {
            return fakeRefusal(400, "invalid_credentials", "Invalid login credentials");
        }
        // Checked after the password, so only a caller with the right password learns that the
        // address is unconfirmed.
        if (!user->confirmed) {
            return fakeRefusal(400, "email_not_confirmed", "Email not confirmed");
        }
        return openSession(user->id);
    }
    if (grant == QLatin1String("refresh_token")) {
        const QString refreshToken = text(body, "refresh_token");
        for (qsizetype i = 0; i < m_sessions.size(); ++i) {
            if (m_sessions[i].refreshToken == refreshToken) {
                // Copied before removeAt() destroys the session that holds it. Removing the
                // session makes the refresh token single-use and also ends the access token paired
                // with it; the replacement keeps the session count unchanged.
                const QString userId = m_sessions[i].userId;
                m_sessions.removeAt(i);
                return openSession(userId);
            }
        }
        return fakeRefusal(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
    }
    if (grant == QLatin1String("pkce")) {
        const QString authCode = text(body, "auth_code");
        const QString verifier = text(body, "code_verifier");
        for (qsizetype i = 0; i < m_pkceFlows.size(); ++i) {
            // A copy, because the flow is removed from the list before its userId is used.
            const PkceFlow flow = m_pkceFlows[i];
            if (flow.authCode != authCode) {
                continue;
            }
            // The S256 method of PKCE: the verifier's 32-byte SHA-256 digest in base64url without
            // padding, which makes 43 characters. The client must have sent its challenge in this
            // same form.
            const QString challenge = QString::fromLatin1(
                QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                    .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
            // A mismatch leaves the flow in place, so a further attempt with the right verifier
            // can still succeed.
            if (challenge != flow.challenge) {
                return fakeRefusal(403, "bad_code_verifier",
                                   "code challenge does not match previously saved code verifier");
            }
            m_pkceFlows.removeAt(i);
            return openSession(flow.userId);
        }
        return fakeRefusal(404, "flow_state_not_found", "invalid flow state, no valid flow state found");
    }
    return fakeRefusal(400, "validation_failed", "unsupported_grant_type");
}

FakeAuth::Reply FakeAuth::signUp(const Json& body) {
    // Only a request without an e-mail address gets through, and it means an anonymous sign-in.
    if (!text(body, "email").isEmpty()) {
        return fakeRefusal(422, "signup_disabled", "Signups not allowed for this instance");
    }
    if (!m_anonymousEnabled) {
        return fakeRefusal(422, "anonymous_provider_disabled", "Anonymous sign-ins are disabled");
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Anonymous users have an empty address and password and count as confirmed.
    m_users.insert(id, User{id, QString(), QString(), true, true});
    return openSession(id);
}

FakeAuth::Reply FakeAuth::logout(const QString& bearer) {
    for (qsizetype i = 0; i < m_sessions.size(); ++i) {
        // The token must still be live, not just belong to a session. Removing the session takes
        // its refresh token with it.
        if (m_sessions[i].accessToken == bearer && userOfAccessToken(bearer)) {
            m_sessions.removeAt(i);
            return {204, Json()};
        }
    }
    return fakeRefusal(401, "bad_jwt", "invalid JWT: unable to parse or verify signature, token is expired");
}

FakeAuth::Reply FakeAuth::recover(const Json& body) {
    // An unknown address gets the same 200 and empty object as a known one; only the stored state
    // differs.
    if (User* user = userByEmail(text(body, "email"))) {
        // Replaces an earlier code for this address, so just the latest works. The upper bound is
        // exclusive, giving six digits from 100000 to 999998.
        m_recoveryCodes.insert(user->email,
                               QString::number(QRandomGenerator::global()->bounded(100000, 999999)));
        const QString challenge = text(body, "code_challenge");
        if (!challenge.isEmpty()) {
            m_pkceFlows << PkceFlow{randomToken(), challenge, user->id};
        }
    }
    return {200, Json::object()};
}

FakeAuth::Reply FakeAuth::verify(const Json& body) {
    User* user = userByEmail(text(body, "email"));
    // The order matters: `user` is tested before it is dereferenced, and an empty token is refused
    // before the comparison, because value() returns an empty string when no code is pending and
    // would match it.
    if (text(body, "type") != QLatin1String("recovery") || !user || text(body, "token").isEmpty() ||
        m_recoveryCodes.value(user->email) != text(body, "token")) {
        return fakeRefusal(403, "otp_expired", "Token has expired or is invalid");
    }
    // Each code works once; a second attempt with it is refused above.
    m_recoveryCodes.remove(user->email);
    return openSession(user->id);
}

FakeAuth::Reply FakeAuth::updateUser(const QString& bearer, const Json& body) {
    const auto userId = userOfAccessToken(bearer);
    if (!userId) {
        return fakeRefusal(401, "bad_jwt",
                           "invalid JWT: unable to parse or verify signature, token is expired");
    }
    // A reference, so that the new password lands in the stored account.
    User& user = m_users[*userId];
    const QString password = text(body, "password");
    // Comes before the length check, so resending a current password of five characters reports
    // "same_password", not "weak_password".
    if (password == user.password) {
        return fakeRefusal(422, "same_password", "New password should be different from the old password.");
    }
    if (password.size() < 6) {
        return fakeRefusal(422, "weak_password", "Password should be at least 6 characters.");
    }
    // Open sessions are left alone, so existing tokens outlive a password change.
    user.password = password;
    return {200, userJson(user)};
}

Json FakeAuth::userJson(const User& user) const {
    return Json{
        {"id", user.id},
        {"aud", "authenticated"},
        {"email", user.anonymous ? Json() : Json(user.email)},
        {"is_anonymous", user.anonymous},
    };
}

// Skips anonymous users, whose empty address would otherwise match a request without an e-mail.
// The pointer leads into m_users and must not be kept across changes to that hash.
FakeAuth::User* FakeAuth::userByEmail(const QString& email) {
    for (User& user : m_users) {
        if (!user.anonymous && user.email == email.toLower()) {
            return &user;
        }
    }
    return nullptr;
}

} // namespace tepali::test
