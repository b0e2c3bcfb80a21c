/*
 * Checks the arc and pulse curves as plain functions, then whole flights over a real window. In
 * the fixture the landing action bumps the signal of a TicketBump around the target label, so the
 * number of pulses tells how many chips landed. The flight tests wait on the real clock until no
 * chip is in the air, then settle events so that deferred deletions are done before they look for
 * leftovers.
 */
#include "apps/tepali_pos/sale/ticket/fly_to_ticket.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_ui/testing/widget_driver.h"
#include "apps/tepali_pos/sale/testing/window_content.h"
#include "apps/tepali_pos/testing/child_widget.h"
#include "testing/event_waits.h"

namespace tepali {
namespace {

TEST(FlightPathTest, TheArcLiftsFadesAndShrinksAsDrawn) {
    struct Case {
        QPointF from;
        QPointF to;
        qreal lift;
    };
    const QList<Case> lifts{
        {{0, 500}, {100, 500}, 32},   // a quarter of 100 is below the least lift
        {{0, 500}, {400, 500}, 100},  // a quarter of the distance
        {{0, 500}, {1000, 500}, 140}, // a quarter of 1,000 is above the most lift
        {{0, 500}, {0, 500}, 32},
    };
    for (const Case& c : lifts) {
        EXPECT_DOUBLE_EQ(flightLift(c.from, c.to), c.lift) << c.to.x();
    }

    struct Pose {
        qreal t;
        qreal scale;
        qreal opacity;
    };
    // At t = 0.85 the scale is 1 - 0.6 × 0.85 = 0.49 and the fade is half done; at 0.7 the fade
    // has yet to begin.
    const QList<Pose> poses{{0, 1, 1}, {0.5, 0.7, 1}, {0.7, 0.58, 1}, {0.85, 0.49, 0.5}, {1, 0.4, 0}};
    for (const Pose& p : poses) {
        const FlightPose pose = flightPoseAt({0, 500}, {1000, 600}, p.t);
        EXPECT_NEAR(pose.scale, p.scale, 1e-9) << p.t;
        EXPECT_NEAR(pose.opacity, p.opacity, 1e-9) << p.t;
    }

    // The ends are the centres; halfway the chip stands above both, on the lifted control point's
    // side, and a lift that would leave the overlay stops at its top.
    EXPECT_EQ(flightPoseAt({0, 500}, {1000, 600}, 0).centre, QPointF(0, 500));
    EXPECT_EQ(flightPoseAt({0, 500}, {1000, 600}, 1).centre, QPointF(1000, 600));
    // The distance of about 1,005 gives the greatest lift, 140, so the control point is at y 360
    // and the chip at 125 + 180 + 150 = 455.
    EXPECT_LT(flightPoseAt({0, 500}, {1000, 600}, 0.5).centre.y(), 500);
    EXPECT_DOUBLE_EQ(flightPoseAt({0, 20}, {1000, 20}, 0.5).centre.y(), 10) << "control point held at 0";
}

TEST(TicketBumpCurveTest, RisesToThePeakAtHalfTimeAndComesBack) {
    EXPECT_DOUBLE_EQ(TicketBump::scaleAt(1.08, 0), 1);
    EXPECT_DOUBLE_EQ(TicketBump::scaleAt(1.08, 0.5), 1.08);
    EXPECT_DOUBLE_EQ(TicketBump::scaleAt(1.08, 1), 1);
    // A straight rise would give exactly 1.025 at a quarter of the time; the ease-out gives
    // 1.04375.
    EXPECT_GT(TicketBump::scaleAt(1.05, 0.25), 1.025) << "ease-out: most of the rise comes first";
    EXPECT_GT(TicketBump::scaleAt(1.05, 0.75), 1.025) << "ease-in: most of the fall comes last";
}

/// Flights over a window whose target is a label at its bottom right.
class TicketFlightsTest : public PosThemedTest {
protected:
    void SetUp() override {
        PosThemedTest::SetUp();
        // The bump takes the label into its layout and the window takes the bump, so the window
        // deletes both.
        target = new QLabel(QStringLiteral("Total"));
        bump = new TicketBump(&signal, 1.08, target);
        test::showAlone(window, bump, {800, 600});
    }

    // The card is placed in screen coordinates, as launch() expects. The target is asked through
    // globalRectOf(), so hiding the label is enough to send a chip to the fallback point.
    void launch() {
        const QRect card(window.mapToGlobal(QPoint(20, 20)), QSize(120, 90));
        flights.launch(
            &window, card, std::nullopt, [this] { signal.bump(); }, [this] { return globalRectOf(target); });
    }

    QWidget window;
    QLabel* target = nullptr;
    TicketBumpSignal signal;
    TicketBump* bump = nullptr;
    // Declared last and so destroyed first, while the window and its chips still exist.
    TicketFlights flights;
};

TEST_F(TicketFlightsTest, AChipFliesLandsOnceAndPulsesTheTarget) {
    launch();
    ASSERT_EQ(flights.inAir().size(), 1);
    QWidget* chip = &test::childOf<QWidget>(window, QStringLiteral("vuelo-al-ticket"));
    EXPECT_TRUE(chip->testAttribute(Qt::WA_TransparentForMouseEvents)) << "taps pass through to the screen";
    EXPECT_EQ(chip->geometry(), window.rect()) << "the layer covers the whole window";
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return flights.inAir().isEmpty(); }));
    // The chip leaves the list before its layer is deleted; settling runs that deletion, without
    // which the search below would still find the layer.
    test::WidgetDriver::settle();
    EXPECT_TRUE(flights.inAir().isEmpty());
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("vuelo-al-ticket")), nullptr);
    EXPECT_EQ(bump->pulses(), 1);
}

TEST_F(TicketFlightsTest, TwoQuickFlightsPulseTwice) {
    launch();
    launch();
    EXPECT_EQ(flights.inAir().size(), 2);
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return flights.inAir().isEmpty(); }));
    test::WidgetDriver::settle();
    EXPECT_TRUE(flights.inAir().isEmpty());
    EXPECT_EQ(bump->pulses(), 2);
}

TEST_F(TicketFlightsTest, DisposingDropsTheChipsWithoutLandingAndIgnoresLaterLaunches) {
    launch();
    flights.dispose();
    test::WidgetDriver::settle();
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("vuelo-al-ticket")), nullptr);
    launch();
    EXPECT_TRUE(flights.inAir().isEmpty());
    // Lets the length of a flight pass, so that a landing which outlived dispose() would show up
    // as a pulse.
    ASSERT_TRUE(test::waitTimerTurns(std::chrono::milliseconds(TicketFlights::kDurationMs), 1));
    EXPECT_EQ(bump->pulses(), 0);
}

TEST_F(TicketFlightsTest, AHiddenTargetSendsTheChipAboveTheBottomCentreUntilItShows) {
    target->hide();
    EXPECT_EQ(globalRectOf(target), std::nullopt);
    launch();
    EXPECT_EQ(flights.inAir().size(), 1) << "the flight starts towards the fallback point";
    // Shown in mid-flight, the label is picked up by the next frame's question; the chip lands
    // once whether or not it had a target at the start.
    target->show();
    EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return bump->pulses() > 0; }));
    EXPECT_EQ(bump->pulses(), 1);
}

} // namespace
} // namespace tepali
