#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

#include "tepali_data/catalog/catalog_snapshot.h"
#include "tepali_data/mirror/mirror_store.h"

namespace tepali {

/// Reads the catalogue from the configuration mirror, afresh at every load.
class CatalogRepository {
public:
    explicit CatalogRepository(std::shared_ptr<const MirrorStore> mirror);

    /// The catalogue of the mirrored rows; a broken row fails the load whole (see `CatalogMapper::build`),
    /// so the caller keeps the catalogue it had.
    QCoro::Task<CatalogSnapshot> load() const;

private:
    std::shared_ptr<const MirrorStore> m_mirror;
};

} // namespace tepali
