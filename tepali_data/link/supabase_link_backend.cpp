/*
 * Carries out the steps of linking a device through one shared `BackendClient`, whose auth session
 * is the state that ties them together. An admin signs in and gets a list of businesses, a code is
 * created for one of them, the session is exchanged for an anonymous one, and the code is claimed.
 * `switchToDeviceSession` drops the admin's session, so whatever needs the admin has to come
 * before it. Each coroutine catches everything and hands it to `_guard`, which turns the failures
 * it recognises into a `DeviceLinkException` and lets the rest through.
 */
#include "tepali_data/link/supabase_link_backend.h"

#include <utility>

#include "tepali_data/backend/backend_errors.h"

namespace tepali {

const QString SupabaseLinkBackend::offlineMessage =
    QStringLiteral("Sin conexión a internet: vincular el equipo necesita internet");
const QString SupabaseLinkBackend::timeoutMessage =
    QStringLiteral("El servidor no respondió. Revisa la conexión e inténtalo otra vez");

// Lower-casing is needed because `_looksOffline` compares with lower-case signs only.
QString lowerCasedText(const std::exception& error) {
    return QString::fromUtf8(error.what()).toLower();
}

SupabaseLinkBackend::SupabaseLinkBackend(std::shared_ptr<BackendClient> client)
    : m_client(std::move(client)) {}

QCoro::Task<QList<AdminBusiness>> SupabaseLinkBackend::signInAdmin(QString email, QString password) {
    try {
        const std::optional<AuthSession> session =
            co_await m_client->auth().signInWithPassword(email, password);
        // Without a user id the membership query below would have nothing to filter by. `_guard`
        // passes this exception on as it is.
        if (!session || session->userId().isEmpty()) {
            throw DeviceLinkException(QStringLiteral("No se pudo iniciar sesión"));
        }
        // "businesses(name)" embeds the related business in each membership row, which saves a
        // second request for the names.
        const RestQuery members =
            RestQuery(QStringLiteral("business_members"))
                .select(QStringLiteral("business_id, role, businesses(name)"))
                .eq(QStringLiteral("user_id"), session->userId())
                .in(QStringLiteral("role"), {QStringLiteral("owner"), QStringLiteral("admin")});
        const QList<Json> rows = co_await m_client->select(members);
        QList<AdminBusiness> businesses;
        for (const Json& row : rows) {
            // The id is mandatory, unlike the name: one row without a text id fails the whole
            // list, because nothing could be linked to it.
            const auto businessId = row.find("business_id");
            if (businessId == row.end() || !businessId->is_string()) {
                throw JsonTypeError(QStringLiteral("La membresía del negocio no trae «business_id»"));
            }
            const auto related = row.find("businesses");
            // The order of the tests matters: `related` is not dereferenced at the end iterator,
            // and "name" is read only once it is known to exist. A row with "business_id" "b1" and
            // "businesses" null is still listed, under the name "Negocio".
            const bool named = related != row.end() && related->is_object() && related->contains("name") &&
                               (*related)["name"].is_string();
            businesses.append(
                AdminBusiness(QString::fromStdString(businessId->get<std::string>()),
                              named ? QString::fromStdString((*related)["name"].get<std::string>())
                                    : QStringLiteral("Negocio")));
        }
        // An account that administers no business gets an empty list here, not an error.
        co_return businesses;
    } catch (...) {
        // `_guard` never returns, so this path needs no `co_return`.
        _guard(std::current_exception());
    }
}

QCoro::Task<QString> SupabaseLinkBackend::createLinkCode(QString app, QString businessId,
                                                         QString deviceName) {
    try {
        const Json params{{"p_business", businessId}, {"p_app", app}, {"p_name", deviceName}};
        const QString function = QStringLiteral("create_device_link");
        // `params` and `function` are named locals, so they live in the coroutine's frame until
        // the awaited call has finished.
        QCoro::Task<Json> call = m_client->rpc(function, params);
        const Json answer = co_await std::move(call);
        // Checked from the outside in, since "code" may only be looked up in an object that has
        // it. A code sent as a number is refused, not converted.
        if (!answer.is_object() || !answer.contains("code") || !answer["code"].is_string()) {
            throw FormatError(QStringLiteral("El servidor no entregó el código de vinculación"));
        }
        co_return QString::fromStdString(answer["code"].get<std::string>());
    } catch (...) {
        _guard(std::current_exception());
    }
}

QCoro::Task<> SupabaseLinkBackend::switchToDeviceSession() {
    try {
        // The admin's session ends first. If the sign-out throws, the anonymous sign-in is not
        // attempted.
        co_await m_client->auth().signOut();
        co_await m_client->auth().signInAnonymously();
    } catch (...) {
        _guard(std::current_exception());
    }
}

QCoro::Task<Json> SupabaseLinkBackend::claim(QString code) {
    try {
        const Json params{{"p_code", code}};
        const QString function = QStringLiteral("claim_device_link");
        QCoro::Task<Json> call = m_client->rpc(function, params);
        const Json answer = co_await std::move(call);
        // Only the outer shape is checked; the fields of the identity are left for the caller to
        // read.
        if (!answer.is_object()) {
            throw FormatError(QStringLiteral("El servidor no entregó la identidad del equipo"));
        }
        co_return answer;
    } catch (...) {
        _guard(std::current_exception());
    }
}

QCoro::Task<> SupabaseLinkBackend::signOutAdmin() {
    try {
        co_await m_client->auth().signOut();
    } catch (...) {
        _guard(std::current_exception());
    }
}

// A substring search that expects lower-cased input: "connection refused by host" matches, while
// "Connection refused" as written would not.
bool SupabaseLinkBackend::_looksOffline(const QString& lowerCasedText) {
    static const QStringList kSigns{"socketexception", "failed host lookup", "clientexception",
                                    "connection refused", "network is unreachable"};
    for (const QString& sign : kSigns) {
        if (lowerCasedText.contains(sign)) {
            return true;
        }
    }
    return false;
}

// Rethrows the stored exception in order to sort it by type. The handlers are tried from top to
// bottom, so the general `std::exception` one has to stay last. Something that is not a
// `std::exception` matches none of them and leaves unchanged.
void SupabaseLinkBackend::_guard(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const DeviceLinkException&) {
        throw;
    } catch (const AuthError& error) {
        // Sign-in errors are told apart mainly by their text. The connection signs go first, so an
        // auth error caused by a lost connection is not reported as a sign-in problem.
        const QString text = error.message().toLower();
        if (_looksOffline(text)) {
            throw DeviceLinkException(offlineMessage);
        }
        if (text.contains(QLatin1String("invalid login credentials"))) {
            throw DeviceLinkException(QStringLiteral("Correo o contraseña incorrectos"));
        }
        if (error.code() == QLatin1String("email_not_confirmed") ||
            text.contains(QLatin1String("email not confirmed"))) {
            throw DeviceLinkException(QStringLiteral("Tu correo todavía no está confirmado: entra al Back "
                                                     "Office y escribe el código que te enviamos"));
        }
        if (text.contains(QLatin1String("anonymous"))) {
            throw DeviceLinkException(QStringLiteral(
                "Activa los inicios de sesión anónimos en Supabase (Authentication → Sign In / Providers)"));
        }
        // An auth error that fits none of the cases keeps the server's own wording after the
        // prefix.
        throw DeviceLinkException(QStringLiteral("No se pudo iniciar sesión: ") + error.message());
    } catch (const RestError& error) {
        throw DeviceLinkException(error.message());
    } catch (const ConnectionLostError&) {
        throw DeviceLinkException(offlineMessage);
    } catch (const TimeoutError&) {
        throw DeviceLinkException(timeoutMessage);
    } catch (const std::exception& error) {
        // The last chance to recognise a lost connection, by text alone. Otherwise the bare
        // `throw` keeps the original type for the caller.
        if (_looksOffline(lowerCasedText(error))) {
            throw DeviceLinkException(offlineMessage);
        }
        throw;
    }
}

} // namespace tepali
