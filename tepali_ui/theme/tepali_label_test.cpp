/*
 * Checks toned labels and buttons by what Qt resolves from the style sheet: the palette for text
 * colours, the font for size and spacing, and pixels of a grabbed image for fills. Expected tone
 * inks are mostly written as literals, so a changed token makes a test fail.
 */
#include "tepali_ui/theme/tepali_label.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/theme_fixture.h"
#include "tepali_ui/theme/tepali_colors.h"

namespace tepali {
namespace {

using LabelTest = ThemedTest;

// A style sheet's text colour ends up in the polished widget's palette, so this reads the ink that
// won.
QRgb inkOf(const QLabel* label) {
    return label->palette().color(QPalette::WindowText).rgba();
}

TEST_F(LabelTest, EachToneColoursTheTextThroughTheStyleSheet) {
    const struct {
        Tone tone;
        QRgb ink;
    } cases[] = {
        {Tone::neutral, 0xFF1C1A22}, {Tone::muted, 0xFF6B6876},   {Tone::brand, 0xFF2B1654},
        {Tone::success, 0xFF166534}, {Tone::warning, 0xFF92400E}, {Tone::danger, 0xFFB42318},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QLabel> shown(label(QStringLiteral("Cuadra"), TextRole::bodyStrong, c.tone));
        // This label is never shown, so no show event polishes it; the palette is read only after
        // asking for it.
        shown->ensurePolished();
        EXPECT_EQ(inkOf(shown.get()), c.ink) << nameOf(c.tone).toStdString();
        // The same literal is held against the tone table, so sheet and table cannot drift apart
        // unnoticed.
        EXPECT_EQ(colorsOf(c.tone).ink, c.ink) << nameOf(c.tone).toStdString();
    }
}

TEST_F(LabelTest, ALaterToneReplacesTheFirst) {
    QLabel plain(QStringLiteral("Faltan S/ 5.00"));
    setTone(&plain, Tone::warning);
    plain.ensurePolished();
    EXPECT_EQ(inkOf(&plain), 0xFF92400Eu);
    // No ensurePolished follows this time: setTone itself has to refresh the palette.
    setTone(&plain, Tone::danger);
    EXPECT_EQ(inkOf(&plain), 0xFFB42318u) << "the style sheet must read the new tone at once";
}

TEST_F(LabelTest, TakesTheRoleFontTheKeyAndTheLayout) {
    std::unique_ptr<QLabel> shown(label(QStringLiteral("S/ 120.00"), TextRole::figureXLarge, Tone::neutral,
                                        QStringLiteral("total-a-cobrar"),
                                        {.wrap = true, .alignment = Qt::AlignRight | Qt::AlignVCenter}));
    EXPECT_EQ(shown->objectName(), QStringLiteral("total-a-cobrar"));
    // scaleOf gives figureXLarge 26 px at weight 800, which is QFont::ExtraBold.
    EXPECT_EQ(shown->font().pixelSize(), 26);
    EXPECT_EQ(shown->font().weight(), QFont::ExtraBold);
    EXPECT_EQ(shown->textFormat(), Qt::PlainText) << "a name typed by a person must not be read as markup";
    EXPECT_TRUE(shown->wordWrap());
    EXPECT_EQ(shown->alignment(), Qt::AlignRight | Qt::AlignVCenter);
}

TEST_F(LabelTest, ABadgeAndAFilledButtonTakeTheirToneBehindTheText) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    QLabel* badge = label(QStringLiteral("Prueba"), TextRole::caption, Tone::warning);
    // label() has already set the tone for plain text; this second call adds the tinted surface.
    setTone(badge, Tone::warning, ToneSurface::badge);
    auto* confirm = new QPushButton(QStringLiteral("Anular"));
    setButtonVariant(confirm, ButtonVariant::filled);
    setTone(confirm, Tone::danger);
    auto* disabled = new QPushButton(QStringLiteral("Anular"));
    setButtonVariant(disabled, ButtonVariant::filled);
    setTone(disabled, Tone::danger);
    disabled->setEnabled(false);
    // The casts give the list one element type, as QLabel and QPushButton pointers differ. Adding
    // them to the layout makes the window their owner.
    for (QWidget* widget :
         {static_cast<QWidget*>(badge), static_cast<QWidget*>(confirm), static_cast<QWidget*>(disabled)}) {
        column->addWidget(widget, 0, Qt::AlignLeft);
    }
    window.show();
    saveScreenshot(&window, QStringLiteral("tone-badge-and-button"));

    const QImage badgeImage = badge->grab().toImage();
    // Row 0 is the badge's 1 px top padding, and its middle is clear of text and rounded corners,
    // so the pixel is pure fill.
    EXPECT_EQ(badgeImage.pixel(badgeImage.width() / 2, 0), TepaliColors::kWarningTint);
    EXPECT_EQ(inkOf(badge), TepaliColors::kWarningInk);
    // The badge rule pads 8 px on each side, 16 in all, hence more than 15 beyond the text's
    // width.
    EXPECT_GT(badge->sizeHint().width(), badge->fontMetrics().horizontalAdvance(badge->text()) + 15)
        << "the badge keeps room beside its text";
    const QImage button = confirm->grab().toImage();
    // Row 4 lies in the fill above the centred label.
    EXPECT_EQ(button.pixel(button.width() / 2, 4), TepaliColors::kDanger);
    const QImage off = disabled->grab().toImage();
    // The tone's accent applies only to enabled buttons, so the disabled rule's soft fill shows.
    EXPECT_EQ(off.pixel(off.width() / 2, 4), TepaliColors::kSoftFill) << "a refused action is not red";
}

TEST_F(LabelTest, ASpacedLabelKeepsItsSpacingOnceShown) {
    // Letter spacing set after the style sheet polished a label is dropped when it is shown.
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    QLabel* section =
        label(QStringLiteral("CÓMO PAGA"), TextRole::caption, Tone::muted, {}, {.letterSpacing = 1.2});
    column->addWidget(section);
    window.show();
    // Showing the window has polished the label by now, so this reads the spacing that survived.
    EXPECT_NEAR(section->font().letterSpacing(), 1.2, 0.1);
    EXPECT_EQ(inkOf(section), TepaliColors::kMuted);
}

} // namespace
} // namespace tepali
