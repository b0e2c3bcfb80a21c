/*
 * Clicks a shown switch on its text, on its track and while disabled, then compares its checked
 * state and the number of toggled signals with what each case expects.
 */
#include "tepali_ui/widgets/tepali_switch.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "tepali_ui/testing/theme_fixture.h"

namespace tepali {
namespace {

using TepaliSwitchTest = ThemedTest;

TEST_F(TepaliSwitchTest, ATapOnItsTextOrTrackTogglesItUnlessDisabled) {
    const struct {
        const char* name;
        bool enabled;
        bool atText;
        bool toggles;
    } cases[] = {
        {"on the track", true, false, true},
        {"on the text", true, true, true},
        {"disabled", false, false, false},
    };
    // Each case builds its own switch, which starts unchecked, so being checked afterwards means
    // that the click toggled it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TepaliSwitch toggle(QStringLiteral("Corta el papel sola"));
        toggle.setEnabled(c.enabled);
        // At its hinted width the text fits on one line, so x = 10 falls on the text and 10 from
        // the right edge falls on the 52-wide track.
        toggle.resize(toggle.sizeHint());
        toggle.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&toggle));
        EXPECT_GE(toggle.height(), 48) << "a finger's reach";
        QSignalSpy toggled(&toggle, &QCheckBox::toggled);
        const QPoint at(c.atText ? 10 : toggle.width() - 10, toggle.height() / 2);
        QTest::mouseClick(&toggle, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(toggle.isChecked(), c.toggles);
        EXPECT_EQ(toggled.size(), c.toggles ? 1 : 0);
    }
}

} // namespace
} // namespace tepali
