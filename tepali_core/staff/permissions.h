#pragma once

#include <array>
#include <cstddef>

#include <QSet>
#include <QString>
#include <QStringList>

#include "tepali_core/base/enum_table.h"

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

inline size_t qHash(Permission permission, size_t seed = 0) noexcept {
    return ::qHash(int(permission), seed);
}

template <> struct EnumTable<Permission> {
    using Entry = CodedEntry<Permission>;
    static constexpr std::array entries{
        Entry{Permission::productsView, "productos.ver"},
        Entry{Permission::productsCreate, "productos.crear"},
        Entry{Permission::productsEdit, "productos.editar"},
        Entry{Permission::productsDelete, "productos.eliminar"},
        Entry{Permission::productsAvailability, "productos.disponibilidad"},
        Entry{Permission::ordersCreate, "pedidos.crear"},
        Entry{Permission::ordersVoid, "pedidos.anular"},
        Entry{Permission::paymentsRegister, "cobros.registrar"},
        Entry{Permission::cashView, "caja.ver"},
        Entry{Permission::cashOpen, "caja.abrir"},
        Entry{Permission::cashClose, "caja.cerrar"},
        Entry{Permission::cashMovements, "caja.movimientos"},
        Entry{Permission::tablesManage, "mesas.administrar"},
        Entry{Permission::workersManage, "trabajadores.administrar"},
        Entry{Permission::rolesManage, "roles.administrar"},
        Entry{Permission::printersManage, "impresoras.administrar"},
        Entry{Permission::reportsView, "reportes.ver"},
        Entry{Permission::auditView, "auditoria.ver"},
        Entry{Permission::receiptsReprint, "recibos.reimprimir"},
        Entry{Permission::paymentAlertsView, "alertas.ver"},
        Entry{Permission::kitchenOperate, "cocina.operar"},
        Entry{Permission::discountsApply, "descuentos.aplicar"},
    };
};

using PermissionSet = QSet<Permission>;

/// The permissions named by a role's list of codes; codes that name no permission are ignored.
PermissionSet permissionsFromCodes(const QStringList& codes);

/// The five roles a business role can be based on; each gives a default permission set.
enum class BaseRole { owner, admin, cashier, waiter, kitchen };

inline size_t qHash(BaseRole role, size_t seed = 0) noexcept {
    return ::qHash(int(role), seed);
}

/// The code is the role row's "base_role"; the label is the role name shown for a worker with the
/// default permissions.
template <> struct EnumTable<BaseRole> {
    using Entry = LabelledEntry<BaseRole>;
    static constexpr std::array entries{
        Entry{BaseRole::owner, "owner", "Propietario"}, Entry{BaseRole::admin, "admin", "Administrador"},
        Entry{BaseRole::cashier, "cashier", "Cajero"},  Entry{BaseRole::waiter, "waiter", "Mozo"},
        Entry{BaseRole::kitchen, "kitchen", "Cocina"},
    };
};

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

    bool operator==(const Role&) const = default;

private:
    QString m_name;
    PermissionSet m_permissions;
};

} // namespace tepali
