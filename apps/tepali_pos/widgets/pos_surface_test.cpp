/*
 * Checks the chip colours by sampling rendered pixels, and checks that external links reach the
 * recorder which the tests use in place of a real opener.
 */
#include "apps/tepali_pos/widgets/pos_surface.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>

#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/link_recorder.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "apps/tepali_pos/widgets/external_link.h"
#include "tepali_ui/testing/screenshots.h"

namespace tepali {
namespace {

using PosSurfaceTest = PosThemedTest;

// The button has no parent until the caller's layout adopts it.
QPushButton* chip(const QString& text, bool selected) {
    auto* button = new QPushButton(text);
    button->setCheckable(true);
    button->setChecked(selected);
    setButtonVariant(button, ButtonVariant::chip);
    return button;
}

// The point of sale's chips are light when selected; the kit's own are brand purple.
TEST_F(PosSurfaceTest, SelectedChipsAreTinted) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    QPushButton* selected = chip(QStringLiteral("Bebidas"), true);
    QPushButton* plain = chip(QStringLiteral("Postres"), false);
    row->addWidget(selected);
    row->addWidget(plain);
    window.show();
    saveScreenshot(&window, QStringLiteral("pos-chips"));
    const auto middle = [](QWidget* w) {
        const QImage image = w->grab().toImage();
        // Samples mid-width near the top edge, to read the fill and not the border or the label.
        return image.pixel(image.width() / 2, 4);
    };
    EXPECT_EQ(middle(selected), 0xFFF3F0FAu);
    EXPECT_EQ(middle(plain), 0xFFFFFFFFu);

    // Applying the kit's theme to the application restyles the existing button, so the same chip
    // now shows the darker fill.
    TepaliTheme::light().apply(*qApp);
    EXPECT_EQ(middle(selected), 0xFF2B1654u);
}

TEST_F(PosSurfaceTest, LinksGoThroughTheReplaceableOpener) {
    openedLinks().clear();
    // Starts true, so a false afterwards proves that the coroutine ran to its end and wrote the
    // answer.
    bool opened = true;
    // The pointer is a parameter and not a capture, because parameters are copied into the
    // coroutine frame while captures would die with the temporary lambda. The checks follow
    // directly, with no event loop between, so the opener has to answer without suspending.
    [](bool* answer) -> QCoro::Task<> {
        const QUrl address(QStringLiteral("https://wa.me/51999999999"));
        QCoro::Task<bool> opening = openExternalLink(address);
        *answer = co_await opening;
    }(&opened);
    EXPECT_FALSE(opened) << "the test program's recorder answers no";
    EXPECT_EQ(openedLinks(), QList<QUrl>{QUrl(QStringLiteral("https://wa.me/51999999999"))});
}

} // namespace
} // namespace tepali
