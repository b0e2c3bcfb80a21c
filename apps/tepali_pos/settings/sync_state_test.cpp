/*
 * Checks the rules behind the sync texts without any widget: which status wins, how problems are
 * merged and ordered, and how times are written. Every `now` is a fixed date, so results don't
 * depend on the day the tests run.
 */
#include "apps/tepali_pos/settings/sync_state.h"

#include <gtest/gtest.h>

namespace tepali {
namespace {

// A time in December 2026 without a zone, which Qt takes as the local zone of the machine.
QDateTime lima(int day, int hour, int minute) {
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute));
}

TEST(SyncStateTest, TheStatusReadsTheModelsFieldsInOrder) {
    const QDateTime now = lima(14, 10, 0);
    // One state and the status it must give; `name` is printed on failure to tell the cases apart.
    struct Case {
        const char* name;
        SyncState state;
        QString label;
        SettingsTone tone;
    };
    // Several cases set more than one field on purpose, to show which wins: refreshing beats an
    // error, and an error beats three pending uploads.
    const QList<Case> cases{
        {"never synced", {}, QStringLiteral("Aún sin sincronizar"), SettingsTone::wait},
        {"syncing hides everything else",
         {.refreshing = true, .configError = QStringLiteral("Sin internet"), .pendingUploads = 3},
         QStringLiteral("Sincronizando…"),
         SettingsTone::neutral},
        {"a problem",
         {.opsError = QStringLiteral("Sin internet"), .pendingUploads = 3},
         QStringLiteral("Hay un problema"),
         SettingsTone::problem},
        {"a refusal is a problem",
         {.rejectedUploads = 1, .lastRejection = QStringLiteral("Caja cerrada")},
         QStringLiteral("Hay un problema"),
         SettingsTone::problem},
        {"uploads pending",
         {.uploadedAt = lima(14, 9, 0), .pendingUploads = 3},
         QStringLiteral("3 por subir"),
         SettingsTone::wait},
        {"today: the latest time only",
         {.configSyncedAt = lima(14, 8, 5), .opsPulledAt = lima(14, 9, 15), .uploadedAt = lima(14, 9, 1)},
         QStringLiteral("Al día · 09:15"),
         SettingsTone::ok},
        {"an earlier day shows the day",
         {.configSyncedAt = lima(13, 22, 40)},
         QStringLiteral("Al día · 13/12 22:40"),
         SettingsTone::ok},
    };
    for (const Case& c : cases) {
        const SettingsStatus status = syncStatusOf(c.state, now);
        EXPECT_EQ(status.label, c.label) << c.name;
        EXPECT_EQ(status.tone, c.tone) << c.name;
    }
}

TEST(SyncStateTest, TheSameErrorMakesOneProblem) {
    const QString offline = QStringLiteral("Sin conexión con el servidor");
    EXPECT_EQ(syncProblemsOf({.configError = offline, .opsError = offline, .uploadError = offline}),
              QStringList{offline});
    // A, B, C is the order of configuration, upload and operations, with the refusal last,
    // whatever order the fields are written in here.
    EXPECT_EQ(syncProblemsOf({.configError = QStringLiteral("A"),
                              .opsError = QStringLiteral("C"),
                              .uploadError = QStringLiteral("B"),
                              .rejectedUploads = 2,
                              .lastRejection = QStringLiteral("Caja cerrada")}),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                           QStringLiteral("Motivo del rechazo: Caja cerrada")}));
    EXPECT_TRUE(syncProblemsOf({}).isEmpty());
}

TEST(SyncStateTest, TimesReadAsTheScreenWritesThem) {
    EXPECT_EQ(formatSync(lima(5, 9, 7)), QStringLiteral("05/12/2026 09:07"));
    EXPECT_EQ(formatSync(std::nullopt), QStringLiteral("Nunca"));
    // Nearly 24 hours apart but on one day, so the time stands alone.
    EXPECT_EQ(shortTime(lima(14, 0, 1), lima(14, 23, 59)), QStringLiteral("00:01"));
    // Only two minutes apart, yet midnight lies between them, so the day is shown: the calendar
    // day decides, not the time elapsed.
    EXPECT_EQ(shortTime(lima(13, 23, 59), lima(14, 0, 1)), QStringLiteral("13/12 23:59"));
    EXPECT_EQ(shortTime(lima(14, 9, 0).toUTC(), lima(14, 10, 0)), QStringLiteral("09:00"))
        << "the day is the local one, whatever the time's zone";
}

} // namespace
} // namespace tepali
