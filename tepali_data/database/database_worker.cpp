/*
 * Runs database jobs on a single pool thread and closes the handle there. The owner thread calls
 * enqueue and close, which put work in one queue; runTransaction then wraps a job's body in BEGIN
 * and COMMIT on the connection, which is opened when first needed.
 */
#include "tepali_data/database/database_worker.h"

#include <utility>

#include <QRunnable>
#include <QThread>

#include "tepali_core/base/errors.h"

namespace tepali {

DatabaseWorker::DatabaseWorker(Opener opener)
    : m_opener(std::move(opener))
    , m_ownerThread(QThread::currentThread()) {
    m_thread.setMaxThreadCount(1);
    // An idle thread never expires, so the same thread serves every job, as assertOnWorker
    // requires.
    m_thread.setExpiryTimeout(-1);
}

DatabaseWorker::~DatabaseWorker() {
    close();
    m_thread.waitForDone();
}

QFuture<void> DatabaseWorker::close() {
    Q_ASSERT(QThread::currentThread() == m_ownerThread);
    // The exchange lets only the first call queue the closing job; a later one, such as the
    // destructor's, gets a finished future at once, even if that job is still waiting.
    if (m_closed.exchange(true)) {
        return QtFuture::makeReadyFuture();
    }
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> closed = promise->future();
    // Queued behind every job already submitted; nothing can be submitted after it.
    m_thread.start(QRunnable::create([this, promise] {
        assertOnWorker();
        m_connection.reset();
        promise->finish();
    }));
    return closed;
}

void DatabaseWorker::enqueue(std::function<void()> job,
                             const std::function<void(std::exception_ptr)>& refuse) {
    Q_ASSERT(QThread::currentThread() == m_ownerThread);
    if (m_closed) {
        refuse(std::make_exception_ptr(StateError(QStringLiteral("La base local ya está cerrada"))));
        return;
    }
    m_thread.start(QRunnable::create(std::move(job)));
}

void DatabaseWorker::runTransaction(const std::function<void(Transaction&)>& body) {
    // Opening and BEGIN stay outside the try, so a failure there attempts no rollback.
    SqliteConnection& handle = connection();
    handle.execute(QStringLiteral("BEGIN"));
    try {
        Transaction transaction(handle);
        body(transaction);
        // A COMMIT that throws is rolled back as well.
        handle.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        handle.rollbackQuietly();
        throw;
    }
}

SqliteConnection& DatabaseWorker::connection() {
    assertOnWorker();
    if (!m_connection) {
        m_connection = m_opener();
    }
    return *m_connection;
}

void DatabaseWorker::assertOnWorker() {
    Q_ASSERT(QThread::currentThread() != m_ownerThread);
    if (m_workerThread == nullptr) {
        m_workerThread = QThread::currentThread();
    }
    Q_ASSERT(QThread::currentThread() == m_workerThread);
}

} // namespace tepali
