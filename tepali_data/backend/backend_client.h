#pragma once

#include <memory>

#include <QList>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/clock.h"
#include "tepali_core/base/json.h"
#include "tepali_data/backend/auth_client.h"
#include "tepali_data/backend/backend_http.h"
#include "tepali_data/backend/backend_settings.h"
#include "tepali_data/backend/rest_query.h"
#include "tepali_data/backend/session_store.h"

namespace tepali {

/// The client of the hosted backend: its sign-in service, table reads and database functions
/// through REST, serverless functions and public storage addresses. Every request carries the
/// publishable key as "apikey" and, as "Authorization: Bearer", the session's access token (the
/// key itself without a session).
///
/// Failures: the service's refusals raise `AuthError`, `RestError` or `FunctionError` with its
/// message and code; no answer raises `ConnectionLostError`; no answer in time raises `TimeoutError`;
/// an answer that is not the JSON it should be raises `FormatError`.
class BackendClient {
public:
    BackendClient(BackendSettings settings, std::shared_ptr<SessionStore> sessionStore,
                  std::shared_ptr<const Clock> clock = Clock::system());
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    /// Takes up the session kept by the session store; call once before the first request.
    QCoro::Task<> initialize();

    AuthClient& auth() { return m_auth; }
    const AuthClient& auth() const { return m_auth; }
    /// Whether the client holds a sign-in session.
    bool hasSession() const { return m_auth.hasSession(); }

    /// Reads rows of a table; each row is a JSON object.
    QCoro::Task<QList<Json>> select(RestQuery query);
    /// The same, with the rows left out because they nest too deep to read.
    QCoro::Task<SelectedRows> selectRows(RestQuery query);

    /// Calls a database function ("/rest/v1/rpc/<function>") with named parameters; answers its
    /// JSON value (null when it answers nothing).
    QCoro::Task<Json> rpc(QString function, Json parameters);

    /// Invokes a serverless function ("/functions/v1/<name>") with a JSON body; answers the decoded
    /// JSON when the answer is JSON, else the body as a JSON text.
    QCoro::Task<Json> invoke(QString name, Json body);

    /// The public address of a stored object ("/storage/v1/object/public/<bucket>/<path>").
    QUrl publicStorageUrl(const QString& bucket, const QString& path) const;

private:
    /// Sends one request with the session's token; a 401 answer to a session's token is sent once
    /// more after a refresh.
    QCoro::Task<HttpAnswer> authorizedCall(QByteArray verb, QUrl url, QByteArray body);
    QCoro::Task<HttpAnswer> restCall(QByteArray verb, QUrl url, QByteArray body);

    QNetworkAccessManager m_manager;
    BackendHttp m_http;
    AuthClient m_auth;
};

/// The REST interface's refusal in `answer` as an error with its message and code.
RestError restErrorFrom(const HttpAnswer& answer);

} // namespace tepali
