#pragma once

#include <exception>
#include <memory>

#include <QString>

#include "tepali_data/backend/backend_client.h"
#include "tepali_data/link/link_backend.h"

namespace tepali {

/// The linking steps on the hosted backend: password sign-in, "business_members", the functions
/// "create_device_link" and "claim_device_link", and the switch to an anonymous device session.
/// Every failure goes through `_guard`.
class SupabaseLinkBackend : public LinkBackend {
public:
    explicit SupabaseLinkBackend(std::shared_ptr<BackendClient> client);

    QCoro::Task<QList<AdminBusiness>> signInAdmin(QString email, QString password) override;
    QCoro::Task<QString> createLinkCode(QString app, QString businessId, QString deviceName) override;
    QCoro::Task<> switchToDeviceSession() override;
    QCoro::Task<Json> claim(QString code) override;
    QCoro::Task<> signOutAdmin() override;

    /// Whether a lower-cased error text names a connection failure. The backend services use it
    /// for errors that are not the client's own lost-connection error.
    static bool _looksOffline(const QString& lowerCasedText);

    /// The message for linking without a connection.
    static const QString offlineMessage;
    /// The message for a backend that did not answer in time.
    static const QString timeoutMessage;

private:
    /// Raises the failure as linking reports it to the screen.
    [[noreturn]] static void _guard(std::exception_ptr failure);

    std::shared_ptr<BackendClient> m_client;
};

/// The lower-cased text of any error, for `SupabaseLinkBackend::_looksOffline`.
QString lowerCasedText(const std::exception& error);

} // namespace tepali
