/*
 * Takes and releases ticket locks through timed backend calls. lock sorts the outcome into
 * granted, offline or held elsewhere and raises what fits none of these, while unlock only logs a
 * TepaliError. Neither uses callService, which would turn a refusal and a lost connection alike
 * into a StateError.
 */
#include "tepali_data/services/ticket_locks.h"

#include <exception>
#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/json_fields.h"
#include "tepali_data/backend/backend_errors.h"
#include "tepali_data/logging/log_categories.h"
#include "tepali_data/services/service_call.h"

namespace tepali {

namespace {

constexpr JsonRecord kLockAnswer{"«lock_ticket»", JsonErrorKind::type, "Falta «%1» en %2",
                                 JsonErrorKind::type, "«%1» de %2 no es un texto"};

std::optional<QString> holderName(const Json& answer, const char* key) {
    return JsonFields(answer, kLockAnswer).optionalText(key);
}

bool isUnreachableFailure(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const RestError&) {
        // A RestError means the backend answered, so it never counts as offline, whatever its text
        // says.
        return false;
    } catch (const std::exception& error) {
        return isUnreachable(error);
    }
}

} // namespace

SupabaseTicketLocks::SupabaseTicketLocks(std::shared_ptr<BackendClient> client,
                                         std::chrono::milliseconds timeout)
    : m_client(std::move(client))
    , m_timeout(timeout) {}

QCoro::Task<TicketLockResult> SupabaseTicketLocks::lock(QString ticketId, QString workerId) {
    // A missing session gives the offline result without sending anything, where the other
    // services raise an error.
    if (!m_client->hasSession()) {
        co_return TicketLockResult::offline();
    }
    const QString function = QStringLiteral("lock_ticket");
    Json answer;
    std::exception_ptr failure;
    try {
        const Json params{{"p_ticket", ticketId}, {"p_worker", workerId}};
        QCoro::Task<Json> call = timedRpc(*m_client, function, params, m_timeout);
        answer = co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (isUnreachableFailure(failure)) {
            co_return TicketLockResult::offline();
        }
        // Refusals and unexpected errors keep their type; reporting them as offline would hide
        // that the backend said no.
        std::rethrow_exception(failure);
    }
    // Called for its check alone: the lookup of ok below needs an object.
    requireObject(answer, function);
    const auto ok = answer.find("ok");
    // Only a true ok grants the lock. If ok is missing or false the ticket counts as held
    // elsewhere, even when the answer names nobody.
    if (ok != answer.end() && *ok == true) {
        co_return TicketLockResult::granted();
    }
    co_return TicketLockResult::heldBy(holderName(answer, "device_name"), holderName(answer, "worker_name"));
}

QCoro::Task<> SupabaseTicketLocks::unlock(QString ticketId) {
    if (!m_client->hasSession()) {
        co_return;
    }
    // Just TepaliError is dropped here; an exception of another type still reaches the caller.
    try {
        const Json params{{"p_ticket", ticketId}};
        QCoro::Task<Json> call = timedRpc(*m_client, QStringLiteral("unlock_ticket"), params, m_timeout);
        co_await std::move(call);
    } catch (const TepaliError& error) {
        // A lock whose release failed stays until the backend lets it go.
        qCWarning(backendLog).noquote() << "Could not release a ticket lock:" << error.message();
    }
}

} // namespace tepali
