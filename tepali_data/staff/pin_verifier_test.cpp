/*
 * Tests the PIN check against real bcrypt hashes, so each answer rests on a true comparison and
 * not on a stub. The sample PINs are hashed once for the suite, and the tests put worker lists
 * together from those hashes. `signIn` runs the coroutine to its end and cuts the answer down to a
 * worker id. Two tests also watch the check while it runs, through timers on the event loop, so
 * they depend on `awaitTask` keeping that loop turning.
 */
#include "tepali_data/staff/pin_verifier.h"

#include <algorithm>

#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/bcrypt_hash.h"

namespace tepali {
namespace {

using test::awaitTask;
using test::bcryptHash;

// Role and base role are the same for all, because only the hash decides whom a PIN matches.
StaffCredential worker(const QString& id, const QString& name, const QString& hash) {
    return StaffCredential(id, name, Role("Mozo", {}), BaseRole::waiter, hash);
}

// Real bcrypt hashes at cost 10, made once: each costs tens of milliseconds.
class PinVerifierTest : public ::testing::Test {
protected:
    // Must run before a fixture is built, as googletest ensures: the `staff` member reads these
    // pointers while it is initialised.
    static void SetUpTestSuite() {
        ana = new QString(bcryptHash("1111", 10, "$2a$"));
        beto = new QString(bcryptHash("2222", 10, "$2b$"));
        carla = new QString(bcryptHash("3333", 10, "$2y$"));
        // The same PIN as `beto`, hashed by a call of its own, so that two workers can answer to
        // 2222.
        shared = new QString(bcryptHash("2222", 10, "$2b$"));
    }
    static void TearDownTestSuite() {
        delete ana;
        delete beto;
        delete carla;
        delete shared;
    }
    static inline QString* ana = nullptr;
    static inline QString* beto = nullptr;
    static inline QString* carla = nullptr;
    static inline QString* shared = nullptr;

    PinVerifier verifier;
    QList<StaffCredential> staff = {worker("w1", "Ana", *ana), worker("w2", "Beto", *beto),
                                    worker("w3", "Carla", *carla)};

