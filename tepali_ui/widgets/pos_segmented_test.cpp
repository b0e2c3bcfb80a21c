/*
 * Puts a three-option segmented control in a real window and checks where its marker lies, which
 * option is checked, what it reports and what assistive technology reads from it. Tests build the
 * control through the fixture's make(), which shows the window and feeds reported values back as
 * the selection. From there they act by mouse, by setSelected or by the accessible press action,
 * then compare geometry or state. Checks made without waiting tell a jump from a slide.
 */
#include "tepali_ui/widgets/pos_segmented.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/theme_fixture.h"
#include "tepali_ui/testing/widget_driver.h"
#include "tepali_ui/theme/motion_preference.h"

namespace tepali {
namespace {

class PosSegmentedTest : public ThemedTest {
protected:
    // The third string of an option is the name by which the driver finds its button, while the
    // first is the value that gets reported. The layout makes `window` the control's parent, so
    // the returned pointer is not the caller's to delete.
    PosSegmented* make(const QVariant& selected) {
        auto* control = new PosSegmented(
            {
                {QStringLiteral("58"), QStringLiteral("58 mm"), QStringLiteral("ancho-58")},
                {QStringLiteral("80"), QStringLiteral("80 mm"), QStringLiteral("ancho-80")},
                {QStringLiteral("otro"), QStringLiteral("Otro ancho"), QStringLiteral("ancho-otro")},
            },
            selected, true);
        auto* column = new QVBoxLayout(&window);
        column->addWidget(control);
        column->addStretch();
        window.resize(420, 80);
        window.show();
        // Plays the owner's part: a reported value comes back as the selection. Without this link
        // a tap would be reported but the tests that expect the tapped option to be checked would
        // have nothing to set it.
        QObject::connect(control, &PosSegmented::changed, control, &PosSegmented::setSelected);
        return control;
    }

    QWidget& marker() const { return driver.child(QStringLiteral("marca-segmento")); }

    // Declared before `driver`, which takes its address, and so destroyed after it.
    QWidget window;
    test::WidgetDriver driver{&window};
};

TEST_F(PosSegmentedTest, MarkerSitsBehindTheSelectedSegmentAndSlides) {
    PosSegmented* control = make(QStringLiteral("80"));
    ASSERT_TRUE(marker().isVisible());
    EXPECT_NEAR(marker().geometry().center().x(), control->width() / 2, 1)
        << "the middle of three is centred";
    // The segments share the width left after 3 on either side: a control 396 wide gives (396 - 6)
    // / 3 = 130. The tolerance of 1 absorbs integer rounding.
    EXPECT_NEAR(marker().width(), (control->width() - 6) / 3, 1);
    saveScreenshot(&window, QStringLiteral("segmented-middle"));

    // Clicked without letting the events run: the marker has not moved yet.
    QTest::mouseClick(&driver.find<QAbstractButton>(QStringLiteral("ancho-otro")), Qt::LeftButton);
    // QRect::right() is left + width - 1, hence the + 1 in the comparisons with this edge.
    const int rightEdge = control->width() - 3;
    EXPECT_LT(marker().geometry().right() + 1, rightEdge) << "the marker slides, it does not jump";
    EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return marker().geometry().right() + 1 == rightEdge; }));
    EXPECT_TRUE(driver.find<QAbstractButton>(QStringLiteral("ancho-otro")).isChecked());
}

TEST_F(PosSegmentedTest, AnExpandingControlFitsANarrowRowByScalingItsLabels) {
    PosSegmented* control = make(QStringLiteral("80"));
    // Guards the test itself: if the control naturally fitted in 240, the check below would pass
    // without any shrinking.
    ASSERT_GT(control->sizeHint().width(), 240);
    window.resize(240, 80);
    // Lets the layout handle the resize before the width is read.
    QApplication::processEvents();
    EXPECT_LE(control->width(), 240) << "the labels scale down instead of the row running off the edge";
}

