#pragma once

#include <memory>

#include <QDir>

#include "tepali_data/database/tepali_local_database.h"

namespace tepali {

// The database without its key: the reference that encryption is measured against. Benchmarks only.
class UnencryptedBenchmarkDatabase {
public:
    static std::shared_ptr<TepaliLocalDatabase> open(const DatabaseLocation& location) {
        return std::shared_ptr<TepaliLocalDatabase>(new TepaliLocalDatabase([location] {
            QDir().mkpath(location.directory);
            SqliteConnection::setTemporaryDirectory(location.temporaryDirectory);
            auto connection = SqliteConnection::open(location.databaseFile());
            TepaliLocalDatabase::migration().run(*connection);
            return connection;
        }));
    }
};

} // namespace tepali
