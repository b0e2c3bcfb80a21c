/*
 * Joins mirrored worker rows to their roles and gives the sorted staff list. Roles are read first
 * into a hash by id, since each worker is then looked up there by "role_id". Workers that are
 * inactive or have no known role are passed over before their other keys are read, while a broken
 * key in a row that is used stops the whole build.
 */
#include "tepali_data/staff/staff_mapper.h"

#include <algorithm>
#include <utility>

#include <QHash>

#include "tepali_core/base/json_fields.h"

namespace tepali {
namespace {

// A key missing or of the wrong type raises the same type error.
constexpr const char* kInvalid = "«%1» no es válido en %2";
constexpr JsonRecord kStaffRow{"una fila del personal", JsonErrorKind::type, kInvalid, JsonErrorKind::type,
                               kInvalid};

QStringList permissionCodes(const JsonFields& role) {
    QStringList codes;
    const Json* list = role.list("permissions");
    // A role without the key has no list here and simply gets no permissions.
    for (const Json& element : list != nullptr ? *list : Json::array()) {
        if (!element.is_string()) {
            role.mistyped("permissions");
        }
        codes.append(QString::fromStdString(element.get<std::string>()));
    }
    return codes;
}

struct IndexedRole {
    Role role;
    std::optional<BaseRole> baseRole;
};

} // namespace

const QStringList& StaffMapper::tables() {
    static const QStringList names = {"workers", "roles"};
    return names;
}

QList<StaffCredential> StaffMapper::build(const MirrorTables& rowsByTable) {
    QHash<QString, IndexedRole> roles;
    for (const Json& row : rowsByTable.rows("roles")) {
        const JsonFields role(row, kStaffRow);
        const QString id = role.requiredText("id");
        const QString name = role.requiredText("name");
        const PermissionSet permissions = permissionsFromCodes(permissionCodes(role));
        // A later row with the same id replaces the earlier one. An unknown base role code leaves
        // that field empty but keeps the role.
        roles.insert(id, {Role(name, permissions),
                          tryFromCode<BaseRole>(exactText(row, "base_role").value_or(QString()))});
    }
    QList<StaffCredential> staff;
    for (const Json& row : rowsByTable.rows("workers")) {
        // Only an explicit false drops the worker; a missing or null "active" keeps it.
        if (!isNotFalse(row, "active")) {
            continue;
        }
        const auto roleId = exactText(row, "role_id");
        const auto role = roleId ? roles.constFind(*roleId) : roles.constEnd();
        if (role == roles.constEnd()) {
            continue;
        }
        const JsonFields worker(row, kStaffRow);
        staff.append(StaffCredential(worker.requiredText("id"), worker.requiredText("name"), role->role,
                                     role->baseRole, worker.requiredText("pin_hash")));
    }
    // Workers of the same name keep their row order. The order counts beyond display:
    // `PinVerifier` gives a shared PIN to the first match in its list.
    std::stable_sort(staff.begin(), staff.end(),
                     [](const StaffCredential& a, const StaffCredential& b) { return a.name() < b.name(); });
    return staff;
}

} // namespace tepali
