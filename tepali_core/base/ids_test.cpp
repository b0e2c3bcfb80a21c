#include "tepali_core/base/ids.h"

#include <thread>
#include <vector>

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace tepali {
namespace {

const QRegularExpression
    uuidV7Form(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));

/// The milliseconds an id carries in its first 48 bits.
qint64 millisOf(const QString& id) {
    return QString(id.left(13)).remove(u'-').toLongLong(nullptr, 16);
}

class UuidV7Test : public ::testing::Test {
protected:
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1'765'000'000'123);
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(start);
    UuidV7Generator generator{clock};
};

TEST_F(UuidV7Test, CarriesTheClockMillisVersionAndVariant) {
    const QString id = generator.next();
    EXPECT_TRUE(uuidV7Form.match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(millisOf(id), start.toMSecsSinceEpoch());
}

// More ids than the 12-bit counter holds in one millisecond must neither repeat nor go back: the id
// time moves one millisecond ahead of the frozen clock instead.
TEST_F(UuidV7Test, IdsOfOneMillisecondStayIncreasingPastTheCounter) {
    QStringList ids;
    for (int i = 0; i < 4097; ++i) {
        ids.append(generator.next());
    }
    for (qsizetype i = 1; i < ids.size(); ++i) {
        ASSERT_LT(ids[i - 1], ids[i]) << "at " << i;
        ASSERT_TRUE(uuidV7Form.match(ids[i]).hasMatch()) << ids[i].toStdString();
    }
    EXPECT_EQ(millisOf(ids.first()), start.toMSecsSinceEpoch());
    EXPECT_EQ(millisOf(ids.last()), start.toMSecsSinceEpoch() + 1);
}

TEST_F(UuidV7Test, ClockSteppingBackNeverMakesAnEarlierId) {
    const QString before = generator.next();
    clock->advance(-60'000);
    const QString after = generator.next();
    EXPECT_LT(before, after);
    EXPECT_EQ(millisOf(after), start.toMSecsSinceEpoch());

    clock->set(start.addMSecs(5));
    EXPECT_EQ(millisOf(generator.next()), start.toMSecsSinceEpoch() + 5);
}

// Ids made on several threads at once must still be unique and ordered per thread.
TEST(UuidV7SharedTest, ThreadsSharingTheGeneratorGetDistinctIds) {
    constexpr int threads = 4;
    constexpr int perThread = 3000;
    std::vector<QStringList> made(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&made, t] {
            for (int i = 0; i < perThread; ++i) {
                made[t].append(newUuidV7());
            }
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    QSet<QString> all;
    for (const auto& ids : made) {
        for (qsizetype i = 0; i < ids.size(); ++i) {
            all.insert(ids[i]);
            if (i > 0) {
                ASSERT_LT(ids[i - 1], ids[i]);
            }
        }
    }
    EXPECT_EQ(all.size(), threads * perThread);
    const qint64 now = Clock::system()->now().toMSecsSinceEpoch();
    EXPECT_NEAR(double(millisOf(made[0].first())), double(now), 60'000.0);
}

// Two devices carrying the same change of one line must name the line it makes alike, and a UUID
// column must take it.
TEST(DerivedUuidTest, NamesTheSameRecordAlikeAndOthersApart) {
    const QString line = QStringLiteral("0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b");
    const QString derived = derivedUuid(line, QStringLiteral("rest"));
    EXPECT_EQ(derived, derivedUuid(line, QStringLiteral("rest")));
    EXPECT_NE(derived, derivedUuid(line, QStringLiteral("other")));
    EXPECT_NE(derived, derivedUuid(derived, QStringLiteral("rest")));
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-5[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                    .match(derived)
                    .hasMatch())
        << derived.toStdString();
}

} // namespace
} // namespace tepali
