/*
 * Turns calls to the sign-in service into one current session, kept both in memory and in the
 * session store. Each sign-in or token exchange posts a request and hands the answer to `adopt`,
 * which makes its session current and stores it; `forget` undoes both. Data requests get their
 * token from `bearerToken`, which refreshes one near its end, and come back through
 * `tokenAfterRefusal` after a 401. Refreshes that overlap share one request through
 * `m_refreshing`. `initialize` has to run first, since it is what loads the stored session.
 */
#include "tepali_data/backend/auth_client.h"

#include <exception>
#include <utility>

#include <qcoro/qcorosignal.h>

#include "tepali_core/base/json_fields.h"
#include "tepali_data/backend/pkce.h"
#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"

namespace tepali {

namespace {

// An access token this close to its end is refreshed before it is sent.
constexpr qint64 kRefreshMarginSeconds = 60;

QList<QueryParameter> grantType(const QString& grant) {
    return {{QStringLiteral("grant_type"), grant}};
}

// The answers in which the sign-in service refuses the refresh token itself. Anything else (a server
// error, a rate limit) says nothing about the session, which is kept for the next call to try again:
// ending it would unlink the device for good over an outage.
bool refusesRefreshToken(int status) {
    return status == 400 || status == 401 || status == 403;
}

// The order of `keys` is their precedence: the first one that holds a text wins. An empty result
// stands for none found, which is what the `isEmpty` checks in `authErrorFrom` rely on.
QString firstText(const Json& body, std::initializer_list<std::string_view> keys) {
    for (const auto key : keys) {
        if (const auto text = optionalText(body, key)) {
            return *text;
        }
    }
    return {};
}

} // namespace

// Copes with error bodies of several shapes, and with bodies that are not JSON, which are read as
// a null value. For example, {"error":"invalid_grant","error_description":"Expired"} gives the
// message "Expired" and the code "invalid_grant", while {"error":"Expired"} alone gives the
// message "Expired" and an empty code.
AuthError authErrorFrom(const HttpAnswer& answer) {
    const Json body = answer.jsonIfAny().value_or(Json());
    QString message = firstText(body, {"msg", "message", "error_description"});
    QString code = firstText(body, {"error_code"});
    if (message.isEmpty()) {
        message = firstText(body, {"error"});
    } else if (code.isEmpty()) {
        // "error" serves as the code only when the message came from another field, so that one
        // text is not reported as both.
        code = firstText(body, {"error"});
    }
    if (message.isEmpty()) {
        message = unexplainedErrorMessage(answer.status);
    }
    return AuthError(message, code, answer.status);
}

// `http` is kept as a reference, so it must outlive this client.
AuthClient::AuthClient(const BackendHttp& http, std::shared_ptr<SessionStore> store,
                       std::shared_ptr<const Clock> clock)
    : m_http(http)
    , m_store(std::move(store))
    , m_clock(std::move(clock)) {}

QCoro::Task<> AuthClient::initialize() {
    co_await m_store->initialize();
    const auto text = co_await m_store->readSession();
    if (!text) {
        co_return;
    }
    const auto json = parseJson(*text);
    // Text that is not JSON and JSON that lacks a needed field end the same way: no session, and
    // the stored text is removed below.
    m_session = json ? AuthSession::fromStored(*json) : std::nullopt;
    if (!m_session) {
        try {
            co_await m_store->removeSession();
        } catch (const std::exception& error) {
            // An unreadable session is simply not used; it is overwritten by the next sign-in.
            qCWarning(backendLog).noquote()
                << "Could not remove an unreadable session:" << failureReason(error);
        }
    }
}

QCoro::Task<std::optional<AuthSession>> AuthClient::signInWithPassword(QString email, QString password) {
    const HttpCall call = post(QStringLiteral("/auth/v1/token"), grantType(QStringLiteral("password")),
                               Json{{"email", email}, {"password", password}}, m_http.settings().apiKey);
    const HttpAnswer answer = co_await m_http.send(call);
    // A success without a session is caught here because `adopt` would throw for it. Refusals fall
    // through on purpose, so that `adopt` raises them as `AuthError`.
    if (answer.succeeded() && !AuthSession::fromAnswer(answer.jsonIfAny().value_or(Json()), m_clock->now())) {
        co_return std::nullopt;
    }
    const AuthSession session = co_await adopt(answer);
    co_return session;
}

QCoro::Task<AuthSession> AuthClient::signInAnonymously() {
    const HttpCall call =
        post(QStringLiteral("/auth/v1/signup"), {}, Json{{"data", Json::object()}}, m_http.settings().apiKey);
    const HttpAnswer answer = co_await m_http.send(call);
    const AuthSession session = co_await adopt(answer);
    co_return session;
}

QCoro::Task<> AuthClient::signOut() {
    // Copied before `forget` clears the session, because the logout request still needs it as its
    // bearer.
    const std::optional<QString> accessToken =
        m_session ? std::optional<QString>(m_session->accessToken()) : std::nullopt;
    // Done before the request, so this device is signed out even when the service cannot be
    // reached.
    co_await forget();
    m_codeVerifier.reset();
    if (!accessToken) {
        co_return;
    }
    const HttpCall call = post(QStringLiteral("/auth/v1/logout"),
                               {{QStringLiteral("scope"), QStringLiteral("local")}}, Json(), *accessToken);
    const HttpAnswer answer = co_await m_http.send(call);
    if (!answer.succeeded() && answer.status != 401 && answer.status != 403 && answer.status != 404) {
        throw authErrorFrom(answer);
    }
}

QCoro::Task<> AuthClient::resetPasswordForEmail(QString email) {
    const PkcePair pkce = PkcePair::generate();
    // Kept in memory only, for `exchangeCodeForSession` on this same object. A second call
    // replaces it, after which the verifier of the first request is gone.
    m_codeVerifier = pkce.verifier;
    const HttpCall call =
        post(QStringLiteral("/auth/v1/recover"), {},
             Json{{"email", email}, {"code_challenge", pkce.challenge}, {"code_challenge_method", "s256"}},
             m_http.settings().apiKey);
    const HttpAnswer answer = co_await m_http.send(call);
    if (!answer.succeeded()) {
        throw authErrorFrom(answer);
    }
}

QCoro::Task<AuthSession> AuthClient::verifyRecoveryCode(QString email, QString code) {
    const HttpCall call =
        post(QStringLiteral("/auth/v1/verify"), {},
             Json{{"type", "recovery"}, {"email", email}, {"token", code}}, m_http.settings().apiKey);
    const HttpAnswer answer = co_await m_http.send(call);
    const AuthSession session = co_await adopt(answer);
    co_return session;
}

QCoro::Task<> AuthClient::updatePassword(QString password) {
    // May refresh the token first, and a failed refresh ends the call here with its own error.
    const QString bearer = co_await bearerToken();
    // Without a session `bearerToken` answers the publishable key, which stands for no user, so
    // the call stops before sending it. Status 0 marks an error raised here rather than answered
    // by the service.
    if (!m_session) {
        throw AuthError(QStringLiteral("Auth session missing!"), QStringLiteral("session_missing"), 0);
    }
    const HttpCall call{"PUT", m_http.url(QStringLiteral("/auth/v1/user")), bearer,
                        jsonBody(Json{{"password", password}})};
    const HttpAnswer answer = co_await m_http.send(call);
    if (!answer.succeeded()) {
        throw authErrorFrom(answer);
    }
}

// The first caller starts `refreshOnce` and publishes its outcome in `m_refreshing`; callers that
// arrive before it settles wait for that same outcome. Each of them then gets the same error, or a
// copy of the session that is current when it resumes.
QCoro::Task<AuthSession> AuthClient::refreshSession() {
    std::shared_ptr<TaskOutcome<void>> flight = m_refreshing;
    if (!flight) {
        flight = std::make_shared<TaskOutcome<void>>();
        m_refreshing = flight;
        settle(refreshOnce(), flight);
    }
    // A refresh can settle without suspending, as when there is no session to refresh. Its signal
    // would then already have passed, and waiting for it would never end.
    if (!flight->done) {
        co_await qCoro(&flight->signal, &TaskSettled::settled);
    }
    // Several waiters resume one after another, and a new refresh may have begun in between. The
    // comparison keeps a late waiter from clearing that newer flight.
    if (m_refreshing == flight) {
        m_refreshing.reset();
    }
    if (flight->error) {
        std::rethrow_exception(flight->error);
    }
    // Checked again because other code, such as `signOut`, may have dropped the session before
    // this caller resumed.
    if (!m_session) {
        throw AuthError(QStringLiteral("Auth session missing!"), QStringLiteral("session_missing"), 0);
    }
    // A copy: QCoro moves from a non-const lvalue handed to co_return.
    const AuthSession current = *m_session;
    co_return current;
}

QCoro::Task<AuthSession> AuthClient::exchangeCodeForSession(QString authCode) {
    if (!m_codeVerifier) {
        throw AuthError(QStringLiteral("PKCE code verifier not found in storage."),
                        QStringLiteral("flow_state_not_found"), 0);
    }
    const HttpCall call =
        post(QStringLiteral("/auth/v1/token"), grantType(QStringLiteral("pkce")),
             Json{{"auth_code", authCode}, {"code_verifier", *m_codeVerifier}}, m_http.settings().apiKey);
    const HttpAnswer answer = co_await m_http.send(call);
    const AuthSession session = co_await adopt(answer);
    // Reached only once `adopt` has succeeded, so a failed exchange leaves the verifier in place
    // for another attempt.
    m_codeVerifier.reset();
    co_return session;
}

QCoro::Task<QString> AuthClient::bearerToken() {
    if (!m_session) {
        co_return m_http.settings().apiKey;
    }
    // With the 60-second margin, a token with 45 seconds left is refreshed first, and one with 5
    // minutes left is sent as it is.
    if (m_session->expiresSoon(m_clock->now(), kRefreshMarginSeconds)) {
        const AuthSession refreshed = co_await refreshSession();
        co_return refreshed.accessToken();
    }
    co_return m_session->accessToken();
}

QCoro::Task<std::optional<QString>> AuthClient::tokenAfterRefusal(QString refused) {
    if (!m_session || refused == m_http.settings().apiKey) {
        co_return std::nullopt;
    }
    // Suppose two requests sent with token A are both answered 401. The first finds A still
    // current and refreshes it to B; the second, arriving later, finds B current and takes it
    // below without a refresh of its own, unless B is itself near its end.
    if (refused == m_session->accessToken()) {
        const AuthSession refreshed = co_await refreshSession();
        co_return refreshed.accessToken();
    }
    const QString current = co_await bearerToken();
    co_return current;
}

HttpCall AuthClient::post(const QString& path, const QList<QueryParameter>& query, const Json& body,
                          const QString& bearer) const {
    // A null body is sent as no bytes at all, as `signOut` does; an empty object is still sent as
    // JSON.
    return HttpCall{"POST", m_http.url(path, query), bearer, body.is_null() ? QByteArray() : jsonBody(body)};
}

// The single way a service answer becomes the current session. It throws on a refusal or on an
// answer without a session, and in both cases leaves the previous session untouched.
QCoro::Task<AuthSession> AuthClient::adopt(const HttpAnswer& answer) {
    if (!answer.succeeded()) {
        throw authErrorFrom(answer);
    }
    auto session = AuthSession::fromAnswer(answer.json(), m_clock->now());
    if (!session) {
        throw AuthError(QStringLiteral("The answer carries no session"), QString(), answer.status);
    }
    // Set before the store is awaited, so that code running during the write already uses the new
    // tokens.
    m_session = session;
    const QString stored = dumpJson(session->toJson());
    co_await m_store->storeSession(stored);
    co_return *session;
}

QCoro::Task<> AuthClient::forget() {
    m_session.reset();
    co_await m_store->removeSession();
}

// The request behind `refreshSession`, which should be its only caller: run directly, it would not
// be shared. A refused refresh token clears the session before the error is thrown, so waiters
// that see the error also see no session.
QCoro::Task<> AuthClient::refreshOnce() {
    if (!m_session) {
        throw AuthError(QStringLiteral("Auth session missing!"), QStringLiteral("session_missing"), 0);
    }
    const HttpCall call = post(QStringLiteral("/auth/v1/token"), grantType(QStringLiteral("refresh_token")),
                               Json{{"refresh_token", m_session->refreshToken()}}, m_http.settings().apiKey);
    const HttpAnswer answer = co_await m_http.send(call);
    if (!answer.succeeded()) {
        const AuthError failed = authErrorFrom(answer);
        if (refusesRefreshToken(answer.status)) {
            co_await forget();
        }
        throw failed;
    }
    co_await adopt(answer);
}

} // namespace tepali
