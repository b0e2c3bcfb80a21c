/*
 * Sets process-wide variables, so it must be constructed before the Qt application that reads
 * them.
 */
#include "testing/test_environment.h"

#include <cstdlib>
#include <ctime>

#include <QFile>

namespace tepali {

TestEnvironment::TestEnvironment() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "America/Lima");
    // Makes the C library reread TZ.
    tzset();
    QFile::setPermissions(m_runtimeDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", m_runtimeDir.path().toUtf8());
}

} // namespace tepali
