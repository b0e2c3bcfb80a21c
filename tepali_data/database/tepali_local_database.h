#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include <QString>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include "tepali_data/database/database_location.h"
#include "tepali_data/database/database_tables.h"
#include "tepali_data/database/database_worker.h"
#include "tepali_data/database/schema_migration.h"

namespace tepali {

/// The device's one encrypted SQLite file, opened once per run. Every statement runs on its worker
/// thread; callers await transactions. Opening only checks the key: the file is opened, unlocked and
/// migrated by the first transaction, whose error (a wrong key gives SQLITE_NOTADB) reaches its
/// caller unchanged.
class TepaliLocalDatabase {
public:
    static constexpr int schemaVersion = SchemaMigration::currentVersion;

    /// Opens "tepali.db" in the application support folder. Refuses a key that is not 64 lowercase
    /// hexadecimal digits ("La clave de la base local no es válida") before touching any file.
    static std::shared_ptr<TepaliLocalDatabase> openEncrypted(const QString& key);
    /// The same in a given place.
    static std::shared_ptr<TepaliLocalDatabase> openEncrypted(const QString& key,
                                                              const DatabaseLocation& location);

    /// Deletes "tepali.db" and its "-wal", "-shm" and "-journal" companions from the application
    /// support folder. The database must be closed first; the key stays stored.
    static void deleteLocalFile();
    static void deleteLocalFile(const QString& directory);

    static const SchemaMigration& migration();

    ~TepaliLocalDatabase();
    TepaliLocalDatabase(const TepaliLocalDatabase&) = delete;
    TepaliLocalDatabase& operator=(const TepaliLocalDatabase&) = delete;

    const LocalRecordsTable& localRecords() const { return m_tables.localRecords; }
    const OutboxOpsTable& outboxOps() const { return m_tables.outboxOps; }
    const MirrorRowsTable& mirrorRows() const { return m_tables.mirrorRows; }
    const SyncCursorsTable& syncCursors() const { return m_tables.syncCursors; }
    const DeviceSettingsTable& deviceSettings() const { return m_tables.deviceSettings; }

    /// Runs `body` (a synchronous function of `Transaction&`) whole on the worker: all its statements
    /// are committed together, or rolled back when it throws, the error reaching the caller. Nothing
    /// else runs on the database meanwhile.
    ///
    /// Pass the body as a named variable (`std::move(body)`), never as a lambda written inside a
    /// `co_await` expression: g++ 12 destroys such temporaries twice.
    template <typename Body>
    auto transaction(Body body) -> QCoro::Task<std::invoke_result_t<Body&, Transaction&>> {
        using Result = std::invoke_result_t<Body&, Transaction&>;
        QFuture<JobOutcome<Result>> done =
            m_worker.submit<Result>(std::function<Result(Transaction&)>(std::move(body)));
        JobOutcome<Result> outcome = co_await done;
        co_return outcome.take();
    }

    /// Ends the worker once the transactions already issued have run. A closed database refuses
    /// further transactions; open a new one instead.
    QCoro::Task<> close();

private:
    // Benchmarks compare against an unencrypted file through this same layer; nothing else may skip the key.
    friend class UnencryptedBenchmarkDatabase;

    explicit TepaliLocalDatabase(DatabaseWorker::Opener opener);

    const DatabaseTables& m_tables;
    DatabaseWorker m_worker;
};

} // namespace tepali
