/*
 * Shows real banners at chosen widths and checks their texts, their layout and what their buttons
 * call. The normal update is tried on both sides of the width where the row breaks, the mandatory
 * one for the missing way to put it off. Events are processed after showing or resizing and before
 * the checks that depend on it.
 */
#include "apps/tepali_pos/update/app_update_banner.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/theme_fixture.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

// An offer of build 54 over installed build 53; the cases differ in `mandatory` alone, and the
// banner shows the version texts, not the build numbers.
AppUpdate updateTo54(bool mandatory) {
    return AppUpdate(AppVersion(QStringLiteral("0.53.0"), 53), AppVersion(QStringLiteral("0.54.0"), 54),
                     QUrl(QStringLiteral("https://descargas.example/descargas/tepali-pos.exe")), mandatory);
}

using AppUpdateBannerTest = ThemedTest;

TEST_F(AppUpdateBannerTest, ANormalUpdateOffersLaterAndSharesTheRowFrom620) {
    int later = 0;
    int update = 0;
    AppUpdateBanner banner(
        updateTo54(false), QStringLiteral("Tepali POS"), [&] { ++later; }, [&] { ++update; });
    banner.resize(620, 100);
    banner.show();
    QApplication::processEvents();
    const test::WidgetDriver driver(&banner);
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("aviso-actualizacion-titulo")).text(),
              QStringLiteral("Hay una versión nueva de Tepali POS: 0.54.0"));
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("aviso-actualizacion-detalle")).text(),
              QStringLiteral("Tienes la 0.53.0. Se instala encima, sin borrar nada."));
    EXPECT_TRUE(banner.inOneRow());
    saveScreenshot(&banner, QStringLiteral("update-banner-620"));
    // One pixel below `kRowFrom`, the smallest change that has to turn the row into a column.
    banner.resize(619, 100);
    QApplication::processEvents();
    EXPECT_FALSE(banner.inOneRow());
    // The column needs more height than the row did. A layout without height-for-width answers -1,
    // and then the size hint is used instead.
    banner.resize(619,
                  banner.heightForWidth(619) > 0 ? banner.heightForWidth(619) : banner.sizeHint().height());
    QApplication::processEvents();
    saveScreenshot(&banner, QStringLiteral("update-banner-619"));

    // Measured while the banner is in its column layout, after it was resized to fit.
    EXPECT_GE(driver.find<QPushButton>(QStringLiteral("aviso-actualizacion-actualizar")).height(), 48);
    driver.tap(QStringLiteral("aviso-actualizacion-despues"));
    driver.tap(QStringLiteral("aviso-actualizacion-actualizar"));
    // Each callback ran exactly once, so neither button triggers the other's.
    EXPECT_EQ(later, 1);
    EXPECT_EQ(update, 1);
}

TEST_F(AppUpdateBannerTest, AMandatoryUpdateCannotBePutOff) {
    // Empty callbacks are accepted here, as no button is tapped in this case.
    AppUpdateBanner banner(updateTo54(true), QStringLiteral("Tepali POS"), {}, {});
    banner.resize(900, 100);
    banner.show();
    QApplication::processEvents();
    const test::WidgetDriver driver(&banner);
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("aviso-actualizacion-titulo")).text(),
              QStringLiteral("Actualización importante de Tepali POS: 0.54.0"));
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("aviso-actualizacion-detalle")).text(),
              QStringLiteral("Tienes la 0.53.0. Actualiza hoy, cuando haya poco movimiento."));
    // Absence is asked of `findChild`, which answers null; the driver's `find` hands back an
    // object and has no way to say there is none.
    EXPECT_EQ(banner.findChild<QPushButton*>(QStringLiteral("aviso-actualizacion-despues")), nullptr);
    saveScreenshot(&banner, QStringLiteral("update-banner-mandatory"));
}

} // namespace
} // namespace tepali
