/*
 * Builds permission sets either from a role's configured codes or from the defaults of its base
 * role. Role keeps the resulting set, not the codes, so ignored codes cannot be recovered from it.
 */
#include "tepali_core/staff/permissions.h"

#include <utility>

namespace tepali {

PermissionSet permissionsFromCodes(const QStringList& codes) {
    PermissionSet permissions;
    for (const QString& text : codes) {
        // Skipping an unknown code keeps the rest of the role usable; repeated codes collapse in
        // the set.
        if (const auto permission = tryFromCode<Permission>(text)) {
            permissions.insert(*permission);
        }
    }
    return permissions;
}

PermissionSet defaultPermissions(BaseRole role) {
    const QList<Permission> all = valuesOf<Permission>();
    switch (role) {
    case BaseRole::owner:
        return PermissionSet(all.cbegin(), all.cend());
    case BaseRole::admin: {
        // Starts from the full set and takes two away, so a newly added permission reaches admins
        // unless it is removed here too.
        PermissionSet permissions(all.cbegin(), all.cend());
        permissions.remove(Permission::rolesManage);
        permissions.remove(Permission::auditView);
        return permissions;
    }
    case BaseRole::cashier:
        return {Permission::productsView,      Permission::productsAvailability,
                Permission::ordersCreate,      Permission::paymentsRegister,
                Permission::cashView,          Permission::cashOpen,
                Permission::cashClose,         Permission::cashMovements,
                Permission::paymentAlertsView, Permission::discountsApply};
    case BaseRole::waiter:
        return {Permission::productsView, Permission::ordersCreate};
    case BaseRole::kitchen:
        return {Permission::kitchenOperate};
    }
    // Each BaseRole returns above; a new one needs its own case, since reaching this point is
    // undefined behaviour.
    Q_UNREACHABLE();
}

Role::Role(QString name, PermissionSet permissions)
    : m_name(std::move(name))
    , m_permissions(std::move(permissions)) {}

Role Role::fromCodes(QString name, const QStringList& codes) {
    return Role(std::move(name), permissionsFromCodes(codes));
}

} // namespace tepali
