#pragma once

#include <optional>
#include <utility>

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/json.h"
#include "tepali_data/backend/answer_json.h"
#include "tepali_data/backend/backend_settings.h"

namespace tepali {

/// One query parameter, before percent-encoding.
using QueryParameter = std::pair<QString, QString>;

/// What the backend answered to one request, whatever its status.
struct HttpAnswer {
    int status = 0;
    QByteArray body;
    QByteArray contentType;

    bool succeeded() const { return status >= 200 && status <= 299; }
    bool isJson() const;
    /// The body as JSON: null for an empty body; raises `FormatError` when it is not JSON. Rows
    /// nested too deep are left out with a warning (`parseAnswerJson`).
    Json json() const;
    /// The same, with what is known of the rows left out, for a reader that pages by what was sent.
    AnswerJson readJson() const;
    /// The body as JSON, or no value when it is empty or not JSON.
    std::optional<Json> jsonIfAny() const;
};

/// The compact JSON text of a request body.
QByteArray jsonBody(const Json& value);

/// One request to the backend, built before it is sent.
struct HttpCall {
    QByteArray verb;
    QUrl url;
    /// The authorisation token: an access token or the publishable key.
    QString bearer;
    /// The JSON body as text; no body when empty.
    QByteArray jsonBody = {};
};

/// Sends the requests of every part of the backend client: base address, "apikey" and
/// "Authorization: Bearer" headers, JSON bodies, the time-out, and the lost-connection error.
class BackendHttp {
public:
    BackendHttp(BackendSettings settings, QNetworkAccessManager* manager);

    const BackendSettings& settings() const { return m_settings; }

    /// The address of `path` under the backend with the parameters percent-encoded in order.
    QUrl url(const QString& path, const QList<QueryParameter>& query = {}) const;

    /// Sends one request. Any HTTP status is answered; raises `ConnectionLostError` when no answer
    /// came and `TimeoutError` when none came in time.
    QCoro::Task<HttpAnswer> send(HttpCall call) const;

private:
    BackendSettings m_settings;
    QNetworkAccessManager* m_manager;
};

} // namespace tepali
