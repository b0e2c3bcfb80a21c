#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tepali {

class PasswordRecovery;
class TepaliCodeField;
class TepaliPrimaryButton;

/// Resets a forgotten administrator password with a code sent by e-mail. First the e-mail
/// ("correo-recuperacion") and "Enviar código"; then the six-digit code, the new password twice
/// ("contrasena-nueva", "repite-contrasena"), "Cambiar contraseña" and, once the 60 seconds have run
/// out, "Reenviar código" ("reenviar-codigo"). Pops the new password once the backend has set it.
class RecoverySheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCooldownSeconds = 60;

    /// `tick` is the countdown's second.
    RecoverySheet(std::shared_ptr<PasswordRecovery> recovery, const QString& email,
                  std::chrono::milliseconds tick = std::chrono::seconds(1), QWidget* parent = nullptr);

    bool codeSent() const { return m_codeSent; }
    /// As tall as everything the stage shows, so that the sheet does not squeeze it.
    QSize sizeHint() const override;
    int cooldown() const { return m_cooldown; }

Q_SIGNALS:
    /// The password was changed to `password`.
    void changed(const QString& password);

private:
    void _send();
    void _change();
    /// Runs one backend step unless one is under way; its refusal becomes the red message.
    QCoro::Task<> _run(std::function<QCoro::Task<>()> step, std::function<void()> onDone);
    void _startCooldown();
    void refresh();
    /// Has the sheet place itself again once the content's height changed.
    void fitSheet();

    std::shared_ptr<PasswordRecovery> m_recovery;
    std::chrono::milliseconds m_tick;
    QWidget* m_content;
    QLabel* m_title;
    QLabel* m_text;
    QLabel* m_info;
    QLabel* m_error;
    QString m_errorText;
    QString m_infoText;
    QWidget* m_firstStage;
    QWidget* m_secondStage;
    QLineEdit* m_email;
    TepaliCodeField* m_code;
    QLineEdit* m_password;
    QLineEdit* m_repeat;
    TepaliPrimaryButton* m_main;
    QPushButton* m_resend;
    bool m_codeSent = false;
    bool m_busy = false;
    int m_cooldown = 0;
    QPointer<QTimer> m_cooldownTimer;
};

/// Opens the recovery sheet over `context` and answers the new password, or none when dismissed.
QCoro::Task<std::optional<QString>> openRecoverySheet(QWidget* context,
                                                      std::shared_ptr<PasswordRecovery> recovery,
                                                      QString email, std::chrono::milliseconds tick);

} // namespace tepali
