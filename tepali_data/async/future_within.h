#pragma once

#include <chrono>
#include <exception>
#include <optional>
#include <type_traits>

#include <QFuture>
#include <QFutureWatcher>
#include <QUnhandledException>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

namespace tepali {

/// Waits for the background work of `future` at most `limit`. Answers whether it ended in time;
/// the work is not stopped when it did not. An error of the work is raised by `future.result()` or
/// `future.waitForFinished()` afterwards.
template <typename T> QCoro::Task<bool> finishedWithin(QFuture<T> future, std::chrono::milliseconds limit) {
    if (future.isFinished()) {
        co_return true;
    }
    QFutureWatcher<T> watcher;
    watcher.setFuture(future);
    co_await qCoro(&watcher, &QFutureWatcherBase::finished, limit);
    co_return future.isFinished();
}

/// Waits for the background work of `future` without a time limit.
template <typename T> QCoro::Task<> whenFinished(QFuture<T> future) {
    if (!future.isFinished()) {
        QFutureWatcher<T> watcher;
        watcher.setFuture(future);
        co_await qCoro(&watcher, &QFutureWatcherBase::finished);
    }
}

/// The text of an error raised on a background worker: the message of the original error that
/// QtConcurrent wrapped, when it had one.
QString workerErrorText(const std::exception& error);

} // namespace tepali
