/*
 * Runs the initialization twice over the same fake server, preferences file and credential store,
 * which stands in for restarting the program.
 */
#include "apps/tepali_pos/startup/initialize_backend.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tepali_data/backend/backend_client.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/fake_backend.h"
#include "tepali_data/testing/in_memory_credential_store.h"

namespace tepali {
namespace {

using test::awaitTask;

TEST(InitializeBackendTest, TheSessionLivesInSecureStorageAcrossRuns) {
    test::FakeBackend server;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("preferencias.ini"));
    // Each call opens a new settings object on the same file, so both runs see the same
    // preferences.
    const SecureSessionStorage::PreferencesOpener preferences = [file] {
        return std::make_unique<QSettings>(file, QSettings::IniFormat);
    };
    auto secure = std::make_shared<InMemoryCredentialStore>();

    const auto first = awaitTask(initializeBackend(server.settings(), secure, preferences));
    EXPECT_FALSE(first->hasSession());
    awaitTask(first->auth().signInAnonymously());
    EXPECT_TRUE(secure->entries().contains(SecureSessionStorage::storageKey));
    // Opened afresh, so the check reads the file rather than an object used by the first run.
    EXPECT_TRUE(QSettings(file, QSettings::IniFormat).allKeys().isEmpty())
        << "never in the plain preferences";

    const auto restarted = awaitTask(initializeBackend(server.settings(), secure, preferences));
    // Stops the test here on failure, since the next line dereferences the current session.
    ASSERT_TRUE(restarted->hasSession());
    EXPECT_EQ(restarted->auth().currentSession()->userId(), first->auth().currentSession()->userId());
}

} // namespace
} // namespace tepali
