/*
 * Resets a forgotten password with an e-mailed code and turns failures into messages for the
 * screen. Each public operation runs its request under one time-out and hands whatever is thrown
 * to a common handler, which sorts it by type and reads the sign-in service's refusals by code and
 * text. A reset verifies the code, changes the password and then signs out, whether or not the
 * change worked.
 */
#include "tepali_data/link/password_recovery.h"

#include <utility>

#include <QRegularExpression>

#include "tepali_data/backend/backend_errors.h"
#include "tepali_data/link/supabase_link_backend.h"
#include "tepali_data/async/with_timeout.h"
#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"

namespace tepali {

namespace {

const QString kRecoveryOffline = QStringLiteral("Sin conexión a internet");

// Recognized by code or, failing that, by wording; the message is lower-cased first because the
// comparison is case-sensitive.
bool isSamePassword(const AuthError& error) {
    return error.code() == QLatin1String("same_password") ||
           error.message().toLower().contains(QLatin1String("should be different"));
}

} // namespace

SupabasePasswordRecovery::SupabasePasswordRecovery(std::shared_ptr<BackendClient> client,
                                                   std::chrono::milliseconds timeout)
    : m_client(std::move(client))
    , m_timeout(timeout) {}

QCoro::Task<> SupabasePasswordRecovery::sendCode(QString email) {
    try {
        QCoro::Task<> request = m_client->auth().resetPasswordForEmail(email.trimmed());
        co_await withTimeout(std::move(request), m_timeout, SupabaseLinkBackend::timeoutMessage);
    } catch (...) {
        guard(std::current_exception());
    }
}

QCoro::Task<> SupabasePasswordRecovery::reset(QString code, QString email, QString newPassword) {
    try {
        // All the steps form one task, so the time-out covers verifying, changing and signing out
        // together, not each of them.
        QCoro::Task<> steps = resetSteps(m_client, code, email, newPassword);
        co_await withTimeout(std::move(steps), m_timeout, SupabaseLinkBackend::timeoutMessage);
    } catch (...) {
        guard(std::current_exception());
    }
}

// The order is fixed: the verified code gives the session under which the password is changed. A
// refused code throws before any of the later steps. Only the e-mail and the code are trimmed,
// since spaces can be part of a password.
QCoro::Task<> SupabasePasswordRecovery::resetSteps(std::shared_ptr<BackendClient> client, QString code,
                                                   QString email, QString newPassword) {
    const QString trimmedEmail = email.trimmed();
    const QString trimmedCode = code.trimmed();
    QCoro::Task<AuthSession> verifying = client->auth().verifyRecoveryCode(trimmedEmail, trimmedCode);
    co_await std::move(verifying);
    // Kept here because C++ does not allow co_await inside a handler, and the sign-out has to run
    // before the failure goes on.
    std::exception_ptr failure;
    try {
        co_await client->auth().updatePassword(newPassword);
    } catch (const AuthError& error) {
        // Choosing the password already in use counts as success, as the account ends up with the
        // password that was asked for.
        if (!isSamePassword(error)) {
            // Built here and not in guard, because only this step needs the advice to request
            // another code. A password that is too short gives "La contraseña debe tener al menos
            // 6 caracteres. Pide un código nuevo para intentarlo otra vez".
            failure = std::make_exception_ptr(
                DeviceLinkException(message(error).message() +
                                    QStringLiteral(". Pide un código nuevo para intentarlo otra vez")));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    co_await signOutQuietly(client);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Logs a failed sign-out instead of passing it on, so it can neither turn a finished reset into an
// error nor hide the failure that resetSteps is holding.
QCoro::Task<> SupabasePasswordRecovery::signOutQuietly(std::shared_ptr<BackendClient> client) {
    try {
        co_await client->auth().signOut();
    } catch (const std::exception& error) {
        // The session is already forgotten here; the service ends it on its own later.
        qCWarning(backendLog).noquote() << "Could not end the recovery session:" << failureReason(error);
    }
}

// The first match wins, so the order of the checks matters: "SocketException: Connection refused"
// is reported as offline even with the code "unexpected_failure". The text patterns are in lower
// case to match the lowered text, while codes are compared as they come. An empty code is fine,
// since "Invalid OTP" is found by its text alone.
DeviceLinkException SupabasePasswordRecovery::message(const AuthError& error) {
    const QString code = error.code();
    const QString text = error.message().toLower();
    if (SupabaseLinkBackend::_looksOffline(text)) {
        return DeviceLinkException(kRecoveryOffline);
    }
    if (code == QLatin1String("otp_expired") || text.contains(QLatin1String("token has expired")) ||
        text.contains(QLatin1String("otp"))) {
        return DeviceLinkException(
            QStringLiteral("El código no es correcto o ya venció: revísalo o pide otro"));
    }
    if (code.startsWith(QLatin1String("over_")) || text.contains(QLatin1String("rate limit")) ||
        text.contains(QLatin1String("security purposes"))) {
        // "after 37 seconds" captures 37, and the optional "s" lets "after 1 second" match too. A
        // limit that names no number of seconds gets the general message below.
        static const QRegularExpression kAfterSeconds(QStringLiteral("after (\\d+) seconds?"));
        const QRegularExpressionMatch wait = kAfterSeconds.match(text);
        if (wait.hasMatch()) {
            return DeviceLinkException(QStringLiteral("Espera ") + wait.captured(1) +
                                       QStringLiteral(" segundos antes de pedir otro código"));
        }
        return DeviceLinkException(QStringLiteral("Espera un momento antes de pedir otro código"));
    }
    if (code == QLatin1String("weak_password") || text.contains(QLatin1String("password"))) {
        return DeviceLinkException(QStringLiteral("La contraseña debe tener al menos 6 caracteres"));
    }
    if (code.startsWith(QLatin1String("hook")) || text.contains(QLatin1String("sending")) ||
        text.contains(QLatin1String("hook"))) {
        return DeviceLinkException(
            QStringLiteral("No se pudo enviar el correo. Inténtalo otra vez en un momento"));
    }
    return DeviceLinkException(QStringLiteral("No se pudo cambiar la contraseña: ") + error.message());
}

// DeviceLinkException is caught first and passes untouched, which keeps the advice added by
// resetSteps. Other exceptions become a message if their type or text is known here; a
// std::exception that does not look offline is rethrown as it is.
void SupabasePasswordRecovery::guard(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const DeviceLinkException&) {
        throw;
    } catch (const AuthError& error) {
        throw message(error);
    } catch (const ConnectionLostError&) {
        throw DeviceLinkException(kRecoveryOffline);
    } catch (const TimeoutError&) {
        throw DeviceLinkException(SupabaseLinkBackend::timeoutMessage);
    } catch (const std::exception& error) {
        if (SupabaseLinkBackend::_looksOffline(lowerCasedText(error))) {
            throw DeviceLinkException(kRecoveryOffline);
        }
        throw;
    }
}

} // namespace tepali
