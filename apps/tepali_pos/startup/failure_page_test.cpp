#include "apps/tepali_pos/startup/failure_page.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_ui/testing/screenshots.h"

namespace tepali {
namespace {

using FailurePageTest = PosThemedTest;

TEST_F(FailurePageTest, AnEmptyReasonReadsUnknownAndEachButtonRunsItsAction) {
    int retries = 0;
    int resets = 0;
    FailurePage page(
        QString(), [&] { ++retries; }, [&] { ++resets; });
    page.resize(1280, 800);
    page.show();
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("texto-fallo"))->text(),
              QStringLiteral("Error desconocido"));
    QApplication::processEvents();
    saveScreenshot(&page, QStringLiteral("failure-with-buttons"));
    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("reintentar")), Qt::LeftButton);
    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("borrar-datos-del-equipo")),
                      Qt::LeftButton);
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(resets, 1);
}

} // namespace
} // namespace tepali
