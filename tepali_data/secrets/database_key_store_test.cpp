/*
 * Checks the life of the database key against an in-memory storage: created once, kept, replaced
 * when invalid, and not made when the storage fails. A last test runs the real keychain store on a
 * machine without a keychain service and expects a clear error. `awaitTask` lets these plain test
 * functions wait for the coroutines' results.
 */
#include "tepali_data/secrets/database_key_store.h"

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "tepali_data/secrets/keychain_credential_store.h"
#include "tepali_data/testing/in_memory_credential_store.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/temporary_database.h"

namespace tepali {
namespace {

// A change count of 1 after two calls shows that the second one only read the key.
TEST(DatabaseKeyStore, NewDeviceGetsOneKeyThatIsThenKept) {
    auto storage = std::make_shared<InMemoryCredentialStore>();
    DatabaseKeyStore keys(storage);
    const QString first = test::awaitTask(keys.readOrCreate());
    EXPECT_TRUE(DatabaseKeyStore::isValid(first));
    EXPECT_EQ(storage->entries().value(QStringLiteral("tepali_db_key")), first);
    EXPECT_EQ(test::awaitTask(keys.readOrCreate()), first);
    EXPECT_EQ(storage->changeCount(), 1);
}

TEST(DatabaseKeyStore, InvalidStoredKeyIsReplaced) {
    // Has the right length and digits but the wrong case, so it shows that a stored key is not
    // converted to lowercase but replaced.
    const QString upper = DatabaseKeyStore::generate().toUpper();
    for (const QString& stored : {upper, QStringLiteral("abc"), QString()}) {
        // Each value gets a fresh storage, so a key written for one case cannot make the next one
        // pass.
        auto storage = std::make_shared<InMemoryCredentialStore>();
        test::awaitTask(storage->write(QStringLiteral("tepali_db_key"), stored));
        const QString key = test::awaitTask(DatabaseKeyStore(storage).readOrCreate());
        EXPECT_TRUE(DatabaseKeyStore::isValid(key));
        EXPECT_NE(key, stored);
        EXPECT_EQ(storage->entries().value(QStringLiteral("tepali_db_key")), key);
    }
}

// The failure has to reach the caller as `StateError`; a key returned here would be missing at the
// next start.
TEST(DatabaseKeyStore, UnreachableStorageFailsRatherThanMakingAKeyItCannotKeep) {
    auto storage = std::make_shared<InMemoryCredentialStore>();
    storage->setFailing(true);
    EXPECT_THROW(test::awaitTask(DatabaseKeyStore(storage).readOrCreate()), StateError);
}

TEST(DatabaseKeyStore, GeneratedKeysAreValidAndDiffer) {
    const QString a = DatabaseKeyStore::generate();
    EXPECT_EQ(a.size(), 64);
    EXPECT_TRUE(DatabaseKeyStore::isValid(a));
    EXPECT_NE(a, DatabaseKeyStore::generate());
    // Near misses, each wrong in one way: 63 digits, 65 digits, a letter beyond f, an uppercase
    // digit, and a trailing newline. The last three are 64 characters long, so a length check
    // alone would accept them.
    for (const QString& text :
         {a.left(63), a + u'0', a.left(63) + u'g', a.left(63) + u'F', a.left(63) + u'\n'}) {
        EXPECT_FALSE(DatabaseKeyStore::isValid(text)) << text.toStdString();
    }
}

// Without a keychain service (as on this test machine) the real store must fail with a clear
// message rather than keep the key anywhere in the clear.
TEST(KeychainCredentialStore, FailsClearlyWithoutAKeychainService) {
    // With a session bus the write could succeed and leave an entry in the user's real keychain.
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
        GTEST_SKIP() << "a session bus may offer a real keychain here";
    }
    KeychainCredentialStore store(QStringLiteral("Tepali POS pruebas"));
    try {
        test::awaitTask(store.write(QStringLiteral("tepali_db_key"), DatabaseKeyStore::generate()));
        // Reached only if the write did not throw. `FAIL` records the failure and leaves the test.
        FAIL() << "the keychain accepted a key without a keychain service";
    } catch (const StateError& error) {
        // Only the beginning is compared because the sentence ends with the keychain library's own
        // error text, which varies by system.
        EXPECT_TRUE(error.message().startsWith(
            QStringLiteral("No se pudo usar el almacén seguro de credenciales del sistema")))
            << error.message().toStdString();
    }
}

} // namespace
} // namespace tepali
