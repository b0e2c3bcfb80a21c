/*
 * Drives the checker with a list held in memory, a fixed clock and millisecond delays, so no case
 * needs a network. Most steps go through `checkWith`, which sets the list, waits for one check to
 * end and returns the value then offered. `asked` and `notices` record the addresses fetched and
 * the changes announced, and the cases compare them before and after a step. The timers stay idle
 * until a case calls `start`.
 */
#include "apps/tepali_pos/update/app_update_checker.h"

#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"

#include "tepali_data/testing/await_task.h"
#include "tepali_ui/testing/widget_driver.h"
#include "testing/event_waits.h"

namespace tepali {
namespace {

using namespace std::chrono_literals;
using test::awaitTask;

const QString kPlatform = QStringLiteral("pos_windows");

// A list with one entry. Without `url` the address is built on the build's own download host, so a
// case that passes none tests something other than the address; `importante` is written only when
// above zero.
Json entry(qint64 build, const std::string& version = "0.54.0", qint64 importante = 0,
           const std::string& url = "") {
    Json item = {{"version", version}, {"build", build}};
    item["url"] = url.empty() ? "https://" + BuildSettings::downloadHost().toStdString() +
                                    "/descargas/tepali-pos-" + std::to_string(build) + ".exe"
                              : url;
    if (importante > 0) {
        item["importante"] = importante;
    }
    return Json{{"pos_windows", item}};
}

// Short enough for a test to wait through several checks, with the first delay below the interval
// as in the defaults.
constexpr auto kCheckerFirstDelay = 20ms;
constexpr auto kCheckerInterval = 40ms;

/// A checker of installed build 53 whose list is whatever the test puts in `list`.
class AppUpdateCheckerTest : public ::testing::Test {
protected:
    // The callback uses fields declared further down, which are not constructed yet at this point;
    // it reads them only when a check runs, after the whole fixture is built.
    AppUpdateChecker checker{
        kPlatform,
        AppVersion(QStringLiteral("0.53.0"), 53),
        QUrl(QStringLiteral("https://descargas.example/descargas/versiones.json?x=1")),
        [this](QUrl address) -> QCoro::Task<std::optional<Json>> {
            // Recorded before the failure below, so a fetch that fails still counts as asked.
            asked.append(address);
            if (fails) {
                // Thrown inside a coroutine, so it reaches `check` where the task is awaited and
                // is swallowed there.
                throw StateError(QStringLiteral("sin red"));
            }
            const std::optional<Json> answer = list;
            co_return answer;
        },
        std::make_shared<FixedClock>(QDateTime::fromSecsSinceEpoch(1'800'000'030, Qt::UTC)),
        kCheckerFirstDelay,
        kCheckerInterval};
    std::optional<Json> list;
    bool fails = false;
    QList<QUrl> asked;
    int notices = 0;

    void SetUp() override {
        QObject::connect(&checker, &AppUpdateChecker::changed, [this] { ++notices; });
    }

    // Goes through `check` directly instead of the timers, so exactly one fetch happens per call.
    std::optional<AppUpdate> checkWith(std::optional<Json> answer) {
        list = std::move(answer);
        awaitTask(checker.check());
        return checker.value();
    }
};

TEST_F(AppUpdateCheckerTest, TheListDecidesWhatIsOffered) {
    const std::string host = "https://" + BuildSettings::downloadHost().toStdString();
    struct Case {
        const char* name;
        Json list;
        std::optional<QString> version;
        bool mandatory;
    };
    // The expectations fall in three groups. Build 53 is no update over 53, while 54 is. A version
    // text that is refused gives way to the build number, so "0.54.0b" shows as "54", and four
    // numbers pass where five do not. An address with another scheme, host, port, folder or file
    // type withdraws the offer altogether, as does a list without this platform.
    const QList<Case> cases = {
        {"same build", entry(53), std::nullopt, false},
        {"newer build", entry(54), QStringLiteral("0.54.0"), false},
        {"important", entry(54, "0.54.0", 54), QStringLiteral("0.54.0"), true},
        {"version with a letter", entry(54, "0.54.0b"), QStringLiteral("54"), false},
        {"four numbers", entry(54, "1.2.3.4"), QStringLiteral("1.2.3.4"), false},
        {"five numbers", entry(54, "1.2.3.4.5"), QStringLiteral("54"), false},
        {"over http",
         entry(54, "0.54.0", 0, "http://" + BuildSettings::downloadHost().toStdString() + "/descargas/a.exe"),
         std::nullopt, false},
        {"another host", entry(54, "0.54.0", 0, "https://otro.example/descargas/a.exe"), std::nullopt, false},
        {"with a port", entry(54, "0.54.0", 0, host + ":8443/descargas/a.exe"), std::nullopt, false},
        {"outside /descargas/", entry(54, "0.54.0", 0, host + "/otros/a.exe"), std::nullopt, false},
        {"with ..", entry(54, "0.54.0", 0, host + "/descargas/../a.exe"), std::nullopt, false},
        {"an Android file", entry(54, "0.54.0", 0, host + "/descargas/a.apk"), std::nullopt, false},
        {"no entry", Json{{"pos_android", entry(54)["pos_windows"]}}, std::nullopt, false},
    };
    // One checker serves all the cases in turn, so a case expecting none after one that offered
    // also shows that the old offer is taken away.
    for (const Case& c : cases) {
        const std::optional<AppUpdate> update = checkWith(c.list);
        // Stops at the first mismatch, since `version` is dereferenced below whenever there is an
        // update.
        ASSERT_EQ(update.has_value(), c.version.has_value()) << c.name;
        if (update) {
            EXPECT_EQ(update->latest().version(), *c.version) << c.name;
            EXPECT_EQ(update->mandatory(), c.mandatory) << c.name;
        }
    }
}

TEST_F(AppUpdateCheckerTest, AskingChangesEveryMinuteAndOnlyChangesAreAnnounced) {
    checkWith(entry(54));
    ASSERT_EQ(asked.size(), 1);
    // The clock stands at 1,800,000,030 seconds; divided by 60 that is 30,000,000 and a half, and
    // the half is dropped. The x=1 of the configured address is gone because the query is
    // replaced.
    EXPECT_EQ(QUrlQuery(asked.first()).toString(), QStringLiteral("v=30000000"));
    EXPECT_EQ(asked.first().path(), QStringLiteral("/descargas/versiones.json"));
    EXPECT_EQ(notices, 1);
    checkWith(entry(54));
    EXPECT_EQ(notices, 1) << "the same update again is no news";
    // Same build and version, now mandatory: the two updates compare unequal, which is enough for
    // a notice.
    checkWith(entry(54, "0.54.0", 54));
    EXPECT_EQ(notices, 2) << "the importance changed";

    // What cannot be read leaves the banner as it was.
    for (const std::optional<Json>& unreadable :
         {std::optional<Json>(), std::optional<Json>(Json::array())}) {
        // Once no answer at all, once JSON that is an array and not an object; `check` skips both
        // and keeps build 54.
        ASSERT_TRUE(checkWith(unreadable).has_value());
    }
    fails = true;
    // The fetch throws before it gets to the list with build 55, so the value still there is the
    // earlier offer.
    EXPECT_TRUE(checkWith(entry(55)).has_value());
    EXPECT_EQ(notices, 2);
    fails = false;
    EXPECT_FALSE(checkWith(entry(53)).has_value()) << "a list without a newer build takes the banner away";
    // Going from an offer to none is a change as well, hence the third notice.
    EXPECT_EQ(notices, 3);
}

TEST_F(AppUpdateCheckerTest, LaterHidesANormalUpdateUntilTheNextCheck) {
    checkWith(entry(54, "0.54.0", 54));
    checker.later();
    EXPECT_TRUE(checker.value().has_value()) << "a mandatory update cannot be put off";
    // The same build without the importance replaces the mandatory offer, and this one can be put
    // off.
    checkWith(entry(54));
    checker.later();
    EXPECT_FALSE(checker.value().has_value());
    // Three by now: the first offer, the importance dropped and the putting off. The refused
    // `later` added none.
    const int before = notices;
    EXPECT_TRUE(checkWith(entry(54)).has_value()) << "the next check shows it again";
    // The update itself is the same, but it was hidden, so showing it again is announced.
    EXPECT_EQ(notices, before + 1);
}

TEST_F(AppUpdateCheckerTest, TheTimersCheckAndADisposedCheckerDoesNothing) {
    list = entry(54);
    checker.start();
    // The second call finds the timer set and returns, adding no further timers.
    checker.start();
    // The one-shot timer accounts for a single request, so reaching three proves that the
    // repeating one runs too.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return asked.size() >= 3; }));
    EXPECT_TRUE(checker.value().has_value());
    checker.dispose();
    const qsizetype seen = asked.size();
    // The wait is counted in check intervals, to give a timer that survived `dispose` the chance
    // to ask again.
    ASSERT_TRUE(test::waitTimerTurns(kCheckerInterval, 2));
    EXPECT_EQ(asked.size(), seen);
    // A direct call returns before it fetches, so the count of addresses stays where it was.
    awaitTask(checker.check());
    EXPECT_EQ(asked.size(), seen);
}

} // namespace
} // namespace tepali
