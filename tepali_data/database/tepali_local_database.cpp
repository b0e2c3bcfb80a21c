#include "tepali_data/database/tepali_local_database.h"

#include <QDir>
#include <QFile>

#include "tepali_core/base/errors.h"
#include "tepali_data/secrets/database_key_store.h"

namespace tepali {
namespace {

std::unique_ptr<SqliteConnection> openAndUnlock(const DatabaseLocation& location, const QString& key) {
    QDir().mkpath(location.directory);
    SqliteConnection::setTemporaryDirectory(location.temporaryDirectory);
    auto connection = SqliteConnection::open(location.databaseFile());
    if (connection->pragma(QStringLiteral("PRAGMA cipher;")).isEmpty()) {
        throw StateError(QStringLiteral(
            "SQLite se compiló sin cifrado: enlace la biblioteca sqlite3mc (SQLite3 Multiple Ciphers, "
            "cmake/sqlite3mc.cmake) en lugar de la SQLite del sistema"));
    }
    // The key is a pass phrase; it holds only hexadecimal digits, so it cannot close the quotes.
    connection->pragma(QStringLiteral("PRAGMA key = '%1';").arg(key));
    // Every page read is decrypted. 32 MB keeps the mirror of a 20,000-dish menu decrypted between
    // its reloads (a later load took about two thirds of its time with SQLite's 2 MB default); a
    // first load after opening decrypts it all either way.
    connection->pragma(QStringLiteral("PRAGMA cache_size = -32768;"));
    TepaliLocalDatabase::migration().run(*connection);
    return connection;
}

} // namespace

std::shared_ptr<TepaliLocalDatabase> TepaliLocalDatabase::openEncrypted(const QString& key) {
    return openEncrypted(key, DatabaseLocation::platform());
}

std::shared_ptr<TepaliLocalDatabase> TepaliLocalDatabase::openEncrypted(const QString& key,
                                                                        const DatabaseLocation& location) {
    if (!DatabaseKeyStore::isValid(key)) {
        throw InvalidArgumentError(QStringLiteral("La clave de la base local no es válida"),
                                   QStringLiteral("key"));
    }
    return std::shared_ptr<TepaliLocalDatabase>(
        new TepaliLocalDatabase([location, key] { return openAndUnlock(location, key); }));
}

void TepaliLocalDatabase::deleteLocalFile() {
    deleteLocalFile(DatabaseLocation::platform().directory);
}

void TepaliLocalDatabase::deleteLocalFile(const QString& directory) {
    const QDir folder(directory);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        QFile file(folder.filePath(QStringLiteral("tepali.db") + QLatin1String(suffix)));
        if (file.exists() && !file.remove()) {
            throw StateError(
                QStringLiteral("No se pudo borrar %1: %2").arg(file.fileName(), file.errorString()));
        }
    }
}

const SchemaMigration& TepaliLocalDatabase::migration() {
    static const SchemaMigration steps;
    return steps;
}

TepaliLocalDatabase::TepaliLocalDatabase(DatabaseWorker::Opener opener)
    : m_tables(DatabaseTables::instance())
    , m_worker(std::move(opener)) {}

TepaliLocalDatabase::~TepaliLocalDatabase() = default;

QCoro::Task<> TepaliLocalDatabase::close() {
    co_await m_worker.close();
}

} // namespace tepali
