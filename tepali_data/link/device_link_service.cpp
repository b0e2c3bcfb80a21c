/*
 * Links the device in two phases that run under different sessions. In the first the administrator
 * signs in, a business is chosen and a link code is created; a failure there, or in the switch to
 * the device's session, signs the administrator out and is then rethrown. In the second the device
 * claims the code, and the identity is stored.
 */
#include "tepali_data/link/device_link_service.h"

#include <exception>
#include <utility>

#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"

namespace tepali {

namespace {

// A given id must be among the account's businesses, even when there is only one. Without an id a
// single business is taken as it is, and several raise the exception that carries the list.
QString chooseBusiness(const QList<AdminBusiness>& businesses, const std::optional<QString>& businessId) {
    if (businesses.isEmpty()) {
        throw DeviceLinkException(QStringLiteral("Esta cuenta no administra ningún negocio"));
    }
    if (!businessId) {
        if (businesses.size() == 1) {
            return businesses.constFirst().businessId();
        }
        throw ChooseBusinessException(businesses);
    }
    for (const AdminBusiness& business : businesses) {
        if (business.businessId() == *businessId) {
            return business.businessId();
        }
    }
    throw DeviceLinkException(QStringLiteral("Esta cuenta no administra ese negocio"));
}

} // namespace

DeviceLinkService::DeviceLinkService(std::shared_ptr<LinkBackend> backend,
                                     std::shared_ptr<DeviceSettingsStore> settings)
    : m_backend(std::move(backend))
    , m_settings(std::move(settings)) {}

QCoro::Task<DeviceIdentity> DeviceLinkService::link(std::optional<QString> businessId, QString deviceName,
                                                    QString email, QString password) {
    const QString name = deviceName.trimmed();
    const QString trimmedEmail = email.trimmed();
    // The password is tested as typed, because spaces may belong to it. This check precedes the
    // one for the name, so an entirely blank form gets this message.
    if (trimmedEmail.isEmpty() || password.isEmpty()) {
        throw DeviceLinkException(QStringLiteral("Escribe el correo y la contraseña del administrador"));
    }
    if (name.isEmpty()) {
        throw DeviceLinkException(QStringLiteral("Ponle un nombre a este equipo, por ejemplo «Caja 1»"));
    }

    QString code;
    // The exception is kept for later because co_await is not allowed inside a catch handler, and
    // signing out has to be awaited.
    std::exception_ptr failure;
    try {
        const QList<AdminBusiness> businesses = co_await m_backend->signInAdmin(trimmedEmail, password);
        const QString chosen = chooseBusiness(businesses, businessId);
        const QString app = QStringLiteral("pos");
        QCoro::Task<QString> creating = m_backend->createLinkCode(app, chosen, name);
        code = co_await std::move(creating);
        co_await m_backend->switchToDeviceSession();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The administrator's session must not outlive a failed attempt.
        try {
            co_await m_backend->signOutAdmin();
        } catch (const std::exception& error) {
            // The step's own failure is what the administrator needs to read.
            qCWarning(backendLog).noquote()
                << "Could not sign the administrator out after a failed link:" << failureReason(error);
        }
        // Rethrowing the stored exception keeps its type, so a ChooseBusinessException still
        // arrives with its list.
        std::rethrow_exception(failure);
    }

    const Json identityJson = co_await m_backend->claim(code);
    const DeviceIdentity identity = DeviceIdentity::fromJson(identityJson);
    // Saving comes last, so a failed claim or an unreadable answer leaves no new identity stored.
    co_await m_settings->saveIdentity(identity);
    co_return identity;
}

} // namespace tepali
