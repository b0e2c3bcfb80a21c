/*
 * Exercises the encrypted local database from the outside: key checks, encryption on disk,
 * migration, transactions, typed rows and file deletion. Most tests open a temporary database, run
 * a body on its worker through transaction() and block on the result with awaitTask. Because
 * opening is deferred to the first transaction, errors about the key's correctness appear there
 * and not in openEncrypted. Tests that need to see or prepare the file itself go around the class
 * with a raw SqliteConnection or QFile.
 */
#include "tepali_data/database/tepali_local_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tepali_data/database/sqlite_connection.h"
#include "tepali_data/database/sqlite_error.h"
#include "tepali_data/secrets/database_key_store.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/temporary_database.h"

namespace tepali {
namespace {

// Local noon; built at run time, after the test program has set its time zone.
QDateTime noon() {
    return QDateTime(QDate(2026, 3, 2), QTime(12, 0));
}

// Lists the indexes created by name, sorted. The filter drops those SQLite makes itself for
// primary keys, whose names start with "sqlite_".
QStringList indexNames(Transaction& transaction) {
    QStringList names;
    for (const SqlRow& row :
         transaction.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT "
                                           "LIKE 'sqlite_%' ORDER BY name"))) {
        names.append(row.text(QStringLiteral("name")));
    }
    return names;
}

// Kept in alphabetical order, since the lists are compared element by element with the sorted
// result of indexNames.
const QStringList allIndexes = {QStringLiteral("local_records_session"),
                                QStringLiteral("local_records_state"), QStringLiteral("local_records_ticket"),
                                QStringLiteral("outbox_ops_synced")};

// Runs a statement on a raw connection and answers the SQLite error code it fails with (SQLITE_OK when it
// works).
int firstStatementCode(SqliteConnection& connection) {
    try {
        // SQLite reads the file lazily, so a missing key shows only when a statement needs a page.
        // Counting sqlite_master forces that read and works on any valid database, even one
        // without tables.
        connection.query(QStringLiteral("SELECT COUNT(*) AS n FROM sqlite_master"));
        return SQLITE_OK;
    } catch (const SqliteError& error) {
        return error.code();
    }
}

TEST(TepaliLocalDatabase, RefusesMalformedKeysBeforeTouchingAnyFile) {
    const QTemporaryDir folder;
    const QString valid = DatabaseKeyStore::generate();
    for (const QString& key : {valid.left(63), valid.left(63) + u'A', valid + u'0', QString(),
                               valid.left(63) + u'\'', valid.left(63) + u'\n'}) {
        try {
            // No transaction is awaited: the key's form is checked in the call itself, before a
            // worker exists.
            TepaliLocalDatabase::openEncrypted(key, {folder.path(), folder.path()});
            FAIL() << "accepted " << key.toStdString();
        } catch (const InvalidArgumentError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("La clave de la base local no es válida"));
        }
    }
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// Stores a recognisable text twice, once as a plain value and once inside a JSON payload, then
// searches the raw bytes of the file for it.
TEST(TepaliLocalDatabase, FileHoldsNoClearTextAndNoSqliteHeader) {
    const TemporaryDatabase file;
    const QString secret = QStringLiteral("Lomo saltado de la casa");
    auto database = file.open();
    // The body may capture locals by reference because awaitTask returns only when the transaction
    // is over.
    test::awaitTask(database->transaction([&](Transaction& transaction) {
        database->deviceSettings().insert(transaction,
                                          DeviceSettingsCompanion::insert(QStringLiteral("tabs"), secret));
        database->outboxOps().insert(
            transaction, OutboxOpsCompanion::insert(QStringLiteral("op-1"), QStringLiteral("tickets"),
                                                    QStringLiteral("{\"note\":\"%1\"}").arg(secret), noon()));
    }));
    // The raw read has to wait for the close, which lets the issued transactions finish and ends
    // the worker.
    test::awaitTask(database->close());

    QFile raw(file.filePath());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // An empty file would pass all the absence checks below, so it is ruled out first.
    ASSERT_GT(bytes.size(), 0);
    // The explicit length of 16 keeps the closing NUL, which belongs to SQLite's header.
    EXPECT_FALSE(bytes.startsWith(QByteArray("SQLite format 3\0", 16)));
    // SQLite stores the schema as SQL text, so in an unencrypted file the table names and "CREATE
    // TABLE" would be readable along with the data.
    for (const QByteArray& clear : {secret.toUtf8(), QByteArray("device_settings"), QByteArray("outbox_ops"),
                                    QByteArray("CREATE TABLE")}) {
        EXPECT_FALSE(bytes.contains(clear)) << clear.constData();
    }
}

