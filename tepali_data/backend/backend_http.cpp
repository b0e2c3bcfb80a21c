#include "tepali_data/backend/backend_http.h"

#include <memory>
#include <utility>

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>

#include "tepali_core/base/errors.h"
#include "tepali_data/async/delete_later.h"
#include "tepali_data/async/signal_wait.h"
#include "tepali_data/async/task_outcome.h"
#include "tepali_data/backend/backend_errors.h"
#include "tepali_data/logging/log_categories.h"

namespace tepali {

namespace {

// Characters that stay readable in a query value; everything else is percent-encoded, so that a
// value can never add a parameter or change how the service splits it.
const QByteArray kQuerySafe = QByteArrayLiteral("-._~");

QByteArray encodeQuery(const QList<QueryParameter>& query) {
    QByteArray encoded;
    for (const auto& [name, value] : query) {
        if (!encoded.isEmpty()) {
            encoded += '&';
        }
        encoded += QUrl::toPercentEncoding(name, kQuerySafe);
        encoded += '=';
        encoded += QUrl::toPercentEncoding(value, kQuerySafe);
    }
    return encoded;
}

// Errors below the HTTP layer: no answer came, whatever the status line said before it broke off.
bool isConnectionFailure(QNetworkReply::NetworkError error) {
    const int code = int(error);
    return (code >= 1 && code <= 99) || (code >= 101 && code <= 199);
}

// An answer that ends before the length its headers announced was cut off on the way: Qt does not
// always report that as an error. Compressed answers are left to Qt, which inflates them.
bool isCutShort(const QNetworkReply& reply, const QByteArray& body) {
    if (!reply.rawHeader("Content-Encoding").isEmpty()) {
        return false;
    }
    bool known = false;
    const qint64 announced = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    return known && body.size() < announced;
}

} // namespace

QByteArray jsonBody(const Json& value) {
    return QByteArray::fromStdString(value.dump());
}

bool HttpAnswer::isJson() const {
    return contentType.toLower().contains("json");
}

Json HttpAnswer::json() const {
    return readJson().value;
}

AnswerJson HttpAnswer::readJson() const {
    if (body.trimmed().isEmpty()) {
        return AnswerJson{nullptr, {}};
    }
    std::optional<AnswerJson> read = parseAnswerJson(QByteArrayView(body));
    if (!read) {
        throw FormatError(QStringLiteral("La respuesta del servidor no se pudo leer"));
    }
    if (!read->leftOut.isEmpty()) {
        qCWarning(backendLog).noquote() << "Left out rows of an answer nested deeper than" << kMaxJsonDepth
                                        << "levels:" << read->leftOut.size();
    }
    return std::move(*read);
}

std::optional<Json> HttpAnswer::jsonIfAny() const {
    if (body.trimmed().isEmpty()) {
        return std::nullopt;
    }
    return parseJson(QByteArrayView(body));
}

BackendHttp::BackendHttp(BackendSettings settings, QNetworkAccessManager* manager)
    : m_settings(std::move(settings))
    , m_manager(manager) {}

QUrl BackendHttp::url(const QString& path, const QList<QueryParameter>& query) const {
    QUrl address = m_settings.url;
    QString basePath = address.path();
    while (basePath.endsWith(QLatin1Char('/'))) {
        basePath.chop(1);
    }
    address.setPath(basePath + path);
    if (!query.isEmpty()) {
        address.setQuery(QString::fromLatin1(encodeQuery(query)), QUrl::StrictMode);
    }
    return address;
}

QCoro::Task<HttpAnswer> BackendHttp::send(HttpCall call) const {
    QNetworkRequest request(call.url);
    request.setRawHeader("apikey", m_settings.apiKey.toUtf8());
    request.setRawHeader("Authorization", "Bearer " + call.bearer.toUtf8());
    request.setRawHeader("Accept", "application/json");
    if (!call.jsonBody.isEmpty()) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    }
    // The manager deletes its replies when it goes, possibly while this call waits (a call abandoned
    // by a time-out outlives its client): the reply is then only watched, and its end wakes the call.
    const QPointer<QNetworkReply> reply = m_manager->sendCustomRequest(request, call.verb, call.jsonBody);
    const auto release = qScopeGuard([reply] { DeleteLater()(reply.data()); });
    TaskSettled ended;
    QObject::connect(reply, &QNetworkReply::finished, &ended, &TaskSettled::settled);
    QObject::connect(reply, &QObject::destroyed, &ended, &TaskSettled::settled);
    auto waiting = signalOf(&ended, &TaskSettled::settled, m_settings.requestTimeout);
    const bool finished = co_await std::move(waiting);
    if (!reply) {
        throw ConnectionLostError(QNetworkReply::OperationCanceledError);
    }
    if (!finished) {
        reply->abort();
        throw TimeoutError(QStringLiteral("El servidor no respondió a tiempo"));
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (isConnectionFailure(reply->error()) || !status.isValid()) {
        throw ConnectionLostError(reply->error());
    }
    HttpAnswer answer;
    answer.status = status.toInt();
    answer.body = reply->readAll();
    if (isCutShort(*reply, answer.body)) {
        throw ConnectionLostError(QNetworkReply::RemoteHostClosedError);
    }
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    co_return answer;
}

} // namespace tepali