    std::optional<QString> signIn(const QString& pin, const QList<StaffCredential>& workers,
                                  std::optional<QString> preferred = std::nullopt) {
        const auto found = awaitTask(verifier.verify(pin, workers, preferred));
        return found ? std::optional(found->id()) : std::nullopt;
    }
};

TEST_F(PinVerifierTest, TheRightPinSignsInItsWorkerWhateverTheBcryptPrefix) {
    EXPECT_EQ(signIn("1111", staff), "w1");
    EXPECT_EQ(signIn("2222", staff), "w2");
    EXPECT_EQ(signIn("3333", staff), "w3");
    // A preferred worker whose own hash does not match has no say: w3 still wins.
    EXPECT_EQ(signIn("3333", staff, "w1"), "w3");
    EXPECT_EQ(signIn("4444", staff), std::nullopt);
    EXPECT_EQ(signIn("4444", staff, "w2"), std::nullopt);
    EXPECT_EQ(signIn("1111", {}), std::nullopt);

    // `signIn` compares ids only; here the whole credential must come back, role and hash
    // included.
    const auto found = awaitTask(verifier.verify("2222", staff, std::nullopt));
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, staff[1]);
}

TEST_F(PinVerifierTest, APinThatIsNotFourDigitsIsRefusedBeforeAnyHash) {
    // Each worker's hash matches the typed text itself, so only the format check can refuse it.
    for (const QString& pin :
         {QString("123"), QString("12345"), QString("12a4"), QString(" 123"), QString("١٢٣٤")}) {
        // Cost 4 is the lowest bcrypt allows, which keeps a fresh hash for each text quick.
        const QList<StaffCredential> workers = {worker("w", "W", bcryptHash(pin, 4))};
        EXPECT_EQ(signIn(pin, workers), std::nullopt) << pin.toStdString();
    }
}

TEST_F(PinVerifierTest, UnreadableHashesAreSkippedAndTheCheckGoesOn) {
    // The good entry stands last, so a check that gave up at the first unreadable hash would never
    // reach w3.
    const QList<StaffCredential> workers = {
        worker("empty", "A", ""),
        worker("short", "B", "$2a$10$abc"),
        // Hashes of "3333" by other schemes: only bcrypt may sign anyone in.
        worker("des", "C", "abYueK0VmU2KQ"),
        worker("md5", "D", "$1$saltsalt$tG19TjG0ICdqfQgueI5qS1"),
        worker("w3", "E", *carla),
    };
    EXPECT_EQ(signIn("3333", workers), "w3");
    // Prefix and length are right, 7 + 53 = 60 characters, but `*` is outside bcrypt's alphabet.
    EXPECT_FALSE(PinVerifier::matches("3333", "$2b$10$" + QString(53, u'*')));
}

TEST_F(PinVerifierTest, ASharedPinGoesToThePreferredWorkerElseToTheFirstByName) {
    QList<StaffCredential> workers = staff;
    // The order becomes w1, w9, w2, w3, so w9 comes before w2 among the two that match.
    workers.insert(1, worker("w9", "Bea", *shared));
    EXPECT_EQ(signIn("2222", workers), "w9");
    EXPECT_EQ(signIn("2222", workers, "w2"), "w2");
    EXPECT_EQ(signIn("2222", workers, "w1"), "w9");
}

TEST_F(PinVerifierTest, TheEventLoopKeepsRunningWhileHashesAreChecked) {
    // No hash matches 9999, so no early match can shorten the work.
    QList<StaffCredential> many;
    for (int i = 0; i < 6; ++i) {
        many.append(worker(QString::number(i), QString::number(i), *ana));
    }
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    // A tick needs a free event loop; checks run on this thread would hold the ticks back.
    timer.start(5);
    EXPECT_EQ(signIn("9999", many), std::nullopt);
    EXPECT_GT(ticks, 3) << "six bcrypt checks at cost 10 blocked the event loop";
}

// Staff wait at the PIN pad while a wrong PIN is tried against every worker: the checks must run
// side by side on the pool, not one after another.
TEST_F(PinVerifierTest, TheChecksOfOnePinRunSideBySideOnThePool) {
    // A pool of its own, so that the active threads counted below belong to these checks alone.
    QThreadPool pool;
    pool.setMaxThreadCount(4);
    const PinVerifier onPool(&pool);
    QList<StaffCredential> many;
    for (int i = 0; i < 8; ++i) {
        many.append(worker(QString::number(i), QString::number(i), *ana));
    }
    // The highest of many samples taken each millisecond; a hash lasts far longer than the gap
    // between two.
    int mostAtOnce = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout,
                     [&] { mostAtOnce = std::max(mostAtOnce, pool.activeThreadCount()); });
    timer.start(1);
    EXPECT_EQ(awaitTask(onPool.verify("9999", many, std::nullopt)), std::nullopt);
    EXPECT_GT(mostAtOnce, 1);
    EXPECT_LE(mostAtOnce, 4);
}

// Side by side, a cheap hash ends first: the answer must still follow the list order.
TEST_F(PinVerifierTest, TheFirstMatchInOrderWinsWhicheverCheckEndsFirst) {
    // Each step of cost doubles the work, so cost 11 takes 2^7 = 128 times as long as cost 4 and
    // "fast" ends well before "slow".
    const QList<StaffCredential> workers = {worker("w1", "Ana", *ana),
                                            worker("slow", "Bea", bcryptHash("2222", 11)),
                                            worker("fast", "Beto", bcryptHash("2222", 4))};
    EXPECT_EQ(signIn("2222", workers), "slow");
    EXPECT_EQ(signIn("2222", workers, "fast"), "fast");
    EXPECT_EQ(signIn("2222", workers, "w1"), "slow");
}

} // namespace
} // namespace tepali
