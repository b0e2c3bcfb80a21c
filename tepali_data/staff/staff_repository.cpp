/*
 * Loads the staff by awaiting the mirrored rows of the tables `StaffMapper` names, then handing
 * them to its `build`.
 */
#include "tepali_data/staff/staff_repository.h"

#include <utility>

#include "tepali_data/staff/staff_mapper.h"

namespace tepali {

StaffRepository::StaffRepository(std::shared_ptr<const MirrorStore> mirror)
    : m_mirror(std::move(mirror)) {}

QCoro::Task<QList<StaffCredential>> StaffRepository::load() const {
    const MirrorTables rows = co_await m_mirror->rowsFor(StaffMapper::tables());
    co_return StaffMapper::build(rows);
}

} // namespace tepali
