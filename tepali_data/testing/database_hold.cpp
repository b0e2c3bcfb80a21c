/*
 * Blocks a transaction body on a semaphore shared with the hold object, whose destructor ends the
 * wait.
 */
#include "tepali_data/testing/database_hold.h"

#include <utility>

#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/testing/await_task.h"

namespace tepali::test {

namespace {

QCoro::Task<> holdUntilReleased(TepaliLocalDatabase& database, std::shared_ptr<QSemaphore> release) {
    auto body = [release](Transaction&) { release->acquire(); };
    auto held = database.transaction(std::move(body));
    co_await std::move(held);
}

} // namespace

DatabaseHold::DatabaseHold(TepaliLocalDatabase& database)
    : m_held(holdUntilReleased(database, m_release)) {}

DatabaseHold::~DatabaseHold() {
    // Must come before the wait: the transaction body stays in acquire() until this permit
    // arrives.
    m_release->release();
    awaitTask(std::move(m_held));
}

} // namespace tepali::test
