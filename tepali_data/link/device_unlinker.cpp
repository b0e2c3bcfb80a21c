/*
 * Unlinks this device from the backend and can tell whether that has already happened. Unlinking
 * runs in two steps, each with its own time-out: the call that lets the device go, then the
 * sign-out. A failure of the first step reaches the caller as a DeviceLinkException and leaves the
 * session alone, while a std::exception from the second is only logged. Both operations look at
 * the client's session first and answer without a request when there is none.
 */
#include "tepali_data/link/device_unlinker.h"

#include <utility>

#include "tepali_core/base/json_fields.h"
#include "tepali_data/backend/backend_errors.h"
#include "tepali_data/link/supabase_link_backend.h"
#include "tepali_data/async/with_timeout.h"
#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"

namespace tepali {

namespace {

const QString kOffline = QStringLiteral("Sin internet: para desvincular el equipo hace falta conexión");
const QString kRefused = QStringLiteral("No se pudo desvincular: ");

// Rethrows the stored exception so that its type picks the message. Handlers are tried from top to
// bottom, so the broad TepaliError and std::exception ones stay below the specific ones. Where
// only text is available, it is lower-cased before the offline check, and anything else gets the
// kRefused prefix.
[[noreturn]] void raiseUnlinkFailure(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const RestError& error) {
        // Shown without the prefix: a refusal saying "Hay una caja abierta" reaches the screen as
        // exactly that.
        throw DeviceLinkException(error.message());
    } catch (const AuthError& error) {
        throw DeviceLinkException(SupabaseLinkBackend::_looksOffline(error.message().toLower())
                                      ? kOffline
                                      : kRefused + error.message());
    } catch (const ConnectionLostError&) {
        throw DeviceLinkException(kOffline);
    } catch (const TimeoutError&) {
        throw DeviceLinkException(SupabaseLinkBackend::timeoutMessage);
    } catch (const TepaliError& error) {
        throw DeviceLinkException(SupabaseLinkBackend::_looksOffline(error.message().toLower())
                                      ? kOffline
                                      : kRefused + error.message());
    } catch (const std::exception& error) {
        throw DeviceLinkException(SupabaseLinkBackend::_looksOffline(lowerCasedText(error))
                                      ? kOffline
                                      : kRefused + QString::fromUtf8(error.what()));
    }
}

// The count is truncated, so 2.9 reads as 2 attempts. A missing "quedan", or one that gives no
// number such as the text "3", counts as 0 and leads to the waiting message.
QString wrongPinMessage(const Json& answer) {
    const Json* left = presentField(answer, "quedan");
    const qint64 attempts = left != nullptr ? truncatedNumber(*left).value_or(0) : 0;
    if (attempts > 1) {
        return QStringLiteral("PIN incorrecto. Te quedan %1 intentos.").arg(attempts);
    }
    if (attempts == 1) {
        return QStringLiteral("PIN incorrecto. Te queda 1 intento.");
    }
    return QStringLiteral("PIN incorrecto. Espera 15 minutos e inténtalo otra vez.");
}

} // namespace

SupabaseDeviceUnlinker::SupabaseDeviceUnlinker(std::shared_ptr<BackendClient> client, UnlinkTimeouts timeouts)
    : m_client(std::move(client))
    , m_timeouts(timeouts) {}

QCoro::Task<> SupabaseDeviceUnlinker::unlink(QString workerId) {
    const Json params{{"p_worker", workerId}};
    co_await _unlinkWith(params);
}

QCoro::Task<> SupabaseDeviceUnlinker::_unlinkWith(Json params) {
    if (!m_client->hasSession()) {
        co_return;
    }
    Json answer;
    std::exception_ptr failure;
    try {
        QCoro::Task<Json> call = m_client->rpc(QStringLiteral("device_unlink_self"), params);
        answer =
            co_await withTimeout(std::move(call), m_timeouts.unlink, SupabaseLinkBackend::timeoutMessage);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        raiseUnlinkFailure(failure);
    }
    // Only a boolean false is a refusal: the text "false", a missing "ok" or an answer that is not
    // an object goes on to the sign-out. Checking this before signing out keeps the session after
    // a wrong PIN, so the user can try again.
    if (answer.is_object() && answer.contains("ok") && answer["ok"] == false) {
        throw DeviceLinkException(wrongPinMessage(answer));
    }
    try {
        QCoro::Task<> signOut = m_client->auth().signOut();
        co_await withTimeout(std::move(signOut), m_timeouts.signOut, SupabaseLinkBackend::timeoutMessage);
    } catch (const std::exception& error) {
        // The backend already let the device go; the session is forgotten here either way.
        qCWarning(backendLog).noquote() << "Could not sign out after unlinking:" << failureReason(error);
    }
}

QCoro::Task<bool> SupabaseDeviceUnlinker::isUnlinked(QString deviceId) {
    // Without a session the answer is true and no request is sent.
    if (!m_client->hasSession()) {
        co_return true;
    }
    try {
        // Asks for the row only if it is both this device and active, so an empty list means
        // unlinked, whether the row is inactive or not returned at all.
        const RestQuery active = RestQuery(QStringLiteral("devices"))
                                     .select(QStringLiteral("id"))
                                     .eq(QStringLiteral("id"), deviceId)
                                     .eq(QStringLiteral("active"), QStringLiteral("true"));
        QCoro::Task<QList<Json>> read = m_client->select(active);
        const QList<Json> rows =
            co_await withTimeout(std::move(read), m_timeouts.check, SupabaseLinkBackend::timeoutMessage);
        co_return rows.isEmpty();
    } catch (const std::exception& error) {
        qCWarning(backendLog).noquote()
            << "Could not check whether the device is still linked:" << failureReason(error);
        // A failed or late read proves nothing, so false covers both "still linked" and "not
        // known".
        co_return false;
    }
}

} // namespace tepali