TEST_F(PosSegmentedTest, ReducedMotionJumps) {
    MotionPreference::setCurrent(std::make_shared<FixedMotionPreference>(true));
    PosSegmented* control = make(QStringLiteral("58"));
    // Neither position is waited for, so a marker still sliding would fail here.
    EXPECT_EQ(marker().geometry().left(), 3);
    control->setSelected(QStringLiteral("otro"));
    EXPECT_EQ(marker().geometry().right() + 1, control->width() - 3);
}

TEST_F(PosSegmentedTest, NoMatchShowsNoMarkerAndTapsStillReport) {
    // "100" is none of the three option values, so there is no segment to mark.
    PosSegmented* control = make(QStringLiteral("100"));
    EXPECT_FALSE(marker().isVisible());
    for (auto* button : control->findChildren<QAbstractButton*>()) {
        EXPECT_FALSE(button->isChecked());
    }
    saveScreenshot(&window, QStringLiteral("segmented-none"));
    // With the link gone the selection stays unmatched, and the second tap on the same option has
    // to be reported again.
    QObject::disconnect(control, &PosSegmented::changed, control, &PosSegmented::setSelected);
    QSignalSpy taps(control, &PosSegmented::changed);
    driver.tap(QStringLiteral("ancho-58"));
    driver.tap(QStringLiteral("ancho-58"));
    // Stops the test here if a report is missing, because at(1) below needs two entries.
    ASSERT_EQ(taps.size(), 2);
    EXPECT_EQ(taps.at(1).at(0).value<QVariant>().toString(), QStringLiteral("58"));
}

// A screen reader hears one named group and, in it, radio buttons of which only the selected one is
// checked; the marker is no option.
TEST_F(PosSegmentedTest, AssistiveTechnologyReadsAGroupOfExclusiveOptions) {
    PosSegmented* control = make(QStringLiteral("80"));
    control->setAccessibleName(QStringLiteral("Ancho del papel"));
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name), QStringLiteral("Ancho del papel"));
    // Reads the children as one line each and checks that the parent and index links agree in both
    // directions. The marker, if exposed, would add a line and break the list comparisons.
    const auto options = [group] {
        QStringList read;
        for (int i = 0; i < group->childCount(); ++i) {
            QAccessibleInterface* option = group->child(i);
            EXPECT_EQ(option->parent(), group);
            EXPECT_EQ(group->indexOfChild(option), i);
            const QAccessible::State state = option->state();
            read.append(option->text(QAccessible::Name) +
                        (option->role() == QAccessible::RadioButton ? QStringLiteral(": radio") : QString()) +
                        (state.checkable ? QStringLiteral(", checkable") : QString()) +
                        (state.checked ? QStringLiteral(", checked") : QString()));
        }
        return read;
    };
    EXPECT_EQ(options(), (QStringList{QStringLiteral("58 mm: radio, checkable"),
                                      QStringLiteral("80 mm: radio, checkable, checked"),
                                      QStringLiteral("Otro ancho: radio, checkable")}));

    QAccessibleActionInterface* press = group->child(2)->actionInterface();
    ASSERT_NE(press, nullptr);
    ASSERT_TRUE(press->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The press is reported through `changed` and returns through the link set in make(), which is
    // why the new state can be read at once.
    press->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(options(), (QStringList{QStringLiteral("58 mm: radio, checkable"),
                                      QStringLiteral("80 mm: radio, checkable"),
                                      QStringLiteral("Otro ancho: radio, checkable, checked")}))
        << "pressing an option chooses it like a tap";

    control->setSelected(QStringLiteral("100"));
    for (const QString& option : options()) {
        // The checked state is written last in a line, so ", checkable" alone does not match this
        // ending.
        EXPECT_FALSE(option.endsWith(QStringLiteral(", checked"))) << option.toStdString();
    }
}

} // namespace
} // namespace tepali
