#include "tepali_data/catalog/catalog_repository.h"

#include <exception>
#include <utility>

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include "tepali_data/catalog/catalog_mapper.h"
#include "tepali_data/database/database_worker.h"

namespace tepali {

CatalogRepository::CatalogRepository(std::shared_ptr<const MirrorStore> mirror)
    : m_mirror(std::move(mirror)) {}

QCoro::Task<CatalogSnapshot> CatalogRepository::load() const {
    auto read = m_mirror->rowsFor(CatalogMapper::tables());
    MirrorTables rows = co_await std::move(read);
    // A large menu's catalogue takes several frames to build: it is built on a pool thread, which
    // also frees the rows, and the event loop receives it whole. The error travels as a value so
    // that every exception type reaches the caller unchanged.
    auto build = [rows = std::move(rows)]() mutable {
        JobOutcome<CatalogSnapshot> outcome;
        try {
            outcome.value.emplace(CatalogMapper::build(rows));
        } catch (...) {
            outcome.error = std::current_exception();
        }
        rows = MirrorTables();
        return outcome;
    };
    QFuture<JobOutcome<CatalogSnapshot>> built = QtConcurrent::run(std::move(build));
    JobOutcome<CatalogSnapshot> outcome = co_await built;
    co_return outcome.take();
}

} // namespace tepali
