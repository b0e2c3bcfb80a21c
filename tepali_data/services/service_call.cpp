/*
 * Runs database functions under a time limit and turns their failures into messages for the user.
 * callService is the whole path: session check, timedRpc, then raiseServiceFailure for whatever
 * was thrown. Services that sort failures themselves can call timedRpc directly and use
 * isUnreachable.
 */
#include "tepali_data/services/service_call.h"

#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_data/backend/backend_errors.h"
#include "tepali_data/link/require_session.h"
#include "tepali_data/link/supabase_link_backend.h"
#include "tepali_data/async/with_timeout.h"

namespace tepali {

const QString kNoTimelyAnswerMessage = QStringLiteral("El servidor no respondió a tiempo");

QCoro::Task<Json> timedRpc(BackendClient& client, QString function, Json params,
                           std::chrono::milliseconds timeout) {
    QCoro::Task<Json> call = client.rpc(function, params);
    co_return co_await withTimeout(std::move(call), timeout, kNoTimelyAnswerMessage);
}

bool isUnreachable(const std::exception& error) {
    // The text is searched only when neither type matches.
    return dynamic_cast<const TimeoutError*>(&error) != nullptr ||
           dynamic_cast<const ConnectionLostError*>(&error) != nullptr ||
           SupabaseLinkBackend::_looksOffline(lowerCasedText(error));
}

void raiseServiceFailure(std::exception_ptr failure, const QString& offlineMessage) {
    try {
        // RestError has to be caught first: the backend did answer, so its message is kept even if
        // the wording resembles a connection failure.
        std::rethrow_exception(failure);
    } catch (const RestError& error) {
        throw StateError(error.message());
    } catch (const std::exception& error) {
        if (isUnreachable(error)) {
            throw StateError(offlineMessage);
        }
        // The bare throw keeps the exception's own type, which throwing error by value would cut
        // down to std::exception.
        throw;
    }
}

QCoro::Task<Json> callService(BackendClient& client, QString function, Json params, ServiceLimits limits) {
    _requireSession(client);
    std::exception_ptr failure;
    try {
        QCoro::Task<Json> call = timedRpc(client, function, params, limits.timeout);
        co_return co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    // Always throws, so the coroutine cannot run off its end without a value.
    raiseServiceFailure(failure, limits.offlineMessage);
}

Json jsonOrNull(const std::optional<QString>& text) {
    return text ? Json(*text) : Json();
}

// Returns a reference to the caller's own object, so answer must outlive its use.
const Json& requireObject(const Json& answer, const QString& function) {
    if (!answer.is_object()) {
        throw JsonTypeError(QStringLiteral("La respuesta de «%1» no es un objeto").arg(function));
    }
    return answer;
}

} // namespace tepali