TEST(TepaliLocalDatabase, WithoutTheKeyTheFirstStatementFailsAsNotADatabase) {
    const TemporaryDatabase file;
    auto database = file.open();
    test::awaitTask(database->transaction([&](Transaction& transaction) {
        database->deviceSettings().insert(
            transaction, DeviceSettingsCompanion::insert(QStringLiteral("a"), QStringLiteral("b")));
    }));
    test::awaitTask(database->close());

    // Opening without a key succeeds; only the first read fails.
    auto noKey = SqliteConnection::open(file.filePath());
    EXPECT_EQ(firstStatementCode(*noKey), SQLITE_NOTADB);

    // This key is well formed, so openEncrypted accepts it. It is merely not the one the file was
    // written with.
    auto wrongKey = TepaliLocalDatabase::openEncrypted(DatabaseKeyStore::generate(), file.location());
    try {
        // The body is empty on purpose: the error comes from unlocking and migrating the file
        // before any body can run.
        test::awaitTask(wrongKey->transaction([](Transaction&) {}));
        FAIL() << "a wrong key opened the file";
    } catch (const SqliteError& error) {
        EXPECT_EQ(error.code(), SQLITE_NOTADB);
    }
    // The right key still reads it after the failed attempts.
    auto reopened = file.open();
    // The count of 1 is the row stored at the start, so neither failed attempt replaced or emptied
    // the file.
    EXPECT_EQ(test::awaitTask(reopened->transaction(
                  [&](Transaction& transaction) { return reopened->deviceSettings().count(transaction); })),
              1);
}

TEST(TepaliLocalDatabase, NewFileHasEveryTableEveryIndexAndVersionTwo) {
    const TemporaryDatabase file;
    auto database = file.open();
    const auto indexes = test::awaitTask(
        database->transaction([](Transaction& transaction) { return indexNames(transaction); }));
    EXPECT_EQ(indexes, allIndexes);
    const auto version = test::awaitTask(database->transaction([](Transaction& transaction) {
        return transaction.selectFirst(QStringLiteral("PRAGMA user_version"))
            ->integer(QStringLiteral("user_version"));
    }));
    // The literal 2 pins both the number stored in the file and the constant in the code. A new
    // schema version must change this test as well.
    EXPECT_EQ(version, 2);
    EXPECT_EQ(TepaliLocalDatabase::schemaVersion, 2);
}

TEST(TepaliLocalDatabase, VersionOneFileOpensAsVersionTwoWithOldRowsIntact) {
    const TemporaryDatabase file;
    {
        // The file as the first release wrote it: four tables, no "local_records", no indexes.
        auto connection = SqliteConnection::open(file.filePath());
        // A raw connection has to unlock the file itself, and must do so before its first
        // statement reads or writes a page.
        connection->pragma(QStringLiteral("PRAGMA key = '%1';").arg(file.key()));
        const DatabaseTables& tables = DatabaseTables::instance();
        for (const TableSchema* schema : {&tables.outboxOps.schema(), &tables.mirrorRows.schema(),
                                          &tables.syncCursors.schema(), &tables.deviceSettings.schema()}) {
            connection->execute(schema->createStatement());
        }
        // synced_at is not named, so it stays NULL and must come back as nullopt in the expected
        // OutboxOp.
        connection->execute(QStringLiteral(
            "INSERT INTO outbox_ops (id, entity, payload_json, created_at, attempts, last_error) "
            "VALUES ('op-1', 'tickets', '{\"id\":\"t1\"}', 1700000000, 2, 'rechazada')"));
        connection->execute(QStringLiteral(
            "INSERT INTO mirror_rows VALUES ('products', 'p1', 'b1', 7, '{\"name\":\"Café\"}')"));
        connection->execute(QStringLiteral("INSERT INTO sync_cursors VALUES ('products', 7)"));
        connection->execute(QStringLiteral("INSERT INTO device_settings VALUES ('identity', '{}')"));
        // A new file has user_version 0, so without this line it would not count as a version one
        // file.
        connection->setUserVersion(1);
    }

    auto database = file.open();
    // Carries everything out of one transaction, so that the checks run afterwards on the test's
    // own thread. The starting values -1 and 0 differ from the expected 0 and 2, so a field left
    // unset would fail.
    struct Contents {
        QList<OutboxOp> ops;
        QList<MirrorRow> mirror;
        QList<SyncCursor> cursors;
        QList<DeviceSetting> settings;
        qint64 records = -1;
        qint64 version = 0;
        QStringList indexes;
    };
    const Contents contents = test::awaitTask(database->transaction([&](Transaction& transaction) {
        // The values are matched to the members by position, so this order must follow the struct.
        return Contents{database->outboxOps().select(transaction),
                        database->mirrorRows().select(transaction),
                        database->syncCursors().select(transaction),
                        database->deviceSettings().select(transaction),
                        database->localRecords().count(transaction),
                        transaction.selectFirst(QStringLiteral("PRAGMA user_version"))
                            ->integer(QStringLiteral("user_version")),
                        indexNames(transaction)};
    }));
    EXPECT_EQ(contents.version, 2);
    // Counting works only if the migration created local_records, which the old file lacked; no
    // old row may end up in it.
    EXPECT_EQ(contents.records, 0);
    EXPECT_EQ(contents.indexes, allIndexes);
    EXPECT_EQ(contents.ops,
              QList<OutboxOp>({OutboxOp(
                  QStringLiteral("op-1"), QStringLiteral("tickets"), QStringLiteral("{\"id\":\"t1\"}"),
                  QDateTime::fromSecsSinceEpoch(1700000000), 2, QStringLiteral("rechazada"), std::nullopt)}));
    EXPECT_EQ(contents.mirror,
              QList<MirrorRow>({MirrorRow(QStringLiteral("products"), QStringLiteral("p1"),
                                          QStringLiteral("b1"), 7, QStringLiteral("{\"name\":\"Café\"}"))}));
    EXPECT_EQ(contents.cursors, QList<SyncCursor>({SyncCursor(QStringLiteral("products"), 7)}));
    EXPECT_EQ(contents.settings,
              QList<DeviceSetting>({DeviceSetting(QStringLiteral("identity"), QStringLiteral("{}"))}));
}

