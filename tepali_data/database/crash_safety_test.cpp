#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/temporary_database.h"

namespace tepali {
namespace {

using test::awaitTask;

// Starts the writer on the file, lets it report `commits` commits, then kills it (SIGKILL).
// Answers the highest transaction number it reported.
int killWriterAfter(const TemporaryDatabase& file, int commits) {
    QProcess writer;
    writer.start(QStringLiteral(TEPALI_CRASH_WRITER), {file.location().directory});
    EXPECT_TRUE(writer.waitForStarted(10000));
    writer.write(file.key().toLatin1() + '\n');
    static const QRegularExpression line(QStringLiteral("^committed (\\d+)$"));
    int reported = 0;
    int highest = 0;
    while (reported < commits) {
        if (!writer.canReadLine() && !writer.waitForReadyRead(20000)) {
            ADD_FAILURE() << "the writer stopped reporting: " << writer.readAllStandardError().toStdString();
            break;
        }
        while (writer.canReadLine()) {
            const auto match = line.match(QString::fromLatin1(writer.readLine()).trimmed());
            if (match.hasMatch()) {
                highest = match.captured(1).toInt();
                ++reported;
            }
        }
    }
    writer.kill();
    writer.waitForFinished(10000);
    return highest;
}

struct Contents {
    QSet<int> records;
    QSet<int> ticketOps;
    QSet<int> itemOps;
    qint64 opCount = 0;
    QString last;
};

int numberIn(const QString& text) {
    return text.section(u'-', 1, 1).toInt();
}

Contents readContents(const TemporaryDatabase& file) {
    auto database = file.open();
    auto body = [&](Transaction& transaction) {
        Contents contents;
        for (const LocalRecord& record : database->localRecords().select(transaction)) {
            contents.records.insert(numberIn(record.id()));
        }
        for (const OutboxOp& op : database->outboxOps().select(transaction)) {
            const Json payload = Json::parse(op.payloadJson().toStdString());
            const int number = numberIn(payload.at("id").get<QString>());
            (op.entity() == QStringLiteral("tickets") ? contents.ticketOps : contents.itemOps).insert(number);
        }
        contents.opCount = database->outboxOps().count(transaction);
        contents.last = database->deviceSettings()
                            .selectFirst(transaction, QStringLiteral("WHERE name = 'crash_last'"))
                            ->value();
        return contents;
    };
    Contents contents = awaitTask(database->transaction(std::move(body)));
    awaitTask(database->close());
    return contents;
}

// A killed writer must leave every reported transaction whole and no transaction in part, also when
// it is killed again and again on the same file.
TEST(CrashSafety, KilledWriterLeavesEveryReportedTransactionAndNoPartialOne) {
    const TemporaryDatabase file;
    int reportedUpTo = 0;
    int killedMidTransaction = 0;
    // At least five rounds at different moments; more while no kill has cut a transaction short
    // (the commit, where the journal lives, is only part of each transaction's time, so a round
    // lands inside one only now and then).
    const QList<int> moments = {3, 11, 1, 25, 7, 2, 5, 1, 4, 9, 1, 3, 6, 2, 8, 1, 2, 3, 1, 4};
    for (int round = 0; round < moments.size() && (round < 5 || killedMidTransaction == 0); ++round) {
        const int commits = moments.at(round);
        reportedUpTo = std::max(reportedUpTo, killWriterAfter(file, commits));
        // A journal left behind means the kill cut a transaction short.
        killedMidTransaction += QFile::exists(file.filePath() + QStringLiteral("-journal")) ? 1 : 0;
        const Contents contents = readContents(file);
        const int stored = contents.last.toInt();
        ASSERT_GE(stored, reportedUpTo);
        QSet<int> expected;
        for (int number = 1; number <= stored; ++number) {
            expected.insert(number);
        }
        EXPECT_EQ(contents.records, expected);
        EXPECT_EQ(contents.ticketOps, expected);
        EXPECT_EQ(contents.itemOps, expected);
        EXPECT_EQ(contents.opCount, 2 * qint64(stored));
    }
    // Where a kill lands is up to the scheduler: on a busy machine every round may miss the commit.
    // Say how many landed inside one rather than fail on timing; the checks above hold either way.
    ::testing::Test::RecordProperty("kills_inside_a_transaction", killedMidTransaction);
}

} // namespace
} // namespace tepali
