/*
 * Fetches the QR and delivery orders with one backend call and turns the answer into a PosInbox.
 * fetch checks the session, makes the timed call and then reads each kind's list and error text
 * separately, so one kind can be absent while the other is there. Failures of the call go through
 * raiseInboxFailure, which tells a backend without the combined function from the failures that
 * other services report too.
 */
#include "tepali_data/services/pos_inbox_service.h"

#include <exception>
#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/json_fields.h"
#include "tepali_data/backend/backend_errors.h"
#include "tepali_data/link/require_session.h"
#include "tepali_data/services/inbox_reading.h"
#include "tepali_data/services/service_call.h"

namespace tepali {

namespace {

const QString kInboxFunction = QStringLiteral("pos_inbox");

[[noreturn]] void raiseInboxFailure(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const RestError& error) {
        // PGRST202 is PostgREST's code for a function it cannot find; a message that names the
        // function counts as well, whatever its code. This must be tested before the general
        // StateError, or the caller could not tell the two apart.
        if (error.code() == QLatin1String("PGRST202") || error.message().contains(kInboxFunction)) {
            throw UnsupportedError(kInboxFunction);
        }
        throw StateError(error.message());
    } catch (...) {
        raiseServiceFailure(std::current_exception(), SupabasePosInboxService::offlineMessage);
    }
}

template <typename Order>
std::optional<QList<Order>> ordersUnder(const Json& answer, const char* key, const Clock& clock) {
    // A missing key or a value that is no array gives nullopt, while an empty array still goes to
    // ordersOf, so an unanswered kind differs from one without orders.
    const auto list = answer.find(key);
    if (list == answer.end() || !list->is_array()) {
        return std::nullopt;
    }
    return ordersOf<Order>(*list, clock);
}

constexpr JsonRecord kAnswer{"«pos_inbox»", JsonErrorKind::type, "Falta «%1» en %2", JsonErrorKind::type,
                             "«%1» de %2 no es un texto"};

std::optional<QString> errorUnder(const Json& answer, const char* key) {
    return JsonFields(answer, kAnswer).optionalText(key);
}

} // namespace

const QString SupabasePosInboxService::offlineMessage =
    QStringLiteral("Sin internet: los pedidos por QR y por enlace necesitan conexión");

SupabasePosInboxService::SupabasePosInboxService(std::shared_ptr<BackendClient> client,
                                                 std::chrono::milliseconds timeout,
                                                 std::shared_ptr<const Clock> clock)
    : m_client(std::move(client))
    , m_timeout(timeout)
    , m_clock(std::move(clock)) {}

QCoro::Task<PosInbox> SupabasePosInboxService::fetch(bool qr, bool delivery) {
    // Stands outside the try, so its error reaches the caller untranslated.
    _requireSession(*m_client);
    Json answer;
    std::exception_ptr failure;
    try {
        const Json params{{"p_qr", qr}, {"p_delivery", delivery}};
        QCoro::Task<Json> call = timedRpc(*m_client, kInboxFunction, params, m_timeout);
        answer = co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        raiseInboxFailure(failure);
    }
    // An answer such as null becomes an empty object, and both lists then come out as nullopt.
    if (!answer.is_object()) {
        answer = Json::object();
    }
    co_return PosInbox(ordersUnder<QrOrder>(answer, "qr", *m_clock), errorUnder(answer, "qr_error"),
                       ordersUnder<DeliveryOrder>(answer, "delivery", *m_clock),
                       errorUnder(answer, "delivery_error"));
}

} // namespace tepali
