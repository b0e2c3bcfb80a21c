/*
 * Tests the reading of version texts and the decision to offer an update. Most cases start from
 * installed build 53 and a list with one "pos_windows" entry, built by listWith and pointing at
 * the configured download host. Tables then vary one property at a time, so a failure names the
 * rule that broke. Addresses are tested directly through downloadUri as well as through check.
 */
#include "tepali_core/release/app_update.h"

#include <QSet>

#include <gtest/gtest.h>

namespace tepali {
namespace {

// Build 53 is the dividing line: the lists below offer 52, 53 or 54 against it.
const AppVersion installed(QStringLiteral("0.53.0"), 53);

QString onHost(const QString& path) {
    return QStringLiteral("https://") + BuildSettings::downloadHost() + path;
}

// The fields come in as Json, so a case can pass text, a fraction or null where a whole number is
// expected.
Json listWith(Json build, Json version, const QString& url, Json importante) {
    Json entry = Json::object();
    entry["build"] = std::move(build);
    entry["version"] = std::move(version);
    entry["url"] = url;
    entry["importante"] = std::move(importante);
    Json list = Json::object();
    list["pos_windows"] = entry;
    return list;
}

TEST(AppVersionTest, ReadsTheBuildText) {
    // Covers outer blanks, which are trimmed, a missing or zero build, a version of two parts, a
    // second line, and a build too long for 64 bits. All but the first two must give the fallback
    // label.
    const struct {
        const char* text;
        const char* label;
    } cases[] = {
        {"0.53.0+53", "0.53.0 (53)"},          {"  1.2.3+7 ", "1.2.3 (7)"},
        {"0.53.0", "De prueba (sin número)"},  {"0.53.0+0", "De prueba (sin número)"},
        {"0.53+53", "De prueba (sin número)"}, {"0.53.0+53\n1", "De prueba (sin número)"},
        {"", "De prueba (sin número)"},        {"1.0.0+99999999999999999999", "De prueba (sin número)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppVersion::installedLabel(QString::fromUtf8(c.text)), QString::fromUtf8(c.label))
            << c.text;
    }
    const auto parsed = AppVersion::tryParse(QStringLiteral("0.53.0+53"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, installed);
    EXPECT_EQ(parsed->toString(), QStringLiteral("0.53.0+53"));
    // Called without an argument, it reads the version text of the build under test.
    EXPECT_TRUE(AppVersion::tryParse().has_value()) << "the build's own version text must read";
}

TEST(AppUpdateTest, OffersANewerBuildOptionalOrMandatory) {
    const QString url = onHost(QStringLiteral("/descargas/tepali-pos-0.54.0.exe"));
    // The threshold 50 lies below installed build 53, so the update stays optional; the second
    // list uses 54, which is above it.
    const auto optional =
        AppUpdate::check(QStringLiteral("pos_windows"), installed, listWith(54, "0.54.0", url, 50));
    ASSERT_TRUE(optional);
    EXPECT_EQ(optional->latest().label(), QStringLiteral("0.54.0 (54)"));
    EXPECT_EQ(optional->installed(), installed);
    EXPECT_EQ(optional->url(), QUrl(url));
    EXPECT_FALSE(optional->mandatory());
    EXPECT_EQ(optional->fileName(), QStringLiteral("tepali-pos-0.54.0.exe"));
    EXPECT_TRUE(optional->isWindowsInstaller());

    const auto mandatory =
        AppUpdate::check(QStringLiteral("pos_windows"), installed, listWith(54, "0.54.0", url, 54));
    ASSERT_TRUE(mandatory);
    EXPECT_TRUE(mandatory->mandatory());
    // The two offers differ in nothing but the mandatory flag, so equality must take it into
    // account.
    EXPECT_NE(*optional, *mandatory);
    // Three insertions with one repeat must leave two elements, which exercises qHash together
    // with ==.
    EXPECT_EQ(QSet<AppUpdate>({*optional, *mandatory, *optional}).size(), 2);
}

TEST(AppUpdateTest, GivesNoOfferWhenTheEntryIsNotAsExpected) {
    const QString url = onHost(QStringLiteral("/descargas/pos.exe"));
    // The listWith cases spoil one field and keep the others usable, so the refusal comes from the
    // field named in `why`. The last three spoil the shape of the list or leave out the platform.
    const struct {
        const char* why;
        Json list;
    } cases[] = {
        {"same build", listWith(53, "0.53.0", url, 0)},
        {"older build", listWith(52, "0.52.0", url, 0)},
        {"build as text", listWith("54", "0.54.0", url, 0)},
        {"build with fraction", listWith(54.5, "0.54.0", url, 0)},
        {"no url", listWith(54, "0.54.0", QString(), 0)},
        {"list not an object", Json::array({1, 2})},
        {"entry not an object", Json::parse(R"({"pos_windows": "54"})")},
        {"other platform only", Json::parse(R"({"pos_android": {"build": 60}})")},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(AppUpdate::check(QStringLiteral("pos_windows"), installed, c.list)) << c.why;
    }
}

TEST(AppUpdateTest, OfferedVersionTextFallsBackToTheBuildNumber) {
    const QString url = onHost(QStringLiteral("/descargas/pos.exe"));
    // One to four dotted numbers are kept. A leading letter, a fifth number, a trailing dot, null
    // or a number instead of text must yield the build number, and the offer must still be made.
    const struct {
        Json version;
        const char* offered;
    } cases[] = {
        {"0.54.0", "0.54.0"}, {"1.2.3.4", "1.2.3.4"}, {"54", "54"},    {"v0.54.0", "54"},
        {"1.2.3.4.5", "54"},  {"0.54.", "54"},        {nullptr, "54"}, {54, "54"},
    };
    for (const auto& c : cases) {
        const auto offer =
            AppUpdate::check(QStringLiteral("pos_windows"), installed, listWith(54, c.version, url, nullptr));
        ASSERT_TRUE(offer) << c.version.dump();
        EXPECT_EQ(offer->latest().version(), QString::fromUtf8(c.offered)) << c.version.dump();
        // These lists carry null as the threshold, which must count as 0 and so force nothing.
        EXPECT_FALSE(offer->mandatory());
    }
}

TEST(AppUpdateTest, DownloadAddressMustBeOurHttpsFolderAndFileType) {
    const QString host = BuildSettings::downloadHost();
    // Near misses carry the weight here. The host followed by ".otro.example" fails a full
    // comparison though it would pass a prefix test, ":443" fails although it is the usual https
    // port, and "pos.exe.zip" contains the right ending in the wrong place. The same .exe address
    // is accepted for Windows and refused for Android.
    const struct {
        QString address;
        bool windows;
        bool accepted;
    } cases[] = {
        {onHost(QStringLiteral("/descargas/pos.exe")), true, true},
        {QStringLiteral("  ") + onHost(QStringLiteral("/descargas/pos.exe ")), true, true},
        {onHost(QStringLiteral("/descargas/POS.EXE")), true, true},
        {onHost(QStringLiteral("/descargas/app/pos.apk")), false, true},
        {QStringLiteral("http://") + host + QStringLiteral("/descargas/pos.exe"), true, false},
        {QStringLiteral("https://otro.example/descargas/pos.exe"), true, false},
        {QStringLiteral("https://") + host + QStringLiteral(".otro.example/descargas/pos.exe"), true, false},
        {QStringLiteral("https://") + host + QStringLiteral(":443/descargas/pos.exe"), true, false},
        {QStringLiteral("https://") + host + QStringLiteral(":8443/descargas/pos.exe"), true, false},
        {QStringLiteral("https://admin@") + host + QStringLiteral("/descargas/pos.exe"), true, false},
        {QStringLiteral("https://admin:clave@") + host + QStringLiteral("/descargas/pos.exe"), true, false},
        {onHost(QStringLiteral("/otros/pos.exe")), true, false},
        {onHost(QStringLiteral("/descargas")), true, false},
        {onHost(QStringLiteral("/descargas/../pos.exe")), true, false},
        {onHost(QStringLiteral("/descargas/%2e%2e/pos.exe")), true, false},
        {onHost(QStringLiteral("/descargas/pos.apk")), true, false},
        {onHost(QStringLiteral("/descargas/pos.exe")), false, false},
        {onHost(QStringLiteral("/descargas/pos.exe.zip")), true, false},
        {QStringLiteral("/descargas/pos.exe"), true, false},
        {QStringLiteral("ftp://") + host + QStringLiteral("/descargas/pos.exe"), true, false},
        {QStringLiteral("no es una dirección"), true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppUpdate::downloadUri(Json(c.address), c.windows).has_value(), c.accepted)
            << c.address.toStdString() << (c.windows ? " windows" : " android");
    }
    // Values that are not text, a number and null, must give no address instead of throwing.
    EXPECT_FALSE(AppUpdate::downloadUri(Json(54), true));
    EXPECT_FALSE(AppUpdate::downloadUri(Json(), true));
}

TEST(AppUpdateTest, AnAndroidKeyNeedsAnApk) {
    const QString apk = onHost(QStringLiteral("/descargas/pos.apk"));
    Json list = listWith(54, "0.54.0", apk, 0);
    // Both keys share one entry with an .apk address, so the key alone decides: the Windows key
    // must refuse what the Android key accepts.
    list["pos_android"] = list["pos_windows"];
    EXPECT_FALSE(AppUpdate::check(QStringLiteral("pos_windows"), installed, list));
    const auto offer = AppUpdate::check(QStringLiteral("pos_android"), installed, list);
    ASSERT_TRUE(offer);
    EXPECT_FALSE(offer->isWindowsInstaller());
}

} // namespace
} // namespace tepali
