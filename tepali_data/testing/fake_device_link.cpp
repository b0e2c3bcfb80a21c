/*
 * Plays the backend's side of linking a device to a business, over rows of the fake tables. A code
 * made by an administrator becomes a row of device_links; claiming it writes a row of devices for
 * the calling user and marks the code as used, and unlinking later finds that device by the same
 * user id. A member with a suitable role has to be stored first, which addBusinessMember does, and
 * calls are answered only once installDeviceLinkFunctions has registered the functions.
 */
#include "tepali_data/testing/fake_device_link.h"

#include <QUuid>

#include "tepali_core/base/json_fields.h"
#include "tepali_data/testing/fake_backend.h"

namespace tepali::test {

namespace {

QString param(const FakeCall& call, const char* key) {
    return optionalText(call.params, key).value_or(QString());
}

// A membership without user_id or business_id matches nobody, because an empty optional equals no
// text, not even an empty one.
bool administers(FakeBackend& backend, const QString& userId, const QString& businessId) {
    for (const Json& member : backend.tables().rows(QStringLiteral("business_members"))) {
        const QString role = optionalText(member, "role").value_or(QString());
        if (optionalText(member, "user_id") == userId && optionalText(member, "business_id") == businessId &&
            (role == QLatin1String("owner") || role == QLatin1String("admin"))) {
            return true;
        }
    }
    return false;
}

Json createDeviceLink(FakeBackend& backend, const FakeCall& call) {
    const QString businessId = param(call, "p_business");
    if (call.userId.isEmpty() || !administers(backend, call.userId, businessId)) {
        throw restRefusal(403, QStringLiteral("42501"), QStringLiteral("No administras este negocio"));
    }
    // Id128 writes the UUID as 32 hexadecimal digits without braces or dashes, so the first eight
    // are all usable. The code doubles as the row's id, which lets the claim find it with a lookup
    // by id.
    const QString code = QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
    backend.tables().put(QStringLiteral("device_links"), Json{{"id", code},
                                                              {"business_id", businessId},
                                                              {"app", param(call, "p_app")},
                                                              {"name", param(call, "p_name")},
                                                              {"claimed", false}});
    return Json{{"code", code}};
}

Json claimDeviceLink(FakeBackend& backend, const FakeCall& call) {
    if (call.userId.isEmpty()) {
        throw restRefusal(401, QStringLiteral("42501"),
                          QStringLiteral("permission denied for function claim_device_link"));
    }
    const auto link = backend.tables().row(QStringLiteral("device_links"), param(call, "p_code"));
    // A row without "claimed" counts as used, so a link put in by hand needs "claimed" false. It
    // also needs "name" and "app": the const operator[] below requires both keys to exist.
    if (!link || link->value("claimed", true)) {
        throw restRefusal(400, QStringLiteral("P0001"),
                          QStringLiteral("Código de vinculación inválido o vencido"));
    }
    const QString businessId = optionalText(*link, "business_id").value_or(QString());
    const auto business = backend.tables().row(QStringLiteral("businesses"), businessId);
    // Counts the devices of all businesses, unlinked ones included, since unlinking leaves the row
    // in place. Number 3 gives series P03 and letter C; number 27 gives P27 and starts the letters
    // again at A.
    const int number = int(backend.tables().rows(QStringLiteral("devices")).size()) + 1;
    const QString deviceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString series = QStringLiteral("P%1").arg(number, 2, 10, QLatin1Char('0'));
    const QString letter = QString(QChar(u'A' + (number - 1) % 26));
    backend.tables().put(QStringLiteral("devices"), Json{
                                                        {"id", deviceId},
                                                        {"business_id", businessId},
                                                        {"name", (*link)["name"]},
                                                        {"app", (*link)["app"]},
                                                        {"active", true},
                                                        {"user_id", call.userId},
                                                        {"receipt_series", series},
                                                        {"order_letter", letter},
                                                        {"sync_seq", backend.tables().nextSyncSeq()},
                                                    });
    // Marked once the device is stored, so that a second claim of the same code ends in the
    // refusal above.
    backend.tables().update(QStringLiteral("device_links"), param(call, "p_code"), Json{{"claimed", true}});
    return Json{
        {"business_id", businessId},
        {"business_name", business ? optionalText(*business, "name").value_or(QStringLiteral("Negocio"))
                                   : QStringLiteral("Negocio")},
        {"device_id", deviceId},
        {"app", (*link)["app"]},
        {"device_name", (*link)["name"]},
        {"receipt_series", series},
        {"order_letter", letter},
    };
}

Json unlinkSelf(FakeBackend& backend, const FakeCall& call) {
    // rows() answers a copy, so the update inside the loop does not disturb the list being walked.
    // The first active device of the caller ends the search; a call without a signed-in user
    // matches none and is refused.
    for (const Json& device : backend.tables().rows(QStringLiteral("devices"))) {
        if (!call.userId.isEmpty() && optionalText(device, "user_id") == call.userId &&
            device.value("active", false)) {
            backend.tables().update(QStringLiteral("devices"), optionalText(device, "id").value_or(QString()),
                                    Json{{"active", false}, {"sync_seq", backend.tables().nextSyncSeq()}});
            return Json{{"ok", true}};
        }
    }
    throw restRefusal(400, QStringLiteral("P0001"), QStringLiteral("Este equipo no está vinculado"));
}

} // namespace

void installDeviceLinkFunctions(FakeBackend& backend) {
    // device_links is not among the tables declared from the start, and a select on it before the
    // first code would be refused as an unknown table.
    backend.tables().declare(QStringLiteral("device_links"));
    backend.setRpc(QStringLiteral("create_device_link"), createDeviceLink);
    backend.setRpc(QStringLiteral("claim_device_link"), claimDeviceLink);
    backend.setRpc(QStringLiteral("device_unlink_self"), unlinkSelf);
}

QString addBusinessMember(FakeBackend& backend, const QString& businessId, const QString& businessName,
                          const QString& email, const QString& password, const QString& role) {
    // An existing business keeps its stored name, and businessName is ignored.
    if (!backend.tables().row(QStringLiteral("businesses"), businessId)) {
        backend.tables().put(
            QStringLiteral("businesses"),
            Json{{"id", businessId}, {"name", businessName}, {"sync_seq", backend.tables().nextSyncSeq()}});
    }
    QString userId;
    // Accounts are recognised by a stored membership in any business, not by asking auth().
    // Memberships added here hold the e-mail in lower case, so the comparison uses lower case too.
    for (const Json& member : backend.tables().rows(QStringLiteral("business_members"))) {
        if (optionalText(member, "email") == email.toLower()) {
            userId = optionalText(member, "user_id").value_or(QString());
        }
    }
    // An account found above keeps its password; the one passed in is then unused.
    if (userId.isEmpty()) {
        userId = backend.auth().addUser(email, password);
    }
    backend.tables().put(QStringLiteral("business_members"),
                         Json{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                              {"business_id", businessId},
                              {"user_id", userId},
                              {"role", role},
                              {"email", email.toLower()}});
    return userId;
}

} // namespace tepali::test
