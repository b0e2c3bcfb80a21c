/*
 * Checks SyncSectionBody alone, with hand-written states and no business or server behind it. Each
 * case passes states through show(), then reads labels, banners and the button back from the
 * widget tree. The body is kept between calls within a case, so a second show() tests the change
 * from one state to the next and not just a first drawing.
 */
#include "apps/tepali_pos/settings/sync_section.h"

#include <memory>

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_ui/widgets/progress_ring.h"
#include "tepali_ui/widgets/settings_status.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

class SyncSectionTest : public PosThemedTest {
protected:
    /// Shows `state` on the one body of the case, as the section does on each change of the model.
    void show(const SyncState& state) {
        // Created once per case, so the signal is connected once and one tap adds one to `syncs`.
        if (!body) {
            body = std::make_unique<SyncSectionBody>();
            QObject::connect(body.get(), &SyncSectionBody::syncAsked, body.get(), [this] { ++syncs; });
        }
        body->setState(state, QStringLiteral("Pedidos de delivery (caja)"));
        body->resize(600, 700);
        body->show();
    }
    QStringList texts() const {
        QStringList shown;
        // Hidden labels count too. Replaced banners and cards are deleted at once by setState, so
        // their old texts don't turn up here.
        for (QLabel* label : body->findChildren<QLabel*>()) {
            shown.append(label->text());
        }
        return shown;
    }
    qsizetype banners() const { return body->findChildren<SettingsBanner*>().size(); }
    QPushButton& syncButton() const {
        return test::WidgetDriver(body.get()).find<QPushButton>(QStringLiteral("sincronizar-ahora"));
    }

    /// Whether the button turns its ring.
    bool ringShown() const {
        // The ring is looked up inside the button, so one placed elsewhere in the body would not
        // count.
        const auto* ring = syncButton().findChild<ProgressRing*>();
        return ring != nullptr && ring->isVisible();
    }

    std::unique_ptr<SyncSectionBody> body;
    int syncs = 0;
};

TEST_F(SyncSectionTest, OneBannerPerDifferentProblem) {
    const QString offline = QStringLiteral("Sin conexión con el servidor");
    show({.configError = offline,
          .opsError = offline,
          .rejectedUploads = 2,
          .lastRejection = QStringLiteral("Caja cerrada")});
    // The configuration and operations errors share one text and make one banner; the reason for
    // the refusal makes the second.
    EXPECT_EQ(banners(), 2);
    EXPECT_TRUE(texts().contains(offline));
    EXPECT_TRUE(texts().contains(QStringLiteral("Motivo del rechazo: Caja cerrada")));
    // This is a row label of the pending card, shown because rejectedUploads is 2, and is separate
    // from the banner with the reason.
    EXPECT_TRUE(texts().contains(QStringLiteral("Rechazados (se reintentan)")));
    EXPECT_FALSE(texts().contains(QStringLiteral("Todo está al día con el servidor")));
    saveScreenshot(body.get(), QStringLiteral("sync-problems"));
}

TEST_F(SyncSectionTest, WithoutProblemsOneBannerSaysHowThingsStand) {
    show({.configSyncedAt = QDateTime(QDate(2026, 12, 14), QTime(9, 15)),
          .pendingUploads = 3,
          .qrOrdersEnabled = true});
    // Three pending uploads are no problem, so a single waiting banner replaces the one that says
    // all is up to date.
    EXPECT_EQ(banners(), 1);
    EXPECT_TRUE(texts().contains(QStringLiteral("Quedan 3 por subir al servidor")));
    EXPECT_TRUE(texts().contains(QStringLiteral("14/12/2026 09:15")));
    // Of the three times only configSyncedAt is set, so the other two rows read "Nunca".
    EXPECT_EQ(texts().count(QStringLiteral("Nunca")), 2) << "the steps that never ran";
    EXPECT_TRUE(texts().contains(QStringLiteral("Activos: suena cuando llega uno")));
    EXPECT_TRUE(texts().contains(QStringLiteral("Pedidos de delivery (caja)")));
    EXPECT_FALSE(texts().contains(QStringLiteral("Rechazados (se reintentan)")));
    test::WidgetDriver(body.get()).tap(QStringLiteral("sincronizar-ahora"));
    EXPECT_EQ(syncs, 1);
    saveScreenshot(body.get(), QStringLiteral("sync-pending"));

    // Each state replaces the whole of the last one: the three pending uploads are gone, and a QR
    // error changes its own row without becoming a banner.
    show({.qrOrdersEnabled = true, .qrError = QStringLiteral("No se pudieron consultar los pedidos por QR")});
    EXPECT_TRUE(texts().contains(QStringLiteral("Todo está al día con el servidor")));
    EXPECT_TRUE(texts().contains(QStringLiteral("Activos, pero sin conexión")));
    // A default state has QR orders off, which is the third wording of that row.
    show({});
    EXPECT_TRUE(texts().contains(QStringLiteral("Apagados (se activan en el Back Office)")));
}

TEST_F(SyncSectionTest, WhileSyncingTheButtonWaits) {
    show({.refreshing = true});
    // A disabled button can't be tapped again while the refresh runs.
    EXPECT_FALSE(syncButton().isEnabled());
    EXPECT_EQ(syncButton().text(), QStringLiteral("Sincronizando…"));
    EXPECT_TRUE(ringShown());

    // The sync over, the same button asks again.
    show({});
    EXPECT_TRUE(syncButton().isEnabled());
    EXPECT_EQ(syncButton().text(), QStringLiteral("Sincronizar ahora"));
    // Still the same body, so this proves the ring is hidden again and not merely hidden at the
    // start.
    EXPECT_FALSE(ringShown());
    test::WidgetDriver(body.get()).tap(QStringLiteral("sincronizar-ahora"));
    EXPECT_EQ(syncs, 1);
}

} // namespace
} // namespace tepali
