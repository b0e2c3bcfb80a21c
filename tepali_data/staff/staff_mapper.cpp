#include "tepali_data/staff/staff_mapper.h"

#include <algorithm>
#include <utility>

#include <QHash>

#include "tepali_core/base/errors.h"
#include "tepali_data/catalog/row_fields.h"

namespace tepali {
namespace {

[[noreturn]] void fail(const char* key) {
    throw JsonTypeError(
        QStringLiteral("«%1» no es válido en una fila del personal").arg(QString::fromUtf8(key)));
}

QString requiredText(const Json& row, const char* key) {
    const auto value = exactText(row, key);
    if (!value) {
        fail(key);
    }
    return *value;
}

QStringList permissionCodes(const Json& row) {
    const Json value = row_fields::valueOf(row, "permissions");
    QStringList codes;
    if (value.is_null()) {
        return codes;
    }
    if (!value.is_array()) {
        fail("permissions");
    }
    for (const Json& element : value) {
        if (!element.is_string()) {
            fail("permissions");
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
        const QString id = requiredText(row, "id");
        const QString name = requiredText(row, "name");
        const PermissionSet permissions = permissionsFromCodes(permissionCodes(row));
        roles.insert(id, {Role(name, permissions),
                          tryFromCode<BaseRole>(exactText(row, "base_role").value_or(QString()))});
    }
    QList<StaffCredential> staff;
    for (const Json& row : rowsByTable.rows("workers")) {
        if (!row_fields::active(row)) {
            continue;
        }
        const auto roleId = exactText(row, "role_id");
        const auto role = roleId ? roles.constFind(*roleId) : roles.constEnd();
        if (role == roles.constEnd()) {
            continue;
        }
        staff.append(StaffCredential(requiredText(row, "id"), requiredText(row, "name"), role->role,
                                     role->baseRole, requiredText(row, "pin_hash")));
    }
    std::stable_sort(staff.begin(), staff.end(),
                     [](const StaffCredential& a, const StaffCredential& b) { return a.name() < b.name(); });
    return staff;
}

} // namespace tepali
