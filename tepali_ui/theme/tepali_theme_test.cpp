/*
 * Checks the theme by what ends up on screen: widgets are built, shown in a window and grabbed as
 * images, and their pixels, sizes and style rectangles are compared with expected values. No test
 * applies the theme itself, so they count on the ThemedTest fixture for it. Where layout or focus
 * matters, the window is shown and the pending events run before measuring, because sizes and
 * colours are settled only then. The tests of fonts, motion and text roles need no widget and ask
 * the theme's classes directly.
 */
#include "tepali_ui/theme/tepali_theme.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "tepali_ui/testing/colour_contrast.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/theme_fixture.h"
#include "tepali_ui/theme/motion_preference.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/pos_style.h"
#include "tepali_ui/theme/tepali_fonts.h"
#include "tepali_ui/widgets/gradient_button.h"
#include "tepali_ui/widgets/progress_ring.h"
#include "tepali_ui/widgets/tepali_mark.h"

namespace tepali {
namespace {

using ThemeTest = ThemedTest;

// Reads the middle column of the fifth pixel row, not the true centre: near the top edge the pixel
// shows the control's fill, while the centre could fall on a letter of the label. The widget must
// be at least five pixels high for that row to exist.
QRgb centrePixel(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    return image.pixel(image.width() / 2, 4);
}

TEST_F(ThemeTest, EmbeddedFontsAreRegistered) {
    EXPECT_TRUE(TepaliFonts::load());
    // Read after load(), since an embedded face joins the font database only once it is
    // registered.
    const QStringList families = QFontDatabase::families();
    EXPECT_TRUE(families.contains(TepaliFonts::textFamily())) << families.join(u',').toStdString();
    EXPECT_TRUE(families.contains(TepaliFonts::displayFamily()));
    EXPECT_EQ(QApplication::font().family(), TepaliFonts::textFamily());
}

TEST_F(ThemeTest, ButtonsTakeTheThemeColours) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* filled = new QPushButton(QStringLiteral("Cobrar"));
    setButtonVariant(filled, ButtonVariant::filled);
    auto* disabled = new QPushButton(QStringLiteral("Cobrar"));
    setButtonVariant(disabled, ButtonVariant::filled);
    disabled->setEnabled(false);
    auto* gradient = new QPushButton(QStringLiteral("Ingresar"));
    TepaliGradientButton::styleFrom().applyTo(gradient);
    auto* disabledGradient = new QPushButton(QStringLiteral("Ingresar"));
    TepaliGradientButton::styleFrom(QSize(200, 56)).applyTo(disabledGradient);
    disabledGradient->setEnabled(false);
    // The outlined button and the two fields appear in the saved picture; the pixel expectations
    // below read the other four buttons.
    auto* outlined = new QPushButton(QStringLiteral("Cancelar"));
    auto* field = new QLineEdit(QStringLiteral("Texto"));
    auto* wrong = new QLineEdit(QStringLiteral("Error"));
    setFieldError(wrong, true);
    // The casts give the braced list one element type; from a mix of button and line edit pointers
    // the compiler could not deduce it.
    for (QWidget* w :
         {static_cast<QWidget*>(filled), static_cast<QWidget*>(disabled), static_cast<QWidget*>(gradient),
          static_cast<QWidget*>(disabledGradient), static_cast<QWidget*>(outlined),
          static_cast<QWidget*>(field), static_cast<QWidget*>(wrong)}) {
        layout->addWidget(w);
    }
    window.resize(320, 480);
    window.show();
    saveScreenshot(&window, QStringLiteral("theme-buttons"));