// The file is already at version 2 when its indexes are dropped, so their return shows that
// opening restores them without a version change.
TEST(TepaliLocalDatabase, LostIndexIsRecreatedOnTheNextOpen) {
    const TemporaryDatabase file;
    auto database = file.open();
    test::awaitTask(database->transaction([](Transaction& transaction) {
        transaction.execute(QStringLiteral("DROP INDEX outbox_ops_synced"));
        transaction.execute(QStringLiteral("DROP INDEX local_records_state"));
    }));
    // Closing ends the first connection, so the second open goes through the migration again.
    test::awaitTask(database->close());

    auto reopened = file.open();
    EXPECT_EQ(test::awaitTask(
                  reopened->transaction([](Transaction& transaction) { return indexNames(transaction); })),
              allIndexes);
}

TEST(TepaliLocalDatabase, FailingBodyRollsBackAndItsErrorArrivesUnchanged) {
    const TemporaryDatabase file;
    auto database = file.open();
    try {
        test::awaitTask(database->transaction([&](Transaction& transaction) {
            // The insert succeeds before the throw, which gives the rollback something to undo;
            // the count of 0 below proves that it did.
            database->deviceSettings().insert(
                transaction, DeviceSettingsCompanion::insert(QStringLiteral("a"), QStringLiteral("1")));
            throw InvalidArgumentError(QStringLiteral("No va"), QStringLiteral("fila"));
        }));
        FAIL() << "the body's error was lost";
    } catch (const InvalidArgumentError& error) {
        // The error crosses from the worker to the caller with its own type and fields, not
        // wrapped or reduced to a message.
        EXPECT_EQ(error.message(), QStringLiteral("No va"));
        EXPECT_EQ(error.argumentName(), QStringLiteral("fila"));
    }
    EXPECT_EQ(test::awaitTask(database->transaction(
                  [&](Transaction& transaction) { return database->deviceSettings().count(transaction); })),
              0);
}

TEST(TepaliLocalDatabase, InsertWithoutARequiredColumnFails) {
    const TemporaryDatabase file;
    auto database = file.open();
    try {
        test::awaitTask(database->transaction([&](Transaction& transaction) {
            // Built without OutboxOpsCompanion::insert, whose parameters would otherwise supply
            // the required columns. Only attempts is given, so NOT NULL columns are left without a
            // value.
            database->outboxOps().insert(transaction, OutboxOpsCompanion().withAttempts(1));
        }));
        FAIL() << "a row without its required columns was stored";
    } catch (const SqliteError& error) {
        // code() gives the primary code, so any extended constraint code matches: 1299 for NOT
        // NULL masks to 19.
        EXPECT_EQ(error.code(), SQLITE_CONSTRAINT);
    }
}

