#include "tepali_data/backend/auth_client.h"

#include <exception>
#include <utility>

#include <QPromise>

#include <qcoro/qcorofuture.h>

#include "tepali_data/backend/pkce.h"

namespace tepali {

namespace {

// An access token this close to its end is refreshed before it is sent.
constexpr qint64 kRefreshMarginSeconds = 60;

QList<QueryParameter> grantType(const QString& grant) {
    return {{QStringLiteral("grant_type"), grant}};
}

QString firstText(const Json& body, std::initializer_list<std::string_view> keys) {
    for (const auto key : keys) {
        if (const auto text = optionalText(body, key)) {
            return *text;
        }
    }
    return {};
}

} // namespace

AuthError authErrorFrom(const HttpAnswer& answer) {
    const Json body = answer.jsonIfAny().value_or(Json());
    QString message = firstText(body, {"msg", "message", "error_description"});
    QString code = firstText(body, {"error_code"});
    if (message.isEmpty()) {
        message = firstText(body, {"error"});
    } else if (code.isEmpty()) {
        code = firstText(body, {"error"});
    }
    if (message.isEmpty()) {
        message = QString::fromUtf8(answer.body).trimmed();
    }
    if (message.isEmpty()) {
        message = QStringLiteral("El servicio de inicio de sesión respondió con el estado %1").arg(answer.status);
    }
    return AuthError(message, code, answer.status);
}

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
    m_session = json ? AuthSession::fromJson(*json, m_clock->now()) : std::nullopt;
    if (!m_session) {
        try {
            co_await m_store->removeSession();
        } catch (const std::exception&) {
            // An unreadable session is simply not used; it is overwritten by the next sign-in.
        }
    }
}

QCoro::Task<std::optional<AuthSession>> AuthClient::signInWithPassword(QString email, QString password) {
    const Json body{{"email", email}, {"password", password}};
    const HttpAnswer answer =
        co_await post(QStringLiteral("/auth/v1/token"), grantType(QStringLiteral("password")), body,
                      m_http.settings().apiKey);
    if (answer.succeeded() && !AuthSession::fromJson(answer.jsonIfAny().value_or(Json()), m_clock->now())) {
        co_return std::nullopt;
    }
    co_return co_await adopt(answer);
}

QCoro::Task<AuthSession> AuthClient::signInAnonymously() {
    const Json body{{"data", Json::object()}};
    const HttpAnswer answer = co_await post(QStringLiteral("/auth/v1/signup"), {}, body, m_http.settings().apiKey);
    co_return co_await adopt(answer);
}

QCoro::Task<> AuthClient::signOut() {
    const std::optional<QString> accessToken =
        m_session ? std::optional<QString>(m_session->accessToken()) : std::nullopt;
    co_await forget();
    m_codeVerifier.reset();
    if (!accessToken) {
        co_return;
    }
    const QList<QueryParameter> scope{{QStringLiteral("scope"), QStringLiteral("local")}};
    const HttpAnswer answer = co_await post(QStringLiteral("/auth/v1/logout"), scope, Json(), *accessToken);
    if (!answer.succeeded() && answer.status != 401 && answer.status != 403 && answer.status != 404) {
        throw authErrorFrom(answer);
    }
}

QCoro::Task<> AuthClient::resetPasswordForEmail(QString email) {
    const PkcePair pkce = PkcePair::generate();
    m_codeVerifier = pkce.verifier;
    const Json body{{"email", email}, {"code_challenge", pkce.challenge}, {"code_challenge_method", "s256"}};
    const HttpAnswer answer = co_await post(QStringLiteral("/auth/v1/recover"), {}, body, m_http.settings().apiKey);
    if (!answer.succeeded()) {
        throw authErrorFrom(answer);
    }
}

QCoro::Task<AuthSession> AuthClient::verifyRecoveryCode(QString email, QString code) {
    const Json body{{"type", "recovery"}, {"email", email}, {"token", code}};
    const HttpAnswer answer = co_await post(QStringLiteral("/auth/v1/verify"), {}, body, m_http.settings().apiKey);
    co_return co_await adopt(answer);
}