    EXPECT_EQ(centrePixel(filled), 0xFF2B1654u);
    EXPECT_EQ(centrePixel(disabled), 0xFFF0EFF4u);
    EXPECT_EQ(centrePixel(disabledGradient), 0xFFF0EFF4u);
    EXPECT_GE(disabledGradient->height(), 56);
    const QImage enabled = gradient->grab().toImage();
    // Both samples keep the same distance from their end and stay above the label: in an image 300
    // wide they are x = 4 and x = 295, with four columns outside each.
    const QColor left = enabled.pixelColor(4, 4);
    const QColor right = enabled.pixelColor(enabled.width() - 5, 4);
    EXPECT_LT(left.red(), right.red()) << "the gradient runs from purple on the left to rose on the right";
}

// A control the style sheet sizes below a fingertip is missed or hits its neighbour on a touch till.
TEST_F(ThemeTest, EveryButtonAndFieldIsAFingersReachEvenWithAShortLabel) {
    // A case without a variant stands for a line edit here, not for a button in its default look.
    struct Case {
        const char* name;
        std::optional<ButtonVariant> variant;
    };
    const Case cases[] = {
        {"outlined", ButtonVariant::outlined},
        {"filled", ButtonVariant::filled},
        {"text", ButtonVariant::text},
        {"textOnDark", ButtonVariant::textOnDark},
        {"chip", ButtonVariant::chip},
        {"segment", ButtonVariant::segment},
        {"field", std::nullopt},
    };
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    QList<std::pair<const char*, QWidget*>> shown;
    for (const Case& c : cases) {
        QWidget* control = nullptr;
        if (c.variant) {
            auto* button = new QPushButton(QStringLiteral("No"));
            setButtonVariant(button, *c.variant);
            control = button;
        } else {
            control = new QLineEdit(QStringLiteral("1"));
            // A line edit normally expands along a row, and a width given by the layout would pass
            // the check whatever the style sheet asks for. Fixed holds it to its own size hint.
            control->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        }
        // Aligned to the top, a control keeps its own height instead of being offered that of the
        // 200 pixel window.
        row->addWidget(control, 0, Qt::AlignTop);
        shown.append({c.name, control});
    }
    // Takes up the spare width of the 900 pixel window, so the buttons are not widened past what
    // they ask for.
    row->addStretch();
    window.resize(900, 200);
    window.show();
    QApplication::processEvents();
    for (const auto& [name, control] : shown) {
        EXPECT_GE(control->height(), kTouchTarget) << name;
        EXPECT_GE(control->width(), kTouchTarget) << name;
    }
}

// A filled label steps its size down to fit, and on a button too narrow for even the smallest size
// (the dish sheet's "Agregar 2 · S/ 72.00" beside the stepper on a phone) the paddings narrow too:
// the amount is never cut.
TEST_F(ThemeTest, AFilledLabelFitsItsButton) {
    // One case for each stage of fitting: at 320 the label needs no size of its own, at 200 it
    // steps down to 15 with the usual paddings, and at 140 it reaches 13 and the paddings tighten
    // as well.
    const struct {
        int width;
        QString pixels;
        bool tight;
    } cases[] = {{320, {}, false}, {200, QStringLiteral("15"), false}, {140, QStringLiteral("13"), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        QWidget window;
        // Declared after its parent, so it is destroyed first and leaves the window's children; in
        // the other order the window would try to delete an object on the stack.
        QPushButton button(QStringLiteral("Agregar 2 · S/ 72.00"), &window);
        setButtonVariant(&button, ButtonVariant::filled);
        button.setFixedWidth(c.width);
        keepFilledLabelFitted(&button);
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(button.property("labelPixels").toString(), c.pixels);
        EXPECT_EQ(button.property("tightLabel").toBool(), c.tight);
        QStyleOptionButton option;
        option.initFrom(&button);
        // The rectangle the style leaves for the label inside borders and paddings. Comparing the
        // text's advance in the button's present font with it tests the real fit, whatever the two
        // properties say.
        const QRect room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
        EXPECT_LE(button.fontMetrics().horizontalAdvance(button.text()), room.width());
    }
}

// The control the keyboard reached shows the ring, whatever its look, in the room it already had:
// the label keeps all of its own.
TEST_F(ThemeTest, TheFocusedControlShowsTheRing) {
    // Counts the pixels close to either ring colour, since the ring may be drawn in one or the
    // other depending on the fill beneath. Each channel may be off by up to 23, which lets blended
    // edges count: a wanted red of 100 accepts 77 to 123. Callers compare the count only with
    // zero, so a pixel near both colours counting twice does no harm.
    const auto ringPixels = [](const QImage& image) {
        const QColor ring = QColor::fromRgba(TepaliColors::kFocusRing);
        const QColor onFill = QColor::fromRgba(TepaliColors::kBrandAccent);
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                for (const QColor& wanted : {ring, onFill}) {
                    if (std::abs(pixel.red() - wanted.red()) < 24 &&
                        std::abs(pixel.green() - wanted.green()) < 24 &&
                        std::abs(pixel.blue() - wanted.blue()) < 24) {
                        ++count;
                    }
                }
            }
        }
        return count;
    };
    const struct {
        const char* name;
        // Without a value setButtonVariant() is not called, so the first case tests a button's
        // default look.
        std::optional<ButtonVariant> variant;
        bool checked;
    } cases[] = {
        {"outlined", std::nullopt, false},          {"filled", ButtonVariant::filled, false},
        {"text", ButtonVariant::text, false},       {"chip", ButtonVariant::chip, false},
        {"chosen chip", ButtonVariant::chip, true}, {"segment", ButtonVariant::segment, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* before = new QLineEdit;
        auto* button = new QPushButton(QStringLiteral("Pagar con dos métodos"));
        if (c.variant) {
            setButtonVariant(button, *c.variant);
        }
        // Must come before setChecked(), which does nothing on a button that is not checkable.
        button->setCheckable(c.checked);
        button->setChecked(c.checked);
        column->addWidget(before);
        column->addWidget(button);
        window.show();
        // The field above takes the focus first, so the button's first picture and label rectangle
        // are those of an unfocused control.
        before->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        EXPECT_EQ(ringPixels(button->grab().toImage()), 0) << "a ring without the focus";

        // The Tab reason makes this a move by keyboard, the case in which the ring has to show.
        button->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_GT(ringPixels(button->grab().toImage()), 0) << "no ring with the focus";
        // Filled again because the option is a snapshot: the first one lacks the focus state, and
        // with it the style would be asked the same question twice.
        option.initFrom(button);
        EXPECT_EQ(button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button), room);
    }
}

