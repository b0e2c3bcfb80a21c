#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "tepali_data/device/device_identity.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tepali {

class PasswordRecovery;
class TepaliPrimaryButton;

/// Links the device: answers the stored identity, or fails with the link service's error.
using LinkFunction = std::function<QCoro::Task<DeviceIdentity>(
    QString email, QString password, QString deviceName, std::optional<QString> businessId)>;

/// The page of a device that is not linked yet: an administrator types the account's e-mail
/// ("correo-administrador") and password ("contrasena") and a name for the device
/// ("nombre-equipo"), and presses "Vincular equipo" ("vincular-equipo"). An account of several
/// businesses is asked which one. "¿Olvidaste tu contraseña?" ("olvide-contrasena") resets the
/// password in the recovery sheet. The screen keeps nothing itself: refusals come worded by the
/// link service ("error-vinculo" in red, "aviso-vinculo" in green).
class LinkScreen : public QWidget {
    Q_OBJECT
public:
    LinkScreen(LinkFunction link, std::function<void(DeviceIdentity)> onLinked,
               std::shared_ptr<PasswordRecovery> recovery,
               std::chrono::milliseconds recoveryTick = std::chrono::seconds(1), QWidget* parent = nullptr);

    bool busy() const { return m_busy; }

private:
    QCoro::Task<> _submit(std::optional<QString> businessId);
    QCoro::Task<> _recover();
    void setBusy(bool busy);
    void showMessages(const std::optional<QString>& error, const std::optional<QString>& notice);

    LinkFunction m_link;
    std::function<void(DeviceIdentity)> m_onLinked;
    std::shared_ptr<PasswordRecovery> m_recovery;
    std::chrono::milliseconds m_recoveryTick;
    QLineEdit* m_email;
    QLineEdit* m_password;
    QLineEdit* m_deviceName;
    QPushButton* m_forgot;
    QLabel* m_notice;
    QLabel* m_error;
    TepaliPrimaryButton* m_submit;
    bool m_busy = false;
};

} // namespace tepali
