#pragma once

#include <chrono>
#include <exception>
#include <optional>

#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/json.h"
#include "tepali_data/backend/backend_client.h"

namespace tepali {

/// How long a backend service waits for one call, and what it tells the user when the backend
/// cannot be reached.
struct ServiceLimits {
    std::chrono::milliseconds timeout;
    QString offlineMessage;
};

/// The message of a backend call abandoned after its service's time-out.
extern const QString kNoTimelyAnswerMessage;

/// Calls the database function `function`, abandoning it after `timeout` with a `TimeoutError`;
/// every failure is raised as it came.
QCoro::Task<Json> timedRpc(BackendClient& client, QString function, Json params,
                           std::chrono::milliseconds timeout);

/// Whether `error` means that the backend could not be reached: the time-out, a lost connection, or
/// an error whose text looks like a connection failure.
bool isUnreachable(const std::exception& error);

/// Raises `failure` as the backend services report it: a backend refusal as a `StateError` with
/// the backend's own message, an unreachable backend as a `StateError` with `offlineMessage`,
/// anything else unchanged.
[[noreturn]] void raiseServiceFailure(std::exception_ptr failure, const QString& offlineMessage);

/// The backend services' call of a database function: refuses without a sign-in session (the
/// session-lost message, untranslated), then calls it within the limits and translates its failures
/// with `raiseServiceFailure`.
QCoro::Task<Json> callService(BackendClient& client, QString function, Json params, ServiceLimits limits);

/// The text as a JSON text, or JSON null when there is none.
Json jsonOrNull(const std::optional<QString>& text);

/// `answer` when it is an object; raises a `JsonTypeError` naming `function` otherwise.
const Json& requireObject(const Json& answer, const QString& function);

} // namespace tepali