// Whether typing will replace a field's text or add to it shows by its selection: selected text
// stands out from the field by 3:1 at least, in every kind of text field.
TEST_F(ThemeTest, SelectedTextStandsOutFromItsField) {
    // Each row pairs a maker with the selector for the same class. The static casts rely on that
    // pairing, as select() is handed only the field its own make() built.
    const struct {
        const char* name;
        std::function<QWidget*(const QString& text)> make;
        std::function<void(QWidget* field, bool whole)> select;
    } fields[] = {
        {"a line", [](const QString& text) { return new QLineEdit(text); },
         [](QWidget* field, bool whole) {
             auto* edit = static_cast<QLineEdit*>(field);
             whole ? edit->selectAll() : edit->deselect();
         }},
        {"a text", [](const QString& text) { return new QTextEdit(text); },
         [](QWidget* field, bool whole) {
             auto* edit = static_cast<QTextEdit*>(field);
             // Moving the cursor without keeping its anchor drops the selection, so this does for
             // a text editor what deselect() does for a line edit.
             whole ? edit->selectAll() : edit->moveCursor(QTextCursor::End);
         }},
        {"a plain text", [](const QString& text) { return new QPlainTextEdit(text); },
         [](QWidget* field, bool whole) {
             auto* edit = static_cast<QPlainTextEdit*>(field);
             whole ? edit->selectAll() : edit->moveCursor(QTextCursor::End);
         }},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        QWidget* field = f.make(QStringLiteral("8888.88"));
        column->addWidget(field);
        window.show();
        field->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        // Text, size and focus stay the same between the two pictures, so the pixels that differ
        // are chiefly those the selection changed.
        f.select(field, false);
        const QImage plain = field->grab().toImage();
        f.select(field, true);
        const QImage selected = field->grab().toImage();
        // The loops below use one pair of coordinates for both images, which is valid only while
        // their sizes match.
        ASSERT_EQ(plain.size(), selected.size());
        // Where the selection drew, the most frequent colour of each picture: the field's and the
        // selection's ground.
        QHash<QRgb, int> under;
        QHash<QRgb, int> over;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                if (plain.pixel(x, y) != selected.pixel(x, y)) {
                    // Both tables gain an entry for the same pixel, so they are empty together and
                    // the one emptiness check below covers both.
                    ++under[plain.pixel(x, y)];
                    ++over[selected.pixel(x, y)];
                }
            }
        }
        // Takes the colour with the highest count, so the ground outvotes letters, blended edges
        // and the text cursor: with 900 white and 60 black pixels it gives white. The table must
        // not be empty, as there would be no element to read; hence the assertion before the first
        // call.
        const auto mostOf = [](const QHash<QRgb, int>& counts) {
            return std::max_element(counts.keyValueBegin(), counts.keyValueEnd(),
                                    [](const auto& a, const auto& b) { return a.second < b.second; })
                ->first;
        };
        ASSERT_FALSE(over.isEmpty()) << "no selection drawn";
        const QRgb ground = mostOf(under);
        const QRgb selection = mostOf(over);
        EXPECT_GE(test::contrast(ground, selection), 3.0)
            << QColor::fromRgba(ground).name().toStdString() << " under "
            << QColor::fromRgba(selection).name().toStdString();
    }
}

