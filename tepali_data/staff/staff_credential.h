#pragma once

#include <optional>

#include <QString>

#include "tepali_core/staff/permissions.h"

namespace tepali {

/// A worker who may sign in on this device with a PIN, as configured in the back office.
class StaffCredential {
public:
    StaffCredential(QString id, QString name, Role role, std::optional<BaseRole> baseRole, QString pinHash);

    const QString& id() const { return m_id; }
    const QString& name() const { return m_name; }
    /// The role's name and permissions.
    const Role& role() const { return m_role; }
    /// None when the role names no known base role.
    const std::optional<BaseRole>& baseRole() const { return m_baseRole; }
    /// The bcrypt hash of the worker's PIN; never shown or logged.
    const QString& pinHash() const { return m_pinHash; }

    bool operator==(const StaffCredential&) const = default;

private:
    QString m_id;
    QString m_name;
    Role m_role;
    std::optional<BaseRole> m_baseRole;
    QString m_pinHash;
};

} // namespace tepali
