#pragma once

#include <memory>

#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/clock.h"
#include "tepali_data/printing/print_job.h"

namespace tepali {

class TepaliLocalDatabase;

/// The kitchen print jobs of this device, as rows of "local_records" with the entity "print_jobs"
/// that never leave the device. A row's state is "pending", "done" or "failed"; its payload is the
/// job's JSON. Rows whose payload does not read as a job are skipped by every read.
class PrintQueueStore {
public:
    static constexpr auto entity = "print_jobs";
    /// Failed jobs older than this are deleted instead of retried.
    static constexpr qint64 failedKeepSeconds = 3 * 60 * 60;

    PrintQueueStore(std::shared_ptr<TepaliLocalDatabase> database, QString businessId,
                    std::shared_ptr<const Clock> clock = Clock::system());

    /// Stores the job as pending.
    QCoro::Task<> add(PrintJob job) const;
    /// Stores the job unchanged as done.
    QCoro::Task<> markPrinted(PrintJob job) const;
    /// Stores the job with one more failed attempt, as failed when `final`, else still pending.
    QCoro::Task<PrintJob> markFailed(PrintJob job, QString error, bool final) const;

    /// The business's pending jobs, oldest first (ties by id, which grows with time).
    QCoro::Task<QList<PrintJob>> pending() const;
    /// The business's failed jobs, oldest first.
    QCoro::Task<QList<PrintJob>> failed() const;

    /// Deletes done jobs created before `before`, then failed jobs older than three hours.
    QCoro::Task<> purge(QDateTime before) const;
    /// Deletes the business's failed jobs older than three hours and sets the others back to
    /// pending, keeping their attempts and last error.
    QCoro::Task<> retryFailed() const;

private:
    QCoro::Task<> write(PrintJob job, QString state) const;
    QCoro::Task<QList<PrintJob>> inState(QString state) const;

    std::shared_ptr<TepaliLocalDatabase> m_database;
    QString m_businessId;
    std::shared_ptr<const Clock> m_clock;
};

} // namespace tepali