TEST_F(ThemeTest, MotionIsZeroWhenReduced) {
    EXPECT_EQ(PosStyle::motion(), std::chrono::milliseconds(200));
    EXPECT_EQ(PosStyle::motion(std::chrono::milliseconds(350)), std::chrono::milliseconds(350));
    // Set only after the first two expectations, which need motion switched on. From here the
    // default of 200 ms and an explicit 350 ms both become 0.
    MotionPreference::setCurrent(std::make_shared<FixedMotionPreference>(true));
    EXPECT_EQ(PosStyle::motion(), std::chrono::milliseconds(0));
    EXPECT_EQ(PosStyle::motion(std::chrono::milliseconds(350)), std::chrono::milliseconds(0));
}

TEST_F(ThemeTest, DisplayRolesUseTheDisplayFaceInBrandPurple) {
    const TepaliTheme theme = TepaliTheme::light();
    const TextStyle headline = theme.text(TextRole::headlineSmall);
    EXPECT_EQ(headline.font.family(), TepaliFonts::displayFamily());
    EXPECT_EQ(headline.font.weight(), QFont::ExtraBold);
    // The comparison includes the alpha byte, so the colour must be opaque too. The filled button
    // and the brand mark are held to the same purple, so a change of it touches three tests.
    EXPECT_EQ(headline.color.rgba(), 0xFF2B1654u);
    const TextStyle body = theme.text(TextRole::bodyLarge);
    EXPECT_EQ(body.font.family(), TepaliFonts::textFamily());
    EXPECT_EQ(body.color.rgba(), 0xFF1C1A22u);
}

TEST_F(ThemeTest, BrandMarkAndProgressRingAreDrawnInTheBrandColours) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* mark = new TepaliMark;
    auto* ring = new ProgressRing(32);
    row->addWidget(mark);
    row->addWidget(ring);
    window.show();
    saveScreenshot(&window, QStringLiteral("brand-mark-and-ring"));
    // The pixel positions below are fixed points in a 34 x 34 picture and mean nothing at another
    // size.
    EXPECT_EQ(mark->size(), QSize(34, 34));
    const QImage markImage = mark->grab().toImage();
    EXPECT_EQ(markImage.pixel(17, 10), 0xFF2B1654u) << "the glyph's bar";
    EXPECT_EQ(markImage.pixel(26, 8), 0xFFF2B705u) << "the accent dot";
    const QImage ringImage = ring->grab().toImage();
    int purple = 0;
    // Scans the whole middle row, so the test need not know where the ring's stroke crosses it.
    // Only an exact match counts, and one is enough.
    for (int x = 0; x < ringImage.width(); ++x) {
        purple += ringImage.pixel(x, ringImage.height() / 2) == 0xFF2B1654u ? 1 : 0;
    }
    EXPECT_GT(purple, 0);
}

} // namespace
} // namespace tepali
