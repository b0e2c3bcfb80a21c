#pragma once

#include <memory>

#include <QTemporaryDir>

#include "tepali_data/database/tepali_local_database.h"

namespace tepali {

/// A real encrypted database file in a private temporary folder, with a fresh random key.
class TemporaryDatabase {
public:
    TemporaryDatabase();

    /// Opens the file (again) with the fixture's key.
    std::shared_ptr<TepaliLocalDatabase> open() const;
    DatabaseLocation location() const;
    QString filePath() const { return location().databaseFile(); }
    const QString& key() const { return m_key; }

private:
    QTemporaryDir m_folder;
    QString m_key;
};

} // namespace tepali
