/*
 * Turns JSON about wallet payments into alerts, a feed and claim results, and words them in
 * Spanish for the worker. The feed reads its list through the alert reader and lets its format
 * error pass straight out, so one alert without id or amount loses the whole feed. The remaining
 * keys are read leniently and fall back or stay empty. Ages and silences are worked out from a
 * `now` that the caller passes in, so a text must be asked for again to stay current.
 */
#include "tepali_core/inbox/payment_alert.h"

#include <utility>

#include <QStringList>

#include "tepali_core/base/json_fields.h"
#include "tepali_core/inbox/inbox_record.h"

namespace tepali {
namespace {

constexpr JsonRecord kAlert = inboxRecord("una alerta de pago");

// The silent-phone limit: exactly this long is still fine.
constexpr qint64 silentAfterSeconds = 15 * 60;

// Integer division drops the rest: 95 minutes give "1 h" and 150 give "2 h".
QString hours(qint64 minutes) {
    return QString::number(minutes / 60) + QStringLiteral(" h");
}

} // namespace

PaymentAlert::PaymentAlert(Fields fields)
    : m(std::move(fields)) {}

PaymentAlert PaymentAlert::fromJson(const Json& object, const Clock& clock) {
    const JsonFields alert(object, kAlert);
    Fields fields;
    fields.id = alert.requiredText("id");
    fields.app = lenientTrimmed(object, "app").value_or(QStringLiteral("yape"));
    const auto amount = lenientWhole(object, "monto_cents");
    if (!amount) {
        // missing() raises the format error, so the dereference below is reached only with a
        // value.
        alert.missing("monto_cents");
    }
    fields.amount = Money(*amount);
    fields.date = lenientLocalTime(object, "fecha").value_or(clock.now());
    fields.sender = lenientTrimmed(object, "remitente");
    fields.code = lenientTrimmed(object, "codigo");
    return PaymentAlert(std::move(fields));
}

bool PaymentAlert::isTest() const {
    return m.app == QStringLiteral("prueba");
}

QString PaymentAlert::ago(const QDateTime& now) const {
    // Whole minutes, cut toward zero: 59 s give 0 and a date two minutes ahead of `now` gives -2,
    // and both read "recién".
    const qint64 minutes = m.date.secsTo(now) / 60;
    if (minutes < 1) {
        return QStringLiteral("recién");
    }
    if (minutes < 60) {
        return QStringLiteral("hace %1 min").arg(minutes);
    }
    return QStringLiteral("hace ") + hours(minutes);
}

QString PaymentAlert::agoPrecise(const QDateTime& now) const {
    const qint64 seconds = m.date.secsTo(now);
    if (seconds < 1) {
        return QStringLiteral("recién");
    }
    // From 60 s on the short form takes over: 59 s read "hace 59 s", 60 s read "hace 1 min".
    if (seconds > 59) {
        return ago(now);
    }
    return QStringLiteral("hace %1 s").arg(seconds);
}

PaymentAlertFeed::PaymentAlertFeed(bool active, bool allowed, QList<PaymentAlert> alerts,
                                   std::optional<QDateTime> lastContact)
    : m_active(active)
    , m_allowed(allowed)
    , m_alerts(std::move(alerts))
    , m_lastContact(std::move(lastContact)) {}

PaymentAlertFeed PaymentAlertFeed::fromJson(const Json& object, const Clock& clock) {
    QList<PaymentAlert> alerts;
    const auto list = object.find("alertas");
    // A missing "alertas", or one that is not an array, leaves an empty list instead of failing.
    if (list != object.end() && list->is_array()) {
        for (const Json& element : *list) {
            if (element.is_object()) {
                alerts.append(PaymentAlert::fromJson(element, clock));
            }
        }
    }
    // Comparing the optionals sets opposite defaults: an absent "activo" does not equal true and
    // gives inactive, an absent "permiso" differs from false and gives allowed.
    return PaymentAlertFeed(optionalBool(object, "activo") == true, optionalBool(object, "permiso") != false,
                            std::move(alerts), lenientLocalTime(object, "ultimo_contacto"));
}

bool PaymentAlertFeed::notifies(const PermissionSet& permissions) {
    return permissions.contains(Permission::paymentsRegister) &&
           permissions.contains(Permission::paymentAlertsView);
}

std::optional<QString> PaymentAlertFeed::silentWarning(const QDateTime& now) const {
    if (!m_active || !m_allowed || !m_lastContact) {
        return std::nullopt;
    }
    const qint64 seconds = m_lastContact->secsTo(now);
    // Compared in seconds, before the cut to minutes: 900 s pass, while 901 s already warn and
    // read "15 min".
    if (seconds <= silentAfterSeconds) {
        return std::nullopt;
    }
    const qint64 minutes = seconds / 60;
    const QString elapsed = minutes < 60 ? QStringLiteral("%1 min").arg(minutes) : hours(minutes);
    return QStringLiteral("El celular de alertas no da señales desde hace ") + elapsed +
           QStringLiteral(
               ": revisa que esté prendido, con internet y con Tepali Alertas abierto. Mientras tanto, "
               "confirma el Yape en el celular.");
}

AlertClaimResult::AlertClaimResult(bool ok, std::optional<QString> worker, std::optional<QString> device)
    : m_ok(ok)
    , m_worker(std::move(worker))
    , m_device(std::move(device)) {}

AlertClaimResult AlertClaimResult::fromJson(const Json& object) {
    return AlertClaimResult(optionalBool(object, "ok") == true, lenientTrimmed(object, "trabajador"),
                            lenientTrimmed(object, "equipo"));
}

QString AlertClaimResult::takenMessage() const {
    QStringList parts;
    if (m_worker) {
        parts << *m_worker;
    }
    if (m_device) {
        parts << QStringLiteral("en ") + *m_device;
    }
    // Joining copes with either part missing: a device alone gives "en Caja 2", and no parts give
    // the empty text that selects the sentence without a name.
    const QString who = parts.join(u' ');
    if (who.isEmpty()) {
        return QStringLiteral("Ese Yape ya se usó en otro cobro");
    }
    return QStringLiteral("Ese Yape ya lo usó ") + who;
}

} // namespace tepali
