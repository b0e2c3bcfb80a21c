#pragma once

#include <exception>
#include <memory>

#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_data/backend/backend_client.h"

namespace tepali {

/// The administrator's forgotten password, reset with a code sent by e-mail.
class PasswordRecovery {
public:
    virtual ~PasswordRecovery() = default;
    /// Completes when the backend accepted to send the code.
    virtual QCoro::Task<> sendCode(QString email) = 0;
    /// Completes when the password is set; never leaves the administrator signed in.
    virtual QCoro::Task<> reset(QString code, QString email, QString newPassword) = 0;
};

/// Password recovery on the hosted backend's sign-in service; each operation is abandoned after
/// 30 seconds and its failures become `DeviceLinkException`s with a message for the screen.
class SupabasePasswordRecovery : public PasswordRecovery {
public:
    explicit SupabasePasswordRecovery(std::shared_ptr<BackendClient> client,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(30));

    QCoro::Task<> sendCode(QString email) override;
    QCoro::Task<> reset(QString code, QString email, QString newPassword) override;

    /// The screen's message for a refusal of the sign-in service.
    static DeviceLinkException message(const AuthError& error);

private:
    // Static, holding the client itself: an abandoned reset runs on after this object may be gone.
    static QCoro::Task<> resetSteps(std::shared_ptr<BackendClient> client, QString code, QString email,
                                    QString newPassword);
    static QCoro::Task<> signOutQuietly(std::shared_ptr<BackendClient> client);
    [[noreturn]] static void guard(std::exception_ptr failure);

    std::shared_ptr<BackendClient> m_client;
    std::chrono::milliseconds m_timeout;
};

} // namespace tepali
