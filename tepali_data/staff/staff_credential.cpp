/*
 * Builds a worker's credential by moving the given texts and role into its members, without
 * checking any of them.
 */
#include "tepali_data/staff/staff_credential.h"

#include <utility>

namespace tepali {

StaffCredential::StaffCredential(QString id, QString name, Role role, std::optional<BaseRole> baseRole,
                                 QString pinHash)
    : m_id(std::move(id))
    , m_name(std::move(name))
    , m_role(std::move(role))
    , m_baseRole(baseRole)
    , m_pinHash(std::move(pinHash)) {}

} // namespace tepali
