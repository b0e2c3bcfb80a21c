/*
 * Works out where the database lives: platform() asks Qt for both folders, and databaseFile() only
 * joins a path, without creating or checking anything.
 */
#include "tepali_data/database/database_location.h"

#include <QDir>
#include <QStandardPaths>

namespace tepali {

DatabaseLocation DatabaseLocation::platform() {
    return {QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
            QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
}

QString DatabaseLocation::databaseFile() const {
    return QDir(directory).filePath(QStringLiteral("tepali.db"));
}

} // namespace tepali