TEST(TepaliLocalDatabase, TimesKeepWholeSecondsAndReadBackAsLocalTime) {
    const TemporaryDatabase file;
    auto database = file.open();
    // 900 ms tells cutting from rounding: 12:00:00.900 must come back as 12:00:00, while rounding
    // would give 12:00:01.
    const QDateTime stored = noon().addMSecs(900);
    const auto row = test::awaitTask(database->transaction([&](Transaction& transaction) {
        database->outboxOps().insert(transaction,
                                     OutboxOpsCompanion::insert(QStringLiteral("op"), QStringLiteral("e"),
                                                                QStringLiteral("{}"), stored));
        return database->outboxOps().selectFirst(transaction);
    }));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->createdAt(), noon());
    EXPECT_EQ(row->createdAt().timeSpec(), Qt::LocalTime);
    EXPECT_EQ(row->createdAt().time(), QTime(12, 0));
}

// Two upserts of the same record must leave one row that holds the second set of values.
TEST(TepaliLocalDatabase, UpsertOverwritesTheRowWithTheSameKey) {
    const TemporaryDatabase file;
    auto database = file.open();
    const auto records = test::awaitTask(database->transaction([&](Transaction& transaction) {
        const auto& table = database->localRecords();
        table.upsert(transaction,
                     LocalRecordsCompanion::insert(QStringLiteral("tickets"), QStringLiteral("t1"),
                                                   QStringLiteral("b1"), noon(), QStringLiteral("{}"))
                         .withState(QStringLiteral("open")));
        table.upsert(transaction,
                     LocalRecordsCompanion::insert(QStringLiteral("tickets"), QStringLiteral("t1"),
                                                   QStringLiteral("b1"), noon(), QStringLiteral("{\"v\":2}"))
                         .withState(std::nullopt));
        return table.select(transaction);
    }));
    EXPECT_EQ(records, QList<LocalRecord>({LocalRecord(QStringLiteral("tickets"), QStringLiteral("t1"),
                                                       QStringLiteral("b1"), std::nullopt, std::nullopt,
                                                       std::nullopt, noon(), QStringLiteral("{\"v\":2}"))}));
}

TEST(TepaliLocalDatabase, RowValuesGiveTheirTextAndJsonForms) {
    const OutboxOp op(QStringLiteral("op-1"), QStringLiteral("tickets"), QStringLiteral("{}"),
                      QDateTime::fromSecsSinceEpoch(1700000000), 0, std::nullopt, std::nullopt);
    // 1700000000 is 22:13:20 UTC, so the expected 17:13:20 holds only in a zone five hours behind
    // UTC, which the test program has to set.
    EXPECT_EQ(
        op.toString(),
        QStringLiteral("OutboxOp(id: op-1, entity: tickets, payloadJson: {}, createdAt: 2023-11-14T17:13:20, "
                       "attempts: 0, lastError: null, syncedAt: null)"));
    // JSON carries the time in milliseconds, 1700000000 * 1000, although the column stores
    // seconds.
    EXPECT_EQ(op.toJson().dump(),
              R"({"id":"op-1","entity":"tickets","payloadJson":"{}","createdAt":1700000000000,)"
              R"("attempts":0,"lastError":null,"syncedAt":null})");
    EXPECT_EQ(qHash(op), qHash(OutboxOp(op)));
    // Only attempts differs, 1 against 0, which shows that equality looks beyond the id.
    EXPECT_NE(op, OutboxOp(QStringLiteral("op-1"), QStringLiteral("tickets"), QStringLiteral("{}"),
                           op.createdAt(), 1, std::nullopt, std::nullopt));
}

TEST(TepaliLocalDatabase, ClosedDatabaseRefusesTransactions) {
    const TemporaryDatabase file;
    auto database = file.open();
    // No transaction ran before the close, so the refusal does not depend on the file ever having
    // been opened.
    test::awaitTask(database->close());
    try {
        test::awaitTask(database->transaction([](Transaction&) {}));
        FAIL() << "a closed database ran a transaction";
    } catch (const StateError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("La base local ya está cerrada"));
    }
}

TEST(TepaliLocalDatabase, DeletingLocalDataRemovesTheFileAndItsCompanions) {
    const QTemporaryDir folder;
    const QDir dir(folder.path());
    // Only one of the companions exists, so the missing "-shm" and "-journal" must be skipped
    // without an error. "other.db" shows that files are removed by exact name, not by folder or
    // ending.
    for (const QString& name :
         {QStringLiteral("tepali.db"), QStringLiteral("tepali.db-wal"), QStringLiteral("other.db")}) {
        QFile file(dir.filePath(name));
        // Opening for writing creates the empty file, and the QFile closes it at the end of each
        // pass, before the deletion.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TepaliLocalDatabase::deleteLocalFile(folder.path());
    EXPECT_EQ(dir.entryList(QDir::Files), QStringList{QStringLiteral("other.db")});
}

} // namespace
} // namespace tepali
