#pragma once

#include <optional>

#include <QString>

#include "tepali_core/staff/permissions.h"

namespace tepali {

/// The signed-in worker as the model sees it, built by the back ends from their staff data.
class PosWorker {
public:
    PosWorker(QString id, QString name, QString roleName, PermissionSet permissions,
              std::optional<BaseRole> baseRole);

    const QString& id() const { return m_id; }
    /// The first name shown on screens and leading the refusals that name a worker.
    const QString& name() const { return m_name; }
    const QString& roleName() const { return m_roleName; }
    const PermissionSet& permissions() const { return m_permissions; }
    const std::optional<BaseRole>& baseRole() const { return m_baseRole; }

    bool can(Permission permission) const;
    /// Works as a waiter: see `waiterLike`.
    bool isWaiter() const;

    /// A waiter by base role; without a base role, one who takes orders but does not charge. Any other
    /// base role is never waiter-like, whatever its permissions.
    static bool waiterLike(const std::optional<BaseRole>& baseRole, const PermissionSet& permissions);
    /// Link orders ring for this worker: see `deliveryLike`.
    bool handlesDelivery() const;
    /// Owners, administrators and cashiers by base role; without a base role, one who charges.
    static bool deliveryLike(const std::optional<BaseRole>& baseRole, const PermissionSet& permissions);

    bool operator==(const PosWorker&) const = default;

private:
    QString m_id;
    QString m_name;
    QString m_roleName;
    PermissionSet m_permissions;
    std::optional<BaseRole> m_baseRole;
};

} // namespace tepali
