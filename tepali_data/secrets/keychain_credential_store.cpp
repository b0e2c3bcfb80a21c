/*
 * Keeps credentials in the system keychain, with one QtKeychain job per operation. Each method
 * builds a job, starts it, suspends until its `finished` signal and then reads the result from the
 * job. A missing entry is a normal answer when reading or removing; other errors become a
 * `StateError` that carries the library's text.
 */
#include "tepali_data/secrets/keychain_credential_store.h"

#include <memory>
#include <utility>

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include "tepali_core/base/errors.h"
#include "tepali_data/async/delete_later.h"

namespace tepali {
namespace {

// Jobs are deleted later, never inside their own finished signal, where the coroutine resumes.
template <typename JobType> using JobPointer = LaterPtr<JobType>;

template <typename JobType> JobPointer<JobType> makeJob(const QString& service, const QString& key) {
    JobPointer<JobType> job(new JobType(service));
    // The job must outlive its `finished` signal, as its error and text are read afterwards;
    // `JobPointer` deletes it instead.
    job->setAutoDelete(false);
    // Without a secure backend the job then fails instead of storing the value in plain form.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Holds only a reference, so the caller must keep the job alive until this task ends. It does not
// throw for a failed job: callers check `error()` themselves.
QCoro::Task<> run(QKeychain::Job& job) {
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
}

StateError storageFailure(const QKeychain::Job& job) {
    return StateError(
        QStringLiteral("No se pudo usar el almacén seguro de credenciales del sistema (se necesita "
                       "un servicio de llavero en funcionamiento): %1")
            .arg(job.errorString()));
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service)
    : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key) {
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await run(*job);
    // Kept apart from the other errors because `DatabaseKeyStore` answers a missing value with a
    // new key; a keychain that merely fails must not look empty.
    if (job->error() == QKeychain::EntryNotFound) {
        co_return std::nullopt;
    }
    if (job->error() != QKeychain::NoError) {
        throw storageFailure(*job);
    }
    co_return job->textData();
}

QCoro::Task<> KeychainCredentialStore::write(QString key, QString value) {
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    co_await run(*job);
    if (job->error() != QKeychain::NoError) {
        throw storageFailure(*job);
    }
}

QCoro::Task<> KeychainCredentialStore::remove(QString key) {
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await run(*job);
    // An entry that is already gone counts as removed, so the call can be repeated.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
        throw storageFailure(*job);
    }
}

} // namespace tepali
