/*
 * Keeps kitchen print jobs as local database rows and moves them between pending, done and failed.
 * Adding a job and recording its outcome both write the whole row again from the job passed in,
 * while reads select by state and rebuild the jobs from their JSON. Purging and retrying act on
 * the rows directly, without reading any payload. Each of these operations runs its database work
 * inside a single transaction.
 */
#include "tepali_data/printing/print_queue_store.h"

#include <utility>

#include "tepali_data/database/tepali_local_database.h"

namespace tepali {

namespace {

// These texts are stored in the rows and compared in the queries below, so changing one would
// strand the rows already saved under the old text.
const QString pendingState = QStringLiteral("pending");
const QString doneState = QStringLiteral("done");
const QString failedState = QStringLiteral("failed");

QString jobEntity() {
    return QString::fromLatin1(PrintQueueStore::entity);
}

} // namespace

PrintQueueStore::PrintQueueStore(std::shared_ptr<TepaliLocalDatabase> database, QString businessId,
                                 std::shared_ptr<const Clock> clock)
    : m_database(std::move(database))
    , m_businessId(std::move(businessId))
    , m_clock(std::move(clock)) {}

// The creation time comes from the job and not from the clock, so a change of state alters neither
// the job's place in the queue nor the age by which it is later deleted.
QCoro::Task<> PrintQueueStore::write(PrintJob job, QString state) const {
    const auto row = LocalRecordsCompanion::insert(jobEntity(), job.id(), m_businessId, job.createdAt(),
                                                   dumpJson(job.toJson()))
                         .withTicketId(job.order().ticketId())
                         .withCashSessionId(std::nullopt)
                         .withState(state);
    // Captures the database and the row by value, so the body does not depend on this store or on
    // the local variables.
    auto body = [database = m_database, row](Transaction& transaction) {
        database->localRecords().upsert(transaction, row);
    };
    co_await m_database->transaction(std::move(body));
}

QCoro::Task<> PrintQueueStore::add(PrintJob job) const {
    co_await write(std::move(job), pendingState);
}

QCoro::Task<> PrintQueueStore::markPrinted(PrintJob job) const {
    co_await write(std::move(job), doneState);
}

// The job passed in is left as it was; the returned one carries the new count and error. Use the
// returned job for the next call: since the whole payload is written, an older copy would put the
// old attempt count back. The caller decides when to give up, as no limit on attempts is applied
// here.
QCoro::Task<PrintJob> PrintQueueStore::markFailed(PrintJob job, QString error, bool final) const {
    PrintJob updated = job.failed(error);
    const QString& state = final ? failedState : pendingState;
    co_await write(updated, state);
    co_return updated;
}

QCoro::Task<QList<PrintJob>> PrintQueueStore::inState(QString state) const {
    auto body = [database = m_database, businessId = m_businessId, state](Transaction& transaction) {
        // The id settles the order of jobs created at the same moment, so repeated reads list them
        // alike.
        return database->localRecords().select(
            transaction,
            QStringLiteral("WHERE entity = ? AND business_id = ? AND state = ? ORDER BY created_at, id"),
            {jobEntity(), businessId, state});
    };
    const auto records = co_await m_database->transaction(std::move(body));
    QList<PrintJob> jobs;
    for (const auto& record : records) {
        const auto json = parseJson(record.payload());
        // Text that is not JSON is passed over in silence, so one damaged row does not hide the
        // jobs after it.
        if (!json) {
            continue;
        }
        try {
            jobs.append(PrintJob::fromJson(*json));
        } catch (const std::exception&) {
            // A row that is not a job is left alone: never printed, counted or deleted while pending.
        }
    }
    co_return jobs;
}

QCoro::Task<QList<PrintJob>> PrintQueueStore::pending() const {
    co_return co_await inState(pendingState);
}

QCoro::Task<QList<PrintJob>> PrintQueueStore::failed() const {
    co_return co_await inState(failedState);
}

// Works on the rows of every business on the device, unlike retryFailed. Done jobs go by the
// caller's limit and failed ones by the clock: at 15:00, failed jobs created before 12:00 are
// deleted and one created at 12:00 exactly stays. Age counts from creation, not from the last
// attempt.
QCoro::Task<> PrintQueueStore::purge(QDateTime before) const {
    const SqlValue failedBefore = sqlTime(m_clock->now().addSecs(-failedKeepSeconds));
    auto body = [database = m_database, before = sqlTime(before), failedBefore](Transaction& transaction) {
        const auto& records = database->localRecords();
        records.remove(transaction, QStringLiteral("entity = ? AND state = ? AND created_at < ?"),
                       {jobEntity(), doneState, before});
        records.remove(transaction, QStringLiteral("entity = ? AND state = ? AND created_at < ?"),
                       {jobEntity(), failedState, failedBefore});
    };
    co_await m_database->transaction(std::move(body));
}

QCoro::Task<> PrintQueueStore::retryFailed() const {
    const SqlValue failedBefore = sqlTime(m_clock->now().addSecs(-failedKeepSeconds));
    auto body = [database = m_database, businessId = m_businessId, failedBefore](Transaction& transaction) {
        const auto& records = database->localRecords();
        // Deleting has to come first: once the update has run, the stale jobs would be pending
        // like the others and would be printed hours late.
        records.remove(transaction,
                       QStringLiteral("entity = ? AND business_id = ? AND state = ? AND created_at < ?"),
                       {jobEntity(), businessId, failedState, failedBefore});
        records.update(transaction, LocalRecordsCompanion().withState(pendingState),
                       QStringLiteral("entity = ? AND business_id = ? AND state = ?"),
                       {jobEntity(), businessId, failedState});
    };
    co_await m_database->transaction(std::move(body));
}

} // namespace tepali
