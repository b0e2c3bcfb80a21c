/*
 * Checks that a dialog card widens to make room for its vertical scroll bar and does not take that
 * room from the content. A short and a tall column are each opened over a window 500 pixels high,
 * and the scroll area inside the card is then measured.
 */
#include "apps/tepali_pos/widgets/dialogs/pos_dialog.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/pos_theme_fixture.h"

namespace tepali {
namespace {

class PosDialogTest : public PosThemedTest {};

TEST_F(PosDialogTest, AScrollingCardKeepsItsContentWidth) {
    const struct {
        const char* name;
        int lines;
        bool scrolls;
    } cases[] = {
        {"content that fits", 3, false},
        {"content taller than the window", 40, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own window and dialog, so no size carries over.
        QWidget window;
        window.resize(800, 500);
        window.show();
        PosDialog dialog(&window, PosDialogOptions{});
        for (int i = 0; i < c.lines; ++i) {
            dialog.column()->addWidget(PosDialog::label(QStringLiteral("Línea %1").arg(i),
                                                        TepaliTheme::light().text(TextRole::bodyLarge)));
        }
        dialog.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const auto* scroll = dialog.card()->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), c.scrolls);
        EXPECT_EQ(scroll->widget()->width(), 420) << "the content is never cut at the right";
        // A bar 14 pixels wide would make the card 434 wide, with the content still at 420.
        EXPECT_EQ(dialog.card()->width(), 420 + (c.scrolls ? scroll->verticalScrollBar()->width() : 0));
    }
}

} // namespace
} // namespace tepali
