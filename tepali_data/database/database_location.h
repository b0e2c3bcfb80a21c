#pragma once

#include <QString>

namespace tepali {

/// Where the local database lives: its folder and the folder for SQLite's own temporary files.
struct DatabaseLocation {
    QString directory;
    QString temporaryDirectory;

    /// The platform's application support folder and temporary folder.
    static DatabaseLocation platform();

    /// The database file: "tepali.db" in the folder.
    QString databaseFile() const;
};

} // namespace tepali
