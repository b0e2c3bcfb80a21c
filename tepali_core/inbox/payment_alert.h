#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

#include "tepali_core/base/clock.h"
#include "tepali_core/base/json.h"
#include "tepali_core/base/money.h"
#include "tepali_core/staff/permissions.h"

namespace tepali {

/// One incoming wallet payment relayed by the business's alerts phone.
class PaymentAlert {
public:
    struct Fields {
        QString id{};
        /// The wallet app that sent it; "prueba" marks a test alert.
        QString app{};
        Money amount{};
        /// Local time.
        QDateTime date{};
        /// The payer's name as the notification shows it.
        std::optional<QString> sender{};
        /// The operation code of the notification.
        std::optional<QString> code{};

        bool operator==(const Fields&) const = default;
    };

    explicit PaymentAlert(Fields fields);

    /// Requires a text "id" and an amount "monto_cents" (a number or a numeric text, truncated to whole
    /// céntimos), else raises a format error. A blank
    /// or missing "app" is "yape"; a missing or unreadable "fecha" dates the alert at the clock's now.
    static PaymentAlert fromJson(const Json& object, const Clock& clock = *Clock::system());

    const QString& id() const { return m.id; }
    const QString& app() const { return m.app; }
    Money amount() const { return m.amount; }
    const QDateTime& date() const { return m.date; }
    const std::optional<QString>& sender() const { return m.sender; }
    const std::optional<QString>& code() const { return m.code; }

    bool isTest() const;

    /// "recién", "hace 12 min", "hace 1 h", "hace 3 h": the age in whole minutes or hours.
    QString ago(const QDateTime& now) const;
    /// "hace 30 s" below a minute; otherwise as `ago`.
    QString agoPrecise(const QDateTime& now) const;

    bool operator==(const PaymentAlert&) const = default;

private:
    Fields m;
};

/// The recent alerts of the business and the state of its alerts phone.
class PaymentAlertFeed {
public:
    PaymentAlertFeed(bool active, bool allowed, QList<PaymentAlert> alerts,
                     std::optional<QDateTime> lastContact);

    /// "activo" yes only for true; "permiso" no only for false; each object of "alertas" read as an
    /// alert (a broken one fails the whole feed), other elements skipped; "ultimo_contacto" as local time.
    static PaymentAlertFeed fromJson(const Json& object, const Clock& clock = *Clock::system());

    bool active() const { return m_active; }
    bool allowed() const { return m_allowed; }
    const QList<PaymentAlert>& alerts() const { return m_alerts; }
    /// When the alerts phone last reported to the backend.
    const std::optional<QDateTime>& lastContact() const { return m_lastContact; }

    /// A worker is notified of alerts when allowed both to register payments and to view alerts.
    static bool notifies(const PermissionSet& permissions);

    /// The warning for a phone that has been silent more than 15 minutes; none while the feed is
    /// inactive, not allowed or has never heard from the phone.
    std::optional<QString> silentWarning(const QDateTime& now) const;

private:
    bool m_active;
    bool m_allowed;
    QList<PaymentAlert> m_alerts;
    std::optional<QDateTime> m_lastContact;
};

/// The answer to claiming an alert for a sale.
class AlertClaimResult {
public:
    AlertClaimResult(bool ok, std::optional<QString> worker, std::optional<QString> device);

    /// "ok" yes only for true; "trabajador" and "equipo" when non-blank texts.
    static AlertClaimResult fromJson(const Json& object);

    bool ok() const { return m_ok; }
    /// Who had already used the alert.
    const std::optional<QString>& worker() const { return m_worker; }
    /// On which device.
    const std::optional<QString>& device() const { return m_device; }

    /// The refusal of a claim on an alert already used: "Ese Yape ya lo usó Rosa en Caja 2".
    QString takenMessage() const;

private:
    bool m_ok;
    std::optional<QString> m_worker;
    std::optional<QString> m_device;
};

} // namespace tepali
