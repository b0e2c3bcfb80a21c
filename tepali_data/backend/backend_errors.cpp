/*
 * Builds the errors for failed backend calls: a refusal carries a message, a code and the HTTP
 * status, while a lost connection carries a fixed text and Qt's network error.
 */
#include "tepali_data/backend/backend_errors.h"

#include <utility>

#include "tepali_core/base/json_fields.h"

namespace tepali {

BackendError::BackendError(QString message, QString code, int status)
    : StateError(std::move(message))
    , m_code(std::move(code))
    , m_status(status) {}

RestError::RestError(QString message, QString code, int status, QString details, QString hint)
    : BackendError(std::move(message), std::move(code), status)
    , m_details(std::move(details))
    , m_hint(std::move(hint)) {}

namespace {

QString functionMessage(int status, const Json& details) {
    if (const auto error = optionalText(details, "error")) {
        return *error;
    }
    return unexplainedErrorMessage(status);
}

} // namespace

// The base is built before `m_details`, so the message is read from `details` before they are
// moved away. Status 502 without an "error" text gives code "502" and the message ending in
// "(502)".
FunctionError::FunctionError(int status, Json details)
    : BackendError(functionMessage(status, details), QString::number(status), status)
    , m_details(std::move(details)) {}

QString unexplainedErrorMessage(int status) {
    return QStringLiteral("El servidor respondió con un error (") + QString::number(status) + u')';
}

ConnectionLostError::ConnectionLostError(QNetworkReply::NetworkError networkError)
    : StateError(QStringLiteral("Sin conexión con el servidor"))
    , m_networkError(networkError) {}

} // namespace tepali
