/*
 * Checks two promises of SqliteConnection against a plain file: the statement cache stays within
 * its limit however many different texts run, and a REAL is never read as an integer. Each test
 * gets a fresh fixture, so both start from an empty database.
 */
#include "tepali_data/database/sqlite_connection.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"

namespace tepali {
namespace {

class SqliteConnectionTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    // Declared after folder, so the path exists when this initializer runs and the connection is
    // destroyed before its directory.
    std::unique_ptr<SqliteConnection> connection = SqliteConnection::open(folder.filePath("plain.db"));
};

TEST_F(SqliteConnectionTest, InListsOfEveryLengthKeepTheStatementCacheBounded) {
    connection->execute(QStringLiteral("CREATE TABLE numbers (n INTEGER NOT NULL)"));
    for (qint64 n = 1; n <= 200; ++n) {
        connection->execute(QStringLiteral("INSERT INTO numbers (n) VALUES (?)"), {n});
    }
    // Each length gives a different SQL text, 200 in all. Length 3 binds 1, 2, 3 to "?,?,?" and
    // counts 3 rows.
    for (int length = 1; length <= 200; ++length) {
        QStringList marks;
        QList<SqlValue> values;
        for (int i = 1; i <= length; ++i) {
            marks << QStringLiteral("?");
            values << SqlValue(qint64(i));
        }
        const auto rows = connection->query(
            QStringLiteral("SELECT COUNT(*) AS c FROM numbers WHERE n IN (%1)").arg(marks.join(u',')),
            values);
        ASSERT_EQ(rows.constFirst().integer(QStringLiteral("c")), length);
        ASSERT_LE(connection->cachedStatements(), SqliteConnection::kCachedStatements);
    }
    // A statement let go is prepared again when it comes back.
    const auto again = connection->query(QStringLiteral("SELECT COUNT(*) AS c FROM numbers WHERE n IN (?)"),
                                         {SqlValue(qint64(7))});
    EXPECT_EQ(again.constFirst().integer(QStringLiteral("c")), 1);
}

TEST_F(SqliteConnectionTest, RealIsNeverTruncatedIntoAWholeNumber) {
    // The amount column has no type, so SQLite applies no conversion: 3.0 stays REAL and '12'
    // stays TEXT.
    connection->execute(QStringLiteral("CREATE TABLE amounts (id TEXT, amount)"));
    connection->execute(QStringLiteral("INSERT INTO amounts VALUES ('half', 2.5), ('whole', 3.0), "
                                       "('integer', 4), ('text', '12')"));
    const auto read = [&](const QString& id) {
        return connection->query(QStringLiteral("SELECT amount FROM amounts WHERE id = ?"), {SqlValue(id)})
            .constFirst();
    };
    // 3.0 is refused as firmly as 2.5: the storage class decides, not the value.
    for (const QString& id : {QStringLiteral("half"), QStringLiteral("whole")}) {
        EXPECT_THROW(read(id).integer(QStringLiteral("amount")), FormatError) << id.toStdString();
        EXPECT_THROW(read(id).optionalTime(QStringLiteral("amount")), FormatError) << id.toStdString();
    }
    EXPECT_EQ(read(QStringLiteral("integer")).integer(QStringLiteral("amount")), 4);
    EXPECT_EQ(read(QStringLiteral("text")).integer(QStringLiteral("amount")), 12);
}

} // namespace
} // namespace tepali
