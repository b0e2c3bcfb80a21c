#pragma once

#include <cstddef>
#include <optional>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tepali {

/// What a worker may do; each permission is stored and configured by its code.
enum class Permission {
    productsView,
    productsCreate,
    productsEdit,
    productsDelete,
    productsAvailability,
    ordersCreate,
    ordersVoid,
    paymentsRegister,
    cashView,
    cashOpen,
    cashClose,
    cashMovements,
    tablesManage,
    workersManage,
    rolesManage,
    printersManage,
    reportsView,
    auditView,
    receiptsReprint,
    paymentAlertsView,
    kitchenOperate,
    discountsApply,
};

inline size_t qHash(Permission permission, size_t seed = 0) noexcept { return ::qHash(int(permission), seed); }

using PermissionSet = QSet<Permission>;

/// The 22 permissions in their fixed order.
const QList<Permission>& allPermissions();

/// The stored code, such as "caja.abrir".
QString code(Permission permission);

/// The permission with exactly this code; none for any other text.
std::optional<Permission> permissionFromCode(const QString& code);

/// The permissions named by a role's list of codes; codes that name no permission are ignored.
PermissionSet permissionsFromCodes(const QStringList& codes);

/// The five roles a business role can be based on; each gives a default permission set.
enum class BaseRole { owner, admin, cashier, waiter, kitchen };

inline size_t qHash(BaseRole role, size_t seed = 0) noexcept { return ::qHash(int(role), seed); }

/// The five base roles in their fixed order.
const QList<BaseRole>& allBaseRoles();

/// The code of a role row's "base_role", such as "cashier".
QString code(BaseRole role);

/// The Spanish name shown for the role, such as "Cajero".
QString label(BaseRole role);

/// The base role with exactly this code; none for any other text.
std::optional<BaseRole> baseRoleFromCode(const QString& code);

/// The permissions a worker of this base role has when the business configured none (a new set each call).
PermissionSet defaultPermissions(BaseRole role);

/// A named role of the business with its own permission set.
class Role {
public:
    Role(QString name, PermissionSet permissions);

    /// A role read from its configured codes; unknown codes are ignored.
    static Role fromCodes(QString name, const QStringList& codes);

    const QString& name() const { return m_name; }
    const PermissionSet& permissions() const { return m_permissions; }
    bool can(Permission permission) const { return m_permissions.contains(permission); }

    bool operator==(const Role&) const = default;

private:
    QString m_name;
    PermissionSet m_permissions;
};

} // namespace tepali
