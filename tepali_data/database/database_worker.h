#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include "tepali_data/database/sqlite_connection.h"
#include "tepali_data/database/transaction.h"

namespace tepali {

/// What a job gave: its result, or the exception it threw. Carried as a value rather than as the
/// future's own exception, so that every exception type reaches the awaiting caller unchanged.
template <typename T> struct JobOutcome {
    std::optional<T> value;
    std::exception_ptr error;

    T take() {
        if (error) {
            std::rethrow_exception(error);
        }
        return std::move(*value);
    }
};

template <> struct JobOutcome<void> {
    std::exception_ptr error;

    void take() const {
        if (error) {
            std::rethrow_exception(error);
        }
    }
};

/// The one thread that owns the SQLite handle. Jobs run there one at a time, in the order they were
/// submitted; each runs whole inside one transaction, so nothing interleaves with it. The handle is
/// opened by the first job, and again by the next job after a failed open.
///
/// Threads: the thread that makes the worker (the main thread) submits and closes; the handle,
/// the opener and every job belong to the one pool thread; the closed flag is the only state both
/// read, and it is atomic.
class DatabaseWorker {
public:
    /// Opens, unlocks and migrates the file; runs on the worker.
    using Opener = std::function<std::unique_ptr<SqliteConnection>()>;

    explicit DatabaseWorker(Opener opener);
    /// Waits for the jobs already submitted, then closes the handle.
    ~DatabaseWorker();
    DatabaseWorker(const DatabaseWorker&) = delete;
    DatabaseWorker& operator=(const DatabaseWorker&) = delete;

    /// Runs `body` in a transaction on the worker: committed when it returns, rolled back when it
    /// throws. The outcome carries the result, or the exception unchanged.
    template <typename T> QFuture<JobOutcome<T>> submit(std::function<T(Transaction&)> body) {
        auto promise = std::make_shared<QPromise<JobOutcome<T>>>();
        promise->start();
        QFuture<JobOutcome<T>> future = promise->future();
        enqueue(
            [this, promise, body = std::move(body)] {
                JobOutcome<T> outcome;
                try {
                    if constexpr (std::is_void_v<T>) {
                        runTransaction(body);
                    } else {
                        runTransaction(
                            [&](Transaction& transaction) { outcome.value.emplace(body(transaction)); });
                    }
                } catch (...) {
                    outcome.error = std::current_exception();
                }
                promise->addResult(std::move(outcome));
                promise->finish();
            },
            [promise](std::exception_ptr refusal) {
                JobOutcome<T> outcome;
                outcome.error = refusal;
                promise->addResult(std::move(outcome));
                promise->finish();
            });
        return future;
    }

    /// Refuses further jobs and closes the handle once the jobs already submitted have run.
    QFuture<void> close();

private:
    void enqueue(std::function<void()> job, const std::function<void(std::exception_ptr)>& refuse);
    void runTransaction(const std::function<void(Transaction&)>& body);
    SqliteConnection& connection();
    /// Checks that the caller is the worker's own thread, always the same one.
    void assertOnWorker();

    // Worker thread only.
    Opener m_opener;
    std::unique_ptr<SqliteConnection> m_connection;
    QThread* m_workerThread = nullptr;
    // Both threads.
    QThread* const m_ownerThread;
    std::atomic<bool> m_closed = false;
    QThreadPool m_thread;
};

} // namespace tepali
