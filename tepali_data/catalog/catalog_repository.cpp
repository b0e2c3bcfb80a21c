#include "tepali_data/catalog/catalog_repository.h"

#include <utility>

#include "tepali_data/catalog/catalog_mapper.h"

namespace tepali {

CatalogRepository::CatalogRepository(std::shared_ptr<const MirrorStore> mirror)
    : m_mirror(std::move(mirror)) {}

QCoro::Task<CatalogSnapshot> CatalogRepository::load() const {
    const MirrorTables rows = co_await m_mirror->rowsFor(CatalogMapper::tables());
    co_return CatalogMapper::build(rows);
}

} // namespace tepali
