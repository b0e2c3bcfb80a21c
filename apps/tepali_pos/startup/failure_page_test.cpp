/*
 * Shows the page with an empty reason and both actions, then checks the fallback text and taps
 * each button once through its object name.
 */
#include "apps/tepali_pos/startup/failure_page.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

using FailurePageTest = PosThemedTest;

TEST_F(FailurePageTest, AnEmptyReasonReadsUnknownAndEachButtonRunsItsAction) {
    // Declared before the page because its callbacks hold references to both counters.
    int retries = 0;
    int resets = 0;
    FailurePage page(
        QString(), [&] { ++retries; }, [&] { ++resets; });
    page.resize(1280, 800);
    page.show();
    const test::WidgetDriver driver(&page);
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("texto-fallo")).text(), QStringLiteral("Error desconocido"));
    // Lets pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    saveScreenshot(&page, QStringLiteral("failure-with-buttons"));
    driver.tap(QStringLiteral("reintentar"));
    driver.tap(QStringLiteral("borrar-datos-del-equipo"));
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(resets, 1);
}

} // namespace
} // namespace tepali
