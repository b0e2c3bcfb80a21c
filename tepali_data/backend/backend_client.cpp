/*
 * Sends the backend's data requests and turns their answers into rows, JSON values or errors.
 * Table reads and database functions go through `restCall`, which raises refusals as `RestError`;
 * serverless functions use `authorizedCall` directly and raise `FunctionError`. `authorizedCall`
 * takes its token from the `AuthClient` and handles a 401.
 */
#include "tepali_data/backend/backend_client.h"

#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/json_fields.h"
#include "tepali_data/backend/backend_errors.h"

namespace tepali {

// Each field has its own fallback, so a body that is not JSON still gives a usable error: a 503
// with an HTML page has the code "503", a general message, and empty details and hint.
RestError restErrorFrom(const HttpAnswer& answer) {
    const Json body = answer.jsonIfAny().value_or(Json());
    QString message = optionalText(body, "message").value_or(QString());
    if (message.isEmpty()) {
        message = unexplainedErrorMessage(answer.status);
    }
    return RestError(message, optionalText(body, "code").value_or(QString::number(answer.status)),
                     answer.status, optionalText(body, "details").value_or(QString()),
                     optionalText(body, "hint").value_or(QString()));
}

// The members build on each other in the order they are declared: `m_http` takes the address of
// `m_manager`, and `m_auth` keeps a reference to `m_http`. Reordering them in the class would
// break this.
BackendClient::BackendClient(BackendSettings settings, std::shared_ptr<SessionStore> sessionStore,
                             std::shared_ptr<const Clock> clock)
    : m_http(std::move(settings), &m_manager)
    , m_auth(m_http, std::move(sessionStore), std::move(clock)) {}

QCoro::Task<> BackendClient::initialize() {
    co_await m_auth.initialize();
}

// Drops the record of rows left out; a caller that must page past those needs `selectRows`.
QCoro::Task<QList<Json>> BackendClient::select(RestQuery query) {
    auto read = selectRows(std::move(query));
    const SelectedRows selected = co_await std::move(read);
    co_return selected.rows;
}

QCoro::Task<SelectedRows> BackendClient::selectRows(RestQuery query) {
    const QUrl url = m_http.url(QStringLiteral("/rest/v1/") + query.table(), query.parameters());
    const HttpAnswer answer = co_await restCall("GET", url, QByteArray());
    AnswerJson read = answer.readJson();
    if (!read.value.is_array()) {
        throw FormatError(QStringLiteral("La respuesta del servidor no es una lista de filas"));
    }
    SelectedRows selected{{}, std::move(read.leftOut)};
    selected.rows.reserve(qsizetype(read.value.size()));
    for (Json& row : read.value) {
        // One element that is not an object fails the whole read: [{"id":1},5] raises the error
        // and gives no rows. Rows that nest too deep were already taken out and do not fail it.
        if (!row.is_object()) {
            throw FormatError(QStringLiteral("La respuesta del servidor no es una lista de filas"));
        }
        selected.rows.append(std::move(row));
    }
    co_return selected;
}

QCoro::Task<Json> BackendClient::rpc(QString function, Json parameters) {
    const QUrl url = m_http.url(QStringLiteral("/rest/v1/rpc/") + function);
    // A call without parameters still sends an object, {}.
    const QByteArray body = jsonBody(parameters.is_null() ? Json::object() : parameters);
    const HttpAnswer answer = co_await restCall("POST", url, body);
    co_return answer.json();
}

QCoro::Task<Json> BackendClient::invoke(QString name, Json body) {
    const QUrl url = m_http.url(QStringLiteral("/functions/v1/") + name);
    const QByteArray verb = "POST";
    const QByteArray payload = jsonBody(body);
    const HttpAnswer answer = co_await authorizedCall(verb, url, payload);
    if (!answer.succeeded()) {
        // The error carries the body either way, decoded when it is JSON and as plain text when it
        // is not.
        throw FunctionError(answer.status, answer.jsonIfAny().value_or(Json(answer.body.toStdString())));
    }
    if (answer.isJson()) {
        co_return answer.json();
    }
    co_return Json(answer.body.toStdString());
}

QUrl BackendClient::publicStorageUrl(const QString& bucket, const QString& path) const {
    QUrl address = m_http.url({});
    QString base = address.path();
    // Appended to the base address's own path, so a backend hosted under a prefix keeps it. In
    // decoded mode a "%" in `path` is an ordinary character, so names must be passed unescaped.
    address.setPath(base + QStringLiteral("/storage/v1/object/public/") + bucket + QLatin1Char('/') + path,
                    QUrl::DecodedMode);
    return address;
}

// Sends at most twice: the second answer is returned whatever its status, so a lasting 401 cannot
// loop. If the refresh itself fails, its error is raised in place of the 401.
QCoro::Task<HttpAnswer> BackendClient::authorizedCall(QByteArray verb, QUrl url, QByteArray body) {
    const QString bearer = co_await m_auth.bearerToken();
    const HttpCall call{verb, url, bearer, body};
    HttpAnswer answer = co_await m_http.send(call);
    if (answer.status != 401) {
        co_return answer;
    }
    // The access token ended before this device's clock said so: refreshed once, sent once more.
    const std::optional<QString> renewed = co_await m_auth.tokenAfterRefusal(bearer);
    // The refused token was the publishable key, or the session is gone, so there is nothing
    // better to send and the 401 goes to the caller.
    if (!renewed) {
        co_return answer;
    }
    const HttpCall again{verb, url, *renewed, body};
    HttpAnswer second = co_await m_http.send(again);
    co_return second;
}

QCoro::Task<HttpAnswer> BackendClient::restCall(QByteArray verb, QUrl url, QByteArray body) {
    HttpAnswer answer = co_await authorizedCall(verb, url, body);
    if (!answer.succeeded()) {
        throw restErrorFrom(answer);
    }
    co_return answer;
}

} // namespace tepali
