/*
 * Runs the app shell as a window of its own and checks which bar it shows at a width, how the top
 * bar's tabs fit, what taps report and that pages outlive a change of destination. SetUp builds
 * and shows the shell with one QLineEdit per destination, so a test only has to size it and look
 * at its widgets through driver. The widths stand on either side of the limits: 599 and 600 for
 * the bars, 999 and 1000 for the labels.
 */
#include "tepali_ui/nav/app_shell.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/theme_fixture.h"
#include "tepali_ui/testing/widget_driver.h"
#include "tepali_ui/nav/bottom_nav.h"
#include "tepali_ui/nav/top_nav.h"
#include "testing/event_waits.h"

namespace tepali {
namespace {

class AppShellTest : public ThemedTest {
protected:
    void SetUp() override {
        ThemedTest::SetUp();
        // The shell picks a page by the destination's number, so the pages must go in the order of
        // the destinations.
        for (TepaliDestination destination : allDestinations()) {
            auto* page = new QLineEdit(label(destination));
            pages.append(page);
        }
        worker = new QPushButton(QStringLiteral("Ana"));
        worker->setObjectName(QStringLiteral("boton-trabajador"));
        shell = new TepaliAppShell(pages, worker);
        shell->show();
        driver = test::WidgetDriver(shell);
    }
    void TearDown() override {
        // The pages are deleted with the shell, whose stacked widget took them over, so they must
        // not be deleted here as well.
        delete shell;
        ThemedTest::TearDown();
    }

    QList<QWidget*> pages;
    QPushButton* worker = nullptr;
    TepaliAppShell* shell = nullptr;
    test::WidgetDriver driver;
};

// The shell is its own window here, so its width is the one isTablet measures, and its resizeEvent
// swaps the bars.
TEST_F(AppShellTest, FormFollowsTheWindowWidth) {
    shell->resize(600, 700);
    EXPECT_TRUE(TepaliAppShell::isTablet(shell));
    EXPECT_TRUE(driver.child<TepaliTopNav>().isVisible());
    EXPECT_FALSE(driver.child<TepaliBottomNav>().isVisible());
    EXPECT_TRUE(worker->isVisible());

    shell->resize(599, 700);
    saveScreenshot(shell, QStringLiteral("shell-599"));
    EXPECT_FALSE(TepaliAppShell::isTablet(shell));
    EXPECT_FALSE(driver.child<TepaliTopNav>().isVisible());
    EXPECT_TRUE(driver.child<TepaliBottomNav>().isVisible());
    EXPECT_FALSE(worker->isVisible()) << "the phone form shows no worker button";
}

// Items is made current first because the current tab differs from the others at 999: it has no
// tooltip and is wider than receipts, which carries its name as a tooltip.
TEST_F(AppShellTest, TopBarShowsEveryLabelFromAThousandPixels) {
    shell->setDestination(TepaliDestination::items);
    auto* word = driver.child<TepaliTopNav>().findChild<QLabel*>();
    ASSERT_NE(word, nullptr);
    shell->resize(1000, 700);
    saveScreenshot(shell, QStringLiteral("shell-1000"));
    EXPECT_TRUE(word->isVisible());
    for (TepaliDestination destination : allDestinations()) {
        EXPECT_TRUE(driver.find<QAbstractButton>(navKey(destination)).toolTip().isEmpty());
    }

    shell->resize(999, 700);
    ASSERT_TRUE(test::waitAnimationsEnded(*shell)); // the selection's fade, for the picture
    saveScreenshot(shell, QStringLiteral("shell-999"));
    EXPECT_FALSE(word->isVisible());
    EXPECT_TRUE(driver.find<QAbstractButton>(QStringLiteral("nav-items")).toolTip().isEmpty());
    EXPECT_EQ(driver.find<QAbstractButton>(QStringLiteral("nav-receipts")).toolTip(),
              QStringLiteral("Recibos"));
    EXPECT_LT(driver.find<QAbstractButton>(QStringLiteral("nav-receipts")).width(),
              driver.find<QAbstractButton>(QStringLiteral("nav-items")).width());
}

// 600 is the narrowest width that shows the top bar, so the long name leaves the tabs the least
// room there.
TEST_F(AppShellTest, TabRowShrinksAsAWholeWhenItDoesNotFit) {
    worker->setText(QStringLiteral("Ana María Quispe Huamán de la Cruz (cajera principal)"));
    shell->resize(600, 700);
    saveScreenshot(shell, QStringLiteral("shell-600-long-worker"));
    auto& receipts = driver.find<QAbstractButton>(QStringLiteral("nav-receipts"));
    auto& settings = driver.find<QAbstractButton>(QStringLiteral("nav-settings"));
    EXPECT_LT(receipts.height(), 48) << "scaled down";
    EXPECT_LE(settings.geometry().right(), worker->geometry().left() - 12)
        << "the row keeps clear of the worker";
    shell->resize(1400, 700);
    EXPECT_EQ(receipts.height(), 48) << "never scaled up";
}

// A tap only emits destinationTapped and leaves the shell where it is, so home stays current
// throughout the loops. Width 1000 has the taps land on the top bar and 400 on the bottom one,
// each reported exactly once.
TEST_F(AppShellTest, EveryTapReportsAndPagesStayTheSameObjects) {
    QSignalSpy taps(shell, &TepaliAppShell::destinationTapped);
    for (int width : {1000, 400}) {
        shell->resize(width, 700);
        for (TepaliDestination destination : allDestinations()) {
            SCOPED_TRACE(width);
            taps.clear();
            driver.tap(navKey(destination));
            ASSERT_EQ(taps.size(), 1);
            EXPECT_EQ(taps.at(0).at(0).value<TepaliDestination>(), destination);
        }
    }
    // The current destination's tap reports too.
    taps.clear();
    driver.tap(QStringLiteral("nav-home"));
    EXPECT_EQ(taps.size(), 1);
    EXPECT_TRUE(driver.find<QAbstractButton>(QStringLiteral("nav-home")).isChecked());

    // A stacked widget hides the page it leaves rather than deleting it, so text set here must
    // still be there on return.
    auto* salePage = static_cast<QLineEdit*>(pages[0]);
    salePage->setText(QStringLiteral("medio ticket"));
    shell->setDestination(TepaliDestination::shift);
    EXPECT_FALSE(salePage->isVisible());
    EXPECT_TRUE(pages[3]->isVisible());
    shell->setDestination(TepaliDestination::home);
    EXPECT_TRUE(salePage->isVisible());
    EXPECT_EQ(salePage->text(), QStringLiteral("medio ticket"));
}

TEST_F(AppShellTest, TheHomeButtonsBounceKeepsItsColourValid) {
    shell->resize(400, 700);
    shell->setDestination(TepaliDestination::shift);
    // Shift has to settle first, so that the return to home starts its bounce from rest; the
    // second wait lets the bounce end before the warnings are read.
    ASSERT_TRUE(test::waitAnimationsEnded(*shell));
    // The bounce overshoots the selection past 1 for a moment, while the button repaints.
    shell->setDestination(TepaliDestination::home);
    ASSERT_TRUE(test::waitAnimationsEnded(*shell));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tepali
