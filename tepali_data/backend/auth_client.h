#pragma once

#include <memory>
#include <optional>

#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/clock.h"
#include "tepali_data/backend/auth_session.h"
#include "tepali_data/backend/backend_errors.h"
#include "tepali_data/backend/backend_http.h"
#include "tepali_data/backend/session_store.h"
#include "tepali_data/async/task_outcome.h"

namespace tepali {

/// The sign-in service ("/auth/v1"): password and anonymous sign-in, sign-out, password recovery by
/// an e-mailed code, password change, token refresh and the PKCE code exchange. Keeps the current
/// session and hands every change of it to the session store. Refusals raise `AuthError` with the
/// service's message and code.
class AuthClient {
public:
    AuthClient(const BackendHttp& http, std::shared_ptr<SessionStore> store,
               std::shared_ptr<const Clock> clock);

    /// Prepares the store and takes up the session it kept; a stored text that is not a session is
    /// removed. Call once before anything else.
    QCoro::Task<> initialize();

    /// The current session, also when its access token has expired (it is refreshed on next use).
    const std::optional<AuthSession>& currentSession() const { return m_session; }
    bool hasSession() const { return m_session.has_value(); }

    /// Signs in with e-mail and password; no value when the answer carries no session.
    QCoro::Task<std::optional<AuthSession>> signInWithPassword(QString email, QString password);

    /// Opens a new anonymous session.
    QCoro::Task<AuthSession> signInAnonymously();

    /// Forgets the session here first, then ends it on the service. A session the service no longer
    /// knows (401, 403, 404) is not an error.
    QCoro::Task<> signOut();

    /// Asks the service to e-mail a password-reset code, with a PKCE challenge.
    QCoro::Task<> resetPasswordForEmail(QString email);

    /// Verifies an e-mailed one-time code of the recovery kind; the answer's session becomes current.
    QCoro::Task<AuthSession> verifyRecoveryCode(QString email, QString code);

    /// Sets the signed-in user's password.
    QCoro::Task<> updatePassword(QString password);

    /// Trades the refresh token for a new session. Callers at the same time share one request. Only a
    /// refusal of the refresh token (400, 401 or 403) ends the session; a server error, a rate limit,
    /// a time-out or a lost connection keep it, and the next call tries again.
    QCoro::Task<AuthSession> refreshSession();

    /// Trades an authorisation code of the PKCE flow, with the verifier kept from the request that
    /// started it, for a session.
    QCoro::Task<AuthSession> exchangeCodeForSession(QString authCode);

    /// The token for a data request: the session's access token, refreshed first when it ends
    /// within a minute; the publishable key when there is no session.
    QCoro::Task<QString> bearerToken();

    /// The token to send once more after a data request carrying `refused` was answered 401: a
    /// refreshed one when `refused` is the session's current access token, the current one when the
    /// session moved on meanwhile. No value when `refused` was no session's token.
    QCoro::Task<std::optional<QString>> tokenAfterRefusal(QString refused);

private:
    HttpCall post(const QString& path, const QList<QueryParameter>& query, const Json& body,
                  const QString& bearer) const;
    QCoro::Task<AuthSession> adopt(const HttpAnswer& answer);
    QCoro::Task<> forget();
    QCoro::Task<> refreshOnce();

    const BackendHttp& m_http;
    std::shared_ptr<SessionStore> m_store;
    std::shared_ptr<const Clock> m_clock;
    std::optional<AuthSession> m_session;
    std::optional<QString> m_codeVerifier;
    std::shared_ptr<TaskOutcome<void>> m_refreshing;
};

/// The auth service's refusal in `answer` as an error with its message and code.
AuthError authErrorFrom(const HttpAnswer& answer);

} // namespace tepali
