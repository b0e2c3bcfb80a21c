#include "tepali_data/database/database_worker.h"

#include <utility>

#include <QRunnable>

#include "tepali_core/base/errors.h"

namespace tepali {

DatabaseWorker::DatabaseWorker(Opener opener)
    : m_opener(std::move(opener)) {
    m_thread.setMaxThreadCount(1);
    m_thread.setExpiryTimeout(-1);
}

DatabaseWorker::~DatabaseWorker() {
    if (!m_closed) {
        close();
    }
    m_thread.waitForDone();
}

QFuture<void> DatabaseWorker::close() {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> closed = promise->future();
    enqueue(
        [this, promise] {
            m_connection.reset();
            promise->finish();
        },
        [promise](std::exception_ptr) { promise->finish(); });
    m_closed = true;
    return closed;
}

void DatabaseWorker::enqueue(std::function<void()> job,
                             const std::function<void(std::exception_ptr)>& refuse) {
    if (m_closed) {
        refuse(std::make_exception_ptr(StateError(QStringLiteral("La base local ya está cerrada"))));
        return;
    }
    m_thread.start(QRunnable::create(std::move(job)));
}

void DatabaseWorker::runTransaction(const std::function<void(Transaction&)>& body) {
    SqliteConnection& handle = connection();
    handle.execute(QStringLiteral("BEGIN"));
    try {
        Transaction transaction(handle);
        body(transaction);
        handle.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        handle.rollbackQuietly();
        throw;
    }
}

SqliteConnection& DatabaseWorker::connection() {
    if (!m_connection) {
        m_connection = m_opener();
    }
    return *m_connection;
}

} // namespace tepali
