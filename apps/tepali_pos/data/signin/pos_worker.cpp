/*
 * Answers what a worker may do from the permission set, and what kind of worker it is from the
 * base role, falling back on permissions only when there is no base role. The member questions
 * pass the worker's own fields to static rules, which can also be asked without a worker.
 */
#include "apps/tepali_pos/data/signin/pos_worker.h"

#include <utility>

namespace tepali {

PosWorker::PosWorker(QString id, QString name, QString roleName, PermissionSet permissions,
                     std::optional<BaseRole> baseRole)
    : m_id(std::move(id))
    , m_name(std::move(name))
    , m_roleName(std::move(roleName))
    , m_permissions(std::move(permissions))
    , m_baseRole(baseRole) {}

bool PosWorker::can(Permission permission) const {
    return m_permissions.contains(permission);
}

bool PosWorker::isWaiter() const {
    return waiterLike(m_baseRole, m_permissions);
}

bool PosWorker::waiterLike(const std::optional<BaseRole>& baseRole, const PermissionSet& permissions) {
    if (baseRole) {
        return *baseRole == BaseRole::waiter;
    }
    return permissions.contains(Permission::ordersCreate) &&
           !permissions.contains(Permission::paymentsRegister);
}

bool PosWorker::handlesDelivery() const {
    return deliveryLike(m_baseRole, m_permissions);
}

bool PosWorker::deliveryLike(const std::optional<BaseRole>& baseRole, const PermissionSet& permissions) {
    // The base role settles it alone: a waiter who was also given `paymentsRegister` still gets
    // false here.
    if (baseRole) {
        return *baseRole == BaseRole::owner || *baseRole == BaseRole::admin || *baseRole == BaseRole::cashier;
    }
    return permissions.contains(Permission::paymentsRegister);
}

} // namespace tepali
