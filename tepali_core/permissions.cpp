/*
 * Ties the permission and base role enums to their stored codes through two constant tables, which
 * the lookups scan from top to bottom. Turning an enum into text requires a matching row, whereas
 * turning text into an enum may fail and then gives no value. Role::fromCodes builds on this by
 * passing its codes through permissionsFromCodes, which drops the ones it cannot match. The
 * default sets don't depend on stored codes: owner and admin start from the whole permission
 * table, the other roles from fixed lists.
 */
#include "tepali_core/permissions.h"

#include <utility>

namespace tepali {
namespace {

struct PermissionRow {
    Permission value;
    const char* code;
};

// Row order is the order allPermissions() returns. A new enum value needs a row here, or code()
// runs past the loop into Q_UNREACHABLE, which is undefined behaviour.
constexpr PermissionRow permissionTable[] = {
    {Permission::productsView, "productos.ver"},
    {Permission::productsCreate, "productos.crear"},
    {Permission::productsEdit, "productos.editar"},
    {Permission::productsDelete, "productos.eliminar"},
    {Permission::productsAvailability, "productos.disponibilidad"},
    {Permission::ordersCreate, "pedidos.crear"},
    {Permission::ordersVoid, "pedidos.anular"},
    {Permission::paymentsRegister, "cobros.registrar"},
    {Permission::cashView, "caja.ver"},
    {Permission::cashOpen, "caja.abrir"},
    {Permission::cashClose, "caja.cerrar"},
    {Permission::cashMovements, "caja.movimientos"},
    {Permission::tablesManage, "mesas.administrar"},
    {Permission::workersManage, "trabajadores.administrar"},
    {Permission::rolesManage, "roles.administrar"},
    {Permission::printersManage, "impresoras.administrar"},
    {Permission::reportsView, "reportes.ver"},
    {Permission::auditView, "auditoria.ver"},
    {Permission::receiptsReprint, "recibos.reimprimir"},
    {Permission::paymentAlertsView, "alertas.ver"},
    {Permission::kitchenOperate, "cocina.operar"},
    {Permission::discountsApply, "descuentos.aplicar"},
};

struct BaseRoleRow {
    BaseRole value;
    const char* code;
    const char* label;
};

constexpr BaseRoleRow baseRoleTable[] = {
    {BaseRole::owner, "owner", "Propietario"},
    {BaseRole::admin, "admin", "Administrador"},
    {BaseRole::cashier, "cashier", "Cajero"},
    {BaseRole::waiter, "waiter", "Mozo"},
    {BaseRole::kitchen, "kitchen", "Cocina"},
};

// The reference stays valid for the whole run because it points into the constant table. As with
// permissions, each BaseRole value must have its row.
const BaseRoleRow& rowOf(BaseRole role) {
    for (const auto& row : baseRoleTable) {
        if (row.value == role) {
            return row;
        }
    }
    Q_UNREACHABLE();
}

} // namespace

const QList<Permission>& allPermissions() {
    // Built once, on the first call; later calls return a reference to the same list.
    static const QList<Permission> all = [] {
        QList<Permission> list;
        for (const auto& row : permissionTable) {
            list.append(row.value);
        }
        return list;
    }();
    return all;
}

QString code(Permission permission) {
    for (const auto& row : permissionTable) {
        if (row.value == permission) {
            return QString::fromLatin1(row.code);
        }
    }
    Q_UNREACHABLE();
}

std::optional<Permission> permissionFromCode(const QString& code) {
    for (const auto& row : permissionTable) {
        // The comparison is case-sensitive and trims nothing, so "caja.abrir" matches but
        // "Caja.abrir" does not.
        if (code == QLatin1String(row.code)) {
            return row.value;
        }
    }
    return std::nullopt;
}

PermissionSet permissionsFromCodes(const QStringList& codes) {
    PermissionSet permissions;
    for (const QString& text : codes) {
        // Since the result is a set, a code listed twice counts once: "caja.ver", "caja.ver", "x"
        // gives one permission.
        if (const auto permission = permissionFromCode(text)) {
            permissions.insert(*permission);
        }
    }
    return permissions;
}

const QList<BaseRole>& allBaseRoles() {
    static const QList<BaseRole> all = [] {
        QList<BaseRole> list;
        for (const auto& row : baseRoleTable) {
            list.append(row.value);
        }
        return list;
    }();
    return all;
}

QString code(BaseRole role) { return QString::fromLatin1(rowOf(role).code); }

QString label(BaseRole role) { return QString::fromUtf8(rowOf(role).label); }

std::optional<BaseRole> baseRoleFromCode(const QString& code) {
    for (const auto& row : baseRoleTable) {
        if (code == QLatin1String(row.code)) {
            return row.value;
        }
    }
    return std::nullopt;
}

PermissionSet defaultPermissions(BaseRole role) {
    switch (role) {
    case BaseRole::owner:
        return PermissionSet(allPermissions().cbegin(), allPermissions().cend());
    case BaseRole::admin: {
        PermissionSet permissions(allPermissions().cbegin(), allPermissions().cend());
        // Starting from the full set means a permission added to the table reaches admins unless
        // it is removed here. With 22 rows, an admin gets 20.
        permissions.remove(Permission::rolesManage);
        permissions.remove(Permission::auditView);
        return permissions;
    }
    case BaseRole::cashier:
        // This list and the two below are closed: a new permission stays out of these roles until
        // it is added by hand.
        return {Permission::productsView,   Permission::productsAvailability, Permission::ordersCreate,
                Permission::paymentsRegister, Permission::cashView,           Permission::cashOpen,
                Permission::cashClose,      Permission::cashMovements,        Permission::paymentAlertsView,
                Permission::discountsApply};
    case BaseRole::waiter:
        return {Permission::productsView, Permission::ordersCreate};
    case BaseRole::kitchen:
        return {Permission::kitchenOperate};
    }
    // The switch has no default case, which lets compilers warn when a new role is left out.
    Q_UNREACHABLE();
}

Role::Role(QString name, PermissionSet permissions)
    : m_name(std::move(name))
    , m_permissions(std::move(permissions)) {}

Role Role::fromCodes(QString name, const QStringList& codes) {
    return Role(std::move(name), permissionsFromCodes(codes));
}

} // namespace tepali
