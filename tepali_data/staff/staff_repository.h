#pragma once

#include <memory>

#include <QList>

#include <qcoro/qcorotask.h>

#include "tepali_data/mirror/mirror_store.h"
#include "tepali_data/staff/staff_credential.h"

namespace tepali {

/// Reads the workers who may sign in from the configuration mirror.
class StaffRepository {
public:
    explicit StaffRepository(std::shared_ptr<const MirrorStore> mirror);

    /// The staff of the mirrored rows (see `StaffMapper::build`); a broken row fails the load whole.
    QCoro::Task<QList<StaffCredential>> load() const;

private:
    std::shared_ptr<const MirrorStore> m_mirror;
};

} // namespace tepali
