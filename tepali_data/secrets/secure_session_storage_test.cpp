/*
 * Checks the session storage against a credential store in memory and a real ini file in a
 * temporary folder. Each fixture test puts a session into one or both stores, runs the storage's
 * tasks to their end and then looks at both sides: what the secure store holds and whether the
 * plain copy is still there.
 */
#include "tepali_data/secrets/secure_session_storage.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/in_memory_credential_store.h"

namespace tepali {
namespace {

using test::awaitTask;

const QString backendUrl = QStringLiteral("https://abcdefghij.supabase.co");
const QString oldKey = QStringLiteral("sb-abcdefghij-auth-token");

class SecureSessionStorageTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    // The order of the members matters: the path needs the folder, and the storage is given the
    // secure store built just before it.
    QString preferencesFile = folder.filePath(QStringLiteral("preferencias.ini"));
    std::shared_ptr<InMemoryCredentialStore> secure = std::make_shared<InMemoryCredentialStore>();
    SecureSessionStorage storage{
        backendUrl, secure,
        [this] { return std::make_unique<QSettings>(preferencesFile, QSettings::IniFormat); }};

    // QSettings cannot be copied; returning it works because C++17 builds it directly in the
    // caller. Used as a temporary it is destroyed when the statement ends, which saves its change
    // before the storage opens the same file.
    QSettings plain() { return QSettings(preferencesFile, QSettings::IniFormat); }
};

TEST_F(SecureSessionStorageTest, OldPlainSessionMovesIntoSecureStorage) {
    plain().setValue(oldKey, QStringLiteral("sesion-antigua"));
    awaitTask(storage.initialize());
    EXPECT_EQ(secure->entries().value(QStringLiteral("tepali_supabase_session")),
              QStringLiteral("sesion-antigua"));
    EXPECT_FALSE(plain().contains(oldKey));
}

TEST_F(SecureSessionStorageTest, SecureSessionAlreadyThereIsKeptAndThePlainCopyRemoved) {
    awaitTask(secure->write(QStringLiteral("tepali_supabase_session"), QStringLiteral("sesion-segura")));
    plain().setValue(oldKey, QStringLiteral("sesion-antigua"));
    awaitTask(storage.initialize());
    // The secure session was written first, so reading it back shows that the move did not
    // overwrite it with the plain one.
    EXPECT_EQ(awaitTask(storage.readSession()), QStringLiteral("sesion-segura"));
    EXPECT_FALSE(plain().contains(oldKey));
}

TEST_F(SecureSessionStorageTest, NothingToMoveChangesNothing) {
    plain().setValue(QStringLiteral("otra"), QStringLiteral("x"));
    awaitTask(storage.initialize());
    // With no value under the old key the move returns before it reaches the secure store, so no
    // write is counted.
    EXPECT_EQ(secure->changeCount(), 0);
    EXPECT_TRUE(plain().contains(QStringLiteral("otra")));
}

TEST_F(SecureSessionStorageTest, FailedMoveIsSwallowedAndLeavesThePlainCopyForNextRun) {
    plain().setValue(oldKey, QStringLiteral("sesion-antigua"));
    // The move fails on its way through the secure store, before the line that removes the plain
    // copy.
    secure->setFailing(true);
    awaitTask(storage.initialize());
    EXPECT_TRUE(plain().contains(oldKey));
    EXPECT_FALSE(awaitTask(storage.hasSession()));
    EXPECT_EQ(awaitTask(storage.readSession()), std::nullopt);
    // Reads hide the failure as "no session"; storing and removing must pass it on.
    EXPECT_THROW(awaitTask(storage.storeSession(QStringLiteral("s"))), StateError);
    EXPECT_THROW(awaitTask(storage.removeSession()), StateError);
}

TEST_F(SecureSessionStorageTest, StoredSessionReadsBackUntilRemoved) {
    awaitTask(storage.storeSession(QStringLiteral("{\"access_token\":\"t\"}")));
    EXPECT_TRUE(awaitTask(storage.hasSession()));
    EXPECT_EQ(awaitTask(storage.readSession()), QStringLiteral("{\"access_token\":\"t\"}"));
    awaitTask(storage.removeSession());
    EXPECT_FALSE(awaitTask(storage.hasSession()));
    EXPECT_EQ(awaitTask(storage.readSession()), std::nullopt);
}

TEST(SecureSessionStorage, PlainStoreKeyUsesTheProjectReference) {
    EXPECT_EQ(SecureSessionStorage::plainStoreKey(backendUrl), oldKey);
    EXPECT_EQ(SecureSessionStorage::plainStoreKey(QStringLiteral("http://127.0.0.1:54321")),
              QStringLiteral("sb-127-auth-token"));
    EXPECT_EQ(SecureSessionStorage::plainStoreKey(QString()), QString());
}

} // namespace
} // namespace tepali
