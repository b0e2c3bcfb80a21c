/*
 * Wires a backend client to the test server, the session storage and a fixed clock, and finishes
 * its initialization before handing it over.
 */
#include "tepali_data/testing/linked_world.h"

#include <QSettings>

#include "tepali_data/testing/await_task.h"

namespace tepali::test {

LinkedWorld::LinkedWorld(std::chrono::milliseconds requestTimeout)
    : clock(std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(17, 0), Qt::UTC)))
    , server(clock) {
    const QString preferencesFile = preferences.filePath(QStringLiteral("preferencias.ini"));
    // The path is captured by value, because the storage may call the factory after this
    // constructor has returned.
    sessions = std::make_shared<SecureSessionStorage>(server.url().toString(), secure, [preferencesFile] {
        return std::make_unique<QSettings>(preferencesFile, QSettings::IniFormat);
    });
    client = std::make_shared<BackendClient>(server.settings(requestTimeout), sessions, clock);
    awaitTask(client->initialize());
}

std::shared_ptr<BackendClient> LinkedWorld::restartedClient() const {
    // Uses the server's default settings, not the request timeout given to the constructor.
    auto restarted = std::make_shared<BackendClient>(server.settings(), sessions, clock);
    awaitTask(restarted->initialize());
    return restarted;
}

} // namespace tepali::test
