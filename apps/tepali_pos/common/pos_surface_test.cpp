/*
 * Checks the point of sale's look by grabbing real chips and reading their pixels, and checks that
 * external links reach the test recorder. The chip tests start in the fixture's theme and apply
 * the kit's light theme to the whole application where they need it for comparison. Colours are
 * read along the middle column near the top edge, where the border and fill are drawn.
 */
#include "apps/tepali_pos/common/pos_surface.h"

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>

#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/link_recorder.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "apps/tepali_pos/common/external_link.h"
#include "apps/tepali_pos/sale/catalog/category_chips.h"
#include "tepali_ui/testing/colour_contrast.h"
#include "tepali_ui/testing/screenshots.h"

namespace tepali {
namespace {

using test::contrast;

using PosSurfaceTest = PosThemedTest;

// Comes without a parent: the caller puts it in a window's layout, which makes the window its
// owner.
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
    // Row 4 lies below the selected chip's 2-pixel ring, so this reads the fill and not the
    // border.
    const auto middle = [](QWidget* w) {
        const QImage image = w->grab().toImage();
        return image.pixel(image.width() / 2, 4);
    };
    EXPECT_EQ(middle(selected), 0xFFF3F0FAu);
    EXPECT_EQ(middle(plain), 0xFFFFFFFFu);

    // The same chip is grabbed again under the kit's theme, so only the theme can account for the
    // new colour.
    TepaliTheme::light().apply(*qApp);
    EXPECT_EQ(middle(selected), 0xFF2B1654u);
}

// In a bright room the chosen chip must stand out from the others by colour, not by a faint tint:
// somewhere along its top edge, where the ring or the fill is drawn, the two differ by 3:1 at least.
TEST_F(PosSurfaceTest, SelectedChipsStandOutFromTheOthers) {
    using Build = std::function<std::pair<QWidget*, QWidget*>(QWidget * window)>;
    const Build styledChips = [](QWidget* window) {
        auto* row = new QHBoxLayout(window);
        QPushButton* selected = chip(QStringLiteral("Factura"), true);
        QPushButton* plain = chip(QStringLiteral("Boleta"), false);
        row->addWidget(selected);
        row->addWidget(plain);
        return std::pair<QWidget*, QWidget*>(selected, plain);
    };
    const struct {
        const char* name;
        bool kitTheme;
        Build build;
    } cases[] = {
        {"document and routing chips", false, styledChips},
        {"category chips", false,
         [](QWidget* window) {
             auto* row = new QHBoxLayout(window);
             auto* chips = new CategoryChips;
             chips->setCategories({ProductCategory(QStringLiteral("bebidas"), QStringLiteral("Bebidas"),
                                                   QStringLiteral("#2563EB"), 1)},
                                  QStringLiteral("bebidas"));
             row->addWidget(chips);
             return std::pair<QWidget*, QWidget*>(
                 chips->findChild<QWidget*>(QStringLiteral("categoria-bebidas")),
                 chips->findChild<QWidget*>(QStringLiteral("categoria-todos")));
         }},
        {"the kit's own chips", true, styledChips},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing in the loop puts the point of sale's theme back, so the case with the kit's
        // theme has to stay last.
        if (c.kitTheme) {
            TepaliTheme::light().apply(*qApp);
        }
        QWidget window;
        const auto [selected, plain] = c.build(&window);
        window.resize(480, 80);
        window.show();
        saveScreenshot(&window,
                       QStringLiteral("chips-selected-") + QString::fromLatin1(c.name).replace(u' ', u'-'));
        const QImage chosen = selected->grab().toImage();
        const QImage other = plain->grab().toImage();
        // 1 is the contrast of two equal colours, the lowest there is. One row of the six reaching
        // 3:1 is enough: the tint #F3F0FA against white gives only about 1.1:1, so the ring has to
        // supply the rest.
        double best = 1;
        for (int y = 0; y < 6; ++y) {
            best = std::max(best,
                            contrast(chosen.pixel(chosen.width() / 2, y), other.pixel(other.width() / 2, y)));
        }
        EXPECT_GE(best, 3.0);
        // The selected border is thicker than the plain one, and that must not make the chip
        // taller.
        EXPECT_EQ(selected->sizeHint().height(), plain->sizeHint().height())
            << "choosing a chip moves nothing";
    }
}

TEST_F(PosSurfaceTest, LinksGoThroughTheReplaceableOpener) {
    openedLinks().clear();
    // Starts true, so the false expected below also proves that the coroutine ran as far as
    // storing the answer.
    bool opened = true;
    // The pointer is a parameter and not a capture: parameters are copied into the coroutine's
    // frame, while captures would go with the temporary lambda at the end of this statement.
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