QCoro::Task<> AuthClient::updatePassword(QString password) {
    const QString bearer = co_await bearerToken();
    if (!m_session) {
        throw AuthError(QStringLiteral("Auth session missing!"), QStringLiteral("session_missing"), 0);
    }
    const Json body{{"password", password}};
    const HttpAnswer answer = co_await m_http.send("PUT", m_http.url(QStringLiteral("/auth/v1/user")), bearer, body);
    if (!answer.succeeded()) {
        throw authErrorFrom(answer);
    }
}

QCoro::Task<AuthSession> AuthClient::refreshSession() {
    QFuture<void> flight = m_refreshing ? *m_refreshing : startRefresh();
    co_await flight;
    if (!m_session) {
        throw AuthError(QStringLiteral("Auth session missing!"), QStringLiteral("session_missing"), 0);
    }
    co_return *m_session;
}

QCoro::Task<AuthSession> AuthClient::exchangeCodeForSession(QString authCode) {
    if (!m_codeVerifier) {
        throw AuthError(QStringLiteral("PKCE code verifier not found in storage."),
                        QStringLiteral("flow_state_not_found"), 0);
    }
    const Json body{{"auth_code", authCode}, {"code_verifier", *m_codeVerifier}};
    const HttpAnswer answer =
        co_await post(QStringLiteral("/auth/v1/token"), grantType(QStringLiteral("pkce")), body, m_http.settings().apiKey);
    AuthSession session = co_await adopt(answer);
    m_codeVerifier.reset();
    co_return session;
}

QCoro::Task<QString> AuthClient::bearerToken() {
    if (!m_session) {
        co_return m_http.settings().apiKey;
    }
    if (m_session->expiresSoon(m_clock->now(), kRefreshMarginSeconds)) {
        co_return (co_await refreshSession()).accessToken();
    }
    co_return m_session->accessToken();
}

QCoro::Task<HttpAnswer> AuthClient::post(QString path, QList<QueryParameter> query, Json body,
                                         QString bearer) const {
    co_return co_await m_http.send("POST", m_http.url(path, query), bearer,
                                   body.is_null() ? std::nullopt : std::optional<Json>(body));
}

QCoro::Task<AuthSession> AuthClient::adopt(const HttpAnswer& answer) {
    if (!answer.succeeded()) {
        throw authErrorFrom(answer);
    }
    auto session = AuthSession::fromJson(answer.json(), m_clock->now());
    if (!session) {
        throw AuthError(QStringLiteral("The answer carries no session"), QString(), answer.status);
    }
    m_session = session;
    co_await m_store->storeSession(dumpJson(session->toJson()));
    co_return *session;
}

QCoro::Task<> AuthClient::forget() {
    m_session.reset();
    co_await m_store->removeSession();
}

QFuture<void> AuthClient::startRefresh() {
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> flight = promise->future();
    m_refreshing = flight;
    promise->start();
    runRefresh(promise);
    return flight;
}

QCoro::Task<> AuthClient::runRefresh(std::shared_ptr<QPromise<void>> promise) {
    try {
        const QString refreshToken = m_session ? m_session->refreshToken() : QString();
        if (refreshToken.isEmpty()) {
            throw AuthError(QStringLiteral("Auth session missing!"), QStringLiteral("session_missing"), 0);
        }
        const Json body{{"refresh_token", refreshToken}};
        const HttpAnswer answer = co_await post(QStringLiteral("/auth/v1/token"),
                                                grantType(QStringLiteral("refresh_token")), body,
                                                m_http.settings().apiKey);
        if (!answer.succeeded()) {
            const AuthError refused = authErrorFrom(answer);
            co_await forget();
            throw refused;
        }
        co_await adopt(answer);
    } catch (...) {
        promise->setException(std::current_exception());
    }
    m_refreshing.reset();
    promise->finish();
}

} // namespace tepali
