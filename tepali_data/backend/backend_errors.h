#pragma once

#include <QNetworkReply>
#include <QString>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/json.h"

namespace tepali {

/// A refusal answered by the hosted backend: its own message and code, and the HTTP status.
class BackendError : public StateError {
public:
    BackendError(QString message, QString code, int status);
    /// The service's error code ("PGRST202", "invalid_credentials", ...); empty when it gave none.
    const QString& code() const { return m_code; }
    int status() const { return m_status; }
    TEPALI_ERROR_KIND(BackendError)

private:
    QString m_code;
    int m_status;
};

/// A refusal of the sign-in service.
class AuthError : public BackendError {
public:
    using BackendError::BackendError;
    TEPALI_ERROR_KIND(AuthError)
};

/// A refusal of the REST interface: a table read or a database function.
class RestError : public BackendError {
public:
    RestError(QString message, QString code, int status, QString details = {}, QString hint = {});
    const QString& details() const { return m_details; }
    const QString& hint() const { return m_hint; }
    TEPALI_ERROR_KIND(RestError)

private:
    QString m_details;
    QString m_hint;
};

/// A serverless function that answered an HTTP status outside 200-299, with its decoded body
/// (a JSON value, or the body as a JSON text when it is not JSON).
class FunctionError : public BackendError {
public:
    FunctionError(int status, Json details);
    const Json& details() const { return m_details; }
    TEPALI_ERROR_KIND(FunctionError)

private:
    Json m_details;
};

/// The message of an error answer that carries no message of its own: its body (a proxy's HTML page,
/// say) is never shown.
QString unexplainedErrorMessage(int status);

/// No answer came: refused connection, failed host lookup, dropped connection, unreachable network.
/// Told apart by its type, never by its text.
class ConnectionLostError : public StateError {
public:
    explicit ConnectionLostError(QNetworkReply::NetworkError networkError);
    QNetworkReply::NetworkError networkError() const { return m_networkError; }
    TEPALI_ERROR_KIND(ConnectionLostError)

private:
    QNetworkReply::NetworkError m_networkError;
};

} // namespace tepali
