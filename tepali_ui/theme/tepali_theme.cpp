#include "tepali_ui/theme/tepali_theme.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>

#include "tepali_ui/input/enter_key.h"
#include "tepali_ui/input/hidden_focus.h"
#include "tepali_ui/input/tap_focus.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_fonts.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_tone.h"

namespace tepali {

namespace {

/// The room on either side of a filled button's label.
constexpr int kFilledPadding = Space::xl;

struct RoleScale {
    int pixelSize;
    int weight;
    bool display;
};

RoleScale scaleOf(TextRole role) {
    switch (role) {
    case TextRole::displayLarge:
        return {57, 400, false};
    case TextRole::displayMedium:
        return {45, 400, false};
    case TextRole::displaySmall:
        return {36, 800, true};
    case TextRole::headlineLarge:
        return {32, 800, true};
    case TextRole::headlineMedium:
        return {28, 800, true};
    case TextRole::headlineSmall:
        return {24, 800, true};
    case TextRole::titleLarge:
        return {22, 400, false};
    case TextRole::titleMedium:
        return {16, 500, false};
    case TextRole::titleSmall:
        return {14, 500, false};
    case TextRole::bodyLarge:
        return {16, 400, false};
    case TextRole::bodyMedium:
        return {14, 400, false};
    case TextRole::bodySmall:
        return {12, 400, false};
    case TextRole::labelLarge:
        return {14, 500, false};
    case TextRole::labelMedium:
        return {12, 500, false};
    case TextRole::labelSmall:
        return {11, 500, false};
    case TextRole::caption:
        return {11, 800, false};
    case TextRole::workerRole:
        return {11, 600, false};
    case TextRole::smallPrint:
        return {12, 600, false};
    case TextRole::smallStrong:
        return {12, 700, false};
    case TextRole::pillLabel:
        return {12, 800, false};
    case TextRole::note:
        return {13, 400, false};
    case TextRole::noteMedium:
        return {13, 500, false};
    case TextRole::noteSemi:
        return {13, 600, false};
    case TextRole::noteStrong:
        return {13, 700, false};
    case TextRole::noteHeavy:
        return {13, 800, false};
    case TextRole::bodySemi:
        return {14, 600, false};
    case TextRole::bodyStrong:
        return {14, 700, false};
    case TextRole::bodyHeavy:
        return {14, 800, false};
    case TextRole::line:
        return {15, 400, false};
    case TextRole::lineMedium:
        return {15, 500, false};
    case TextRole::lineSemi:
        return {15, 600, false};
    case TextRole::lineStrong:
        return {15, 700, false};
    case TextRole::lineHeavy:
        return {15, 800, false};
    case TextRole::orderLineAmount:
        return {16, 600, false};
    case TextRole::titleMediumStrong:
        return {16, 700, false};
    case TextRole::titleMediumHeavy:
        return {16, 800, false};
    case TextRole::titleLargeHeavy:
        return {22, 800, false};
    case TextRole::figureXSmall:
        return {17, 800, false};
    case TextRole::alertAmount:
        return {18, 700, false};
    case TextRole::announcement:
        return {19, 700, false};
    case TextRole::figureSmall:
        return {18, 800, false};
    case TextRole::ticketBarTotal:
        return {20, 700, false};
    case TextRole::figureMedium:
        return {20, 800, false};
    case TextRole::figureNarrow:
        return {23, 800, false};
    case TextRole::figureLarge:
        return {24, 800, false};
    case TextRole::figureXLarge:
        return {26, 800, false};
    case TextRole::chevron:
        return {26, 500, false};
    case TextRole::totalSmall:
        return {28, 800, false};
    case TextRole::total:
        return {30, 800, false};
    case TextRole::totalMedium:
        return {34, 800, false};
    case TextRole::totalLarge:
        return {40, 800, false};
    case TextRole::totalHuge:
        return {42, 800, false};
    case TextRole::headlineXSmall:
        return {20, 800, true};
    case TextRole::headlineNarrow:
        return {21, 800, true};
    case TextRole::sheetTitle:
        return {22, 800, true};
    case TextRole::stockDialog:
        return {24, 700, true};
    case TextRole::totalDisplay:
        return {26, 800, true};
    case TextRole::amountDisplay:
        return {40, 800, true};
    }
    return {14, 400, false};
}

QString hex(QRgb color) {
    const QColor c = QColor::fromRgba(color);
    return qAlpha(color) == 255 ? c.name(QColor::HexRgb)
                                : QStringLiteral("rgba(%1, %2, %3, %4)")
                                      .arg(c.red())
                                      .arg(c.green())
                                      .arg(c.blue())
                                      .arg(c.alpha());
}

// Replaces every "@name" of `sheet` with its token, longest names first so that no name eats
// the start of another ("@border" of "@borderWidth").
QString withTokens(QString sheet, QList<std::pair<QString, QString>> tokens) {
    std::sort(tokens.begin(), tokens.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [name, value] : tokens) {
        sheet.replace(u'@' + name, value);
    }
    return sheet;
}

QString chipRules(const ChipStyle& chip) {
    // The chips are as high as their label line plus the padding, and never under a finger's reach;
    // a stadium takes half of it.
    const int around = 2 * 8 + 2 * chip.borderWidth;
    const int lineHeight = std::max(chip.labelPixelSize + 6, kTouchTarget - around);
    const int radius = chip.stadium ? (lineHeight + around) / 2 : chip.radius;
    const int thicker = chip.selectedBorderWidth - chip.borderWidth;
    return withTokens(QStringLiteral(R"(
QPushButton[tepaliVariant="chip"] {
    background: @fill; border: @borderWidthpx solid @border; border-radius: @radiuspx;
    padding: 8px 10px; min-height: @lineHeightpx; color: @label;
    font-size: @labelSizepx; font-weight: @labelWeight;
}
QPushButton[tepaliVariant="chip"]:checked {
    background: @selectedFill; border: @selectedBorderWidthpx solid @selectedBorder;
    padding: @selectedPaddingYpx @selectedPaddingXpx; color: @selectedLabel;
}
QPushButton[tepaliVariant="chip"]:disabled { background: @disabledFill; color: @disabledLabel; }
)"),
                      {
                          {QStringLiteral("fill"), hex(chip.fill)},
                          {QStringLiteral("borderWidth"), QString::number(chip.borderWidth)},
                          {QStringLiteral("selectedBorderWidth"), QString::number(chip.selectedBorderWidth)},
                          {QStringLiteral("selectedBorder"), hex(chip.selectedBorder)},
                          {QStringLiteral("selectedPaddingY"), QString::number(8 - thicker)},
                          {QStringLiteral("selectedPaddingX"), QString::number(10 - thicker)},
                          {QStringLiteral("border"), hex(chip.border)},
                          {QStringLiteral("radius"), QString::number(radius)},
                          {QStringLiteral("lineHeight"), QString::number(lineHeight)},
                          {QStringLiteral("labelSize"), QString::number(chip.labelPixelSize)},
                          {QStringLiteral("labelWeight"), QString::number(chip.labelWeight)},
                          {QStringLiteral("selectedFill"), hex(chip.selectedFill)},
                          {QStringLiteral("selectedLabel"), hex(chip.selectedLabel)},
                          {QStringLiteral("disabledFill"), hex(chip.disabledFill)},
                          {QStringLiteral("disabledLabel"), hex(chip.disabledLabel)},
                          {QStringLiteral("label"), hex(chip.label)},
                      });
}

// Borders the design draws 1.5 wide are 2 here: style sheet lengths are whole pixels. Minimum sizes
// count the content only, without padding and border: every button and field a finger taps is at
// least kTouchTarget in all ("@touchTarget" less its border and padding), filled ones 52 high.
const char* const kBaseRules = R"(
QPushButton {
    background: @surface; color: @ink; border: 2px solid @hairline; border-radius: 14px;
    min-width: 28px; min-height: @borderedTouchpx; padding: 0 16px; font-weight: 700;
}
QPushButton:pressed { background: @softFill; }
QPushButton:disabled { color: @muted; }
QPushButton[tepaliVariant="filled"] {
    background: @brand; color: @surface; border: none; border-radius: 14px;
    min-width: 16px; min-height: 52px; padding: 0 @filledPaddingpx; font-size: @filledLabelpx; font-weight: 800;
}
QPushButton[tepaliVariant="filled"]:pressed { background: #3d2470; }
QPushButton[tepaliVariant="filled"][gradient="true"]:enabled {
    background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 @gradientStart, stop: 1 @gradientEnd);
}
QPushButton[tepaliVariant="filled"]:disabled { background: @softFill; color: @muted; }
QPushButton[tepaliVariant="text"] {
    background: transparent; color: @brand; border: none; min-width: @textTouchWidthpx; min-height: @touchTargetpx;
    padding: 0 12px;
}
QPushButton[tepaliVariant="text"]:pressed { background: @brandTint; }
QPushButton[tepaliVariant="textOnDark"] {
    background: transparent; color: @selectedChipBorder; border: none; min-width: @textTouchWidthpx;
    min-height: @touchTargetpx; padding: 0 12px;
}
QPushButton[tepaliVariant="segment"] {
    background: @surface; color: @ink; border: 2px solid @hairline; border-radius: 0;
    min-height: @borderedTouchpx; font-weight: 700;
}
QPushButton[tepaliVariant="segment"]:checked { background: @brand; color: @surface; }
QPushButton[tepaliVariant="key"] {
    background: @surface; color: @ink; border: 1px solid @hairline; border-radius: 16px;
    min-width: 0; min-height: 0; padding: 0; font-size: 26px; font-weight: 800;
}
QPushButton[tepaliVariant="key"]:pressed { background: @softFill; }
QToolButton[tepaliVariant="round"] {
    background: @surface; border: 2px solid @hairline; border-radius: @roundRadiuspx;
}
QToolButton[tepaliVariant="round"]:pressed { background: @softFill; }
QLineEdit {
    background: @surface; color: @ink; border: 2px solid @hairline; border-radius: 14px;
    padding: 10px 12px; min-height: @fieldTouchpx; selection-background-color: @brand; selection-color: @surface;
}
QLineEdit:focus { border-color: @brand; }
/* A selection shows only where the next key goes: the focused field, or the one that takes the keys
   typed with nothing focused (`takeUnfocusedKeys`), drawn as if focused. */
QLineEdit:!focus { selection-background-color: transparent; selection-color: @ink; }
QLineEdit[takesKeys="true"] { border-color: @brand; selection-background-color: @brand; selection-color: @surface; }
QLineEdit[error="true"] { border-color: @danger; }
/* A field marked in error that holds the focus shows the focus, as every field the next key goes into
   does, and its mark as its fill. */
QLineEdit[error="true"]:focus { border-color: @brand; background: @dangerTint; }
QPushButton[tepaliVariant="chip"][error="true"] { border-color: @danger; }
QLineEdit:disabled { border-color: @softFill; color: @muted; }
QLineEdit[invisible="true"] {
    background: transparent; border: none; color: transparent; font-size: 1px;
    selection-background-color: transparent; selection-color: transparent;
}
QToolTip { background: @ink; color: @surface; border: none; padding: 6px 8px; }
QMenu { background: @surface; border: 1px solid @hairline; padding: 4px 0; }
QMenu::item { min-height: 48px; padding: 0 24px 0 8px; color: @ink; }
QMenu::item:selected { background: @brandTint; }
QFrame[panel="quiet"] { background: @page; border: 1px solid @hairline; border-radius: 14px; }
QScrollArea { background: transparent; border: none; }
QScrollBar[look="thin"]:vertical { width: 6px; background: transparent; margin: 0; }
QScrollBar[look="thin"]::handle:vertical {
    background: @selectedChipBorder; border-radius: 3px; min-height: 32px;
}
QScrollBar[look="thin"]::add-line:vertical, QScrollBar[look="thin"]::sub-line:vertical { height: 0; }
QScrollBar[look="thin"]::add-page:vertical, QScrollBar[look="thin"]::sub-page:vertical {
    background: transparent;
}
QScrollBar[look="thin"][idle="true"]::handle:vertical { background: transparent; }
QPushButton[tepaliVariant="chip"][leadingMark="true"] { padding-left: 40px; padding-right: 16px; }
QScrollArea > QWidget > QWidget { background: transparent; }
)";

// The sale screen: its square search button and search field, and the two-line choices of a list
// dialog (a left-aligned button).
const char* const kSaleRules = R"(
QToolButton[look="search"] { background: @surface; border: 1px solid @hairline; border-radius: 12px; }
QToolButton[look="search"]:pressed { background: @brandTint; }
QLineEdit[look="search"] { background: @surface; }
QLineEdit[look="search"]:focus { border: 1.5px solid @brand; }
QPushButton[look="option"] { text-align: left; padding: 10px 14px; border-radius: 14px; border-width: 1px; }
)";

// An outlined or text button in the danger red (the settings' unlinking): red text and, outlined, a
// red border; greyed as any button when disabled.
const char* const kDangerButtonRules = R"(
QPushButton[tepaliVariant="outlined"][tone="danger"], QPushButton[tepaliVariant="text"][tone="danger"] {
    color: @danger; border-color: @danger;
}
QPushButton[tepaliVariant="outlined"][tone="danger"]:disabled,
QPushButton[tepaliVariant="text"][tone="danger"]:disabled { color: @muted; border-color: @hairline; }
)";

// A tone colours the text of a widget that draws it in its palette's colour (a label, an elided
// label, a text button); a badge also takes the tint behind its text, and a filled button the accent
// behind its white text.
QString toneRules(Tone tone) {
    const ToneColors colors = colorsOf(tone);
    return withTokens(QStringLiteral(R"(
*[tone="@name"] { color: @ink; }
QLabel[tone="@name"][toneSurface="badge"] {
    background: @fill; border-radius: @radiuspx; padding: @paddingYpx @paddingXpx;
}
QPushButton[tepaliVariant="filled"][tone="@name"]:enabled { background: @accent; }
)"),
                      {
                          {QStringLiteral("name"), nameOf(tone)},
                          {QStringLiteral("ink"), hex(colors.ink)},
                          {QStringLiteral("fill"), hex(colors.fill)},
                          {QStringLiteral("accent"), hex(colors.accent)},
                          {QStringLiteral("radius"), QString::number(Radius::s)},
                          {QStringLiteral("paddingY"), QString::number(Space::hairline)},
                          {QStringLiteral("paddingX"), QString::number(Space::s)},
                      });
}

// A text button in a tone (a sheet's "Quitar del pedido" in danger) takes the tone's ink: the text
// variant's brand colour would win over the tone's rule for all widgets, as it names the button's type.
// The smaller sizes a filled button's label steps down to when it would not fit (`fitFilledLabel`),
// and the narrower paddings it takes when even the smallest would not.
QString filledLabelRules() {
    QString rules =
        QStringLiteral("QPushButton[tepaliVariant=\"filled\"][tightLabel=\"true\"] { padding: 0 %1px; }\n")
            .arg(Space::s);
    for (int pixels = kFilledLabelSmallestPixels; pixels < kFilledLabelPixels; ++pixels) {
        rules +=
            QStringLiteral("QPushButton[tepaliVariant=\"filled\"][labelPixels=\"%1\"] { font-size: %1px; }\n")
                .arg(pixels);
    }
    return rules;
}

QString toneTextButtonRules() {
    QString rules;
    for (const Tone tone :
         {Tone::neutral, Tone::muted, Tone::brand, Tone::success, Tone::warning, Tone::danger}) {
        rules += QStringLiteral("QPushButton[tepaliVariant=\"text\"][tone=\"%1\"] { color: %2; }\n")
                     .arg(nameOf(tone), hex(colorsOf(tone).ink));
    }
    return rules;
}

QString toneRules() {
    QString rules;
    for (const Tone tone :
         {Tone::neutral, Tone::muted, Tone::brand, Tone::success, Tone::warning, Tone::danger}) {
        rules += toneRules(tone);
    }
    return rules + QStringLiteral(
                       "QPushButton[tepaliVariant=\"filled\"][tone=\"danger\"]:pressed { background: %1; }\n")
                       .arg(hex(TepaliColors::kDangerPressed));
}

// The order dialogs and banners: the cards and what is boxed on them, the notices, and the buttons
// that stand on a banner's own colour (white whatever their state, as the banner shows no other).
QString orderRules() {
    QString rules = withTokens(QStringLiteral(R"(
QWidget[orderCard="plain"] { background: @surface; border: 1px solid @hairline; border-radius: 16px; }
QWidget[orderCard="unseen"] { background: @surface; border: 2px solid @brand; border-radius: 16px; }
QLabel[orderNote="true"] { background: @softFill; border-radius: 10px; padding: 8px 10px; }
QPushButton[bannerButton="outlined"], QPushButton[bannerButton="outlined"]:pressed,
QPushButton[bannerButton="outlined"]:disabled {
    background: transparent; color: @surface; border: 1px solid @surface; min-height: @thinBorderedTouchpx;
}
)"),
                               {
                                   // Less its 1 px border above and below.
                                   {QStringLiteral("thinBorderedTouch"), QString::number(kTouchTarget - 2)},
                                   {QStringLiteral("surface"), hex(TepaliColors::kSurface)},
                                   {QStringLiteral("hairline"), hex(TepaliColors::kHairline)},
                                   {QStringLiteral("brand"), hex(TepaliColors::kBrandPurple)},
                                   {QStringLiteral("softFill"), hex(TepaliColors::kSoftFill)},
                               });
    for (const Tone tone : {Tone::neutral, Tone::brand, Tone::danger}) {
        const ToneColors colors = colorsOf(tone);
        rules += withTokens(QStringLiteral(R"(
QLabel[orderStatus="true"][tone="@name"] { background: @fill; border-radius: 10px; padding: 4px 10px; }
QLabel[orderNotice="true"][tone="@name"] {
    background: @fill; border: 1px solid @border; border-radius: 12px; padding: 10px 12px;
}
QPushButton[tepaliVariant="filled"][bannerButton="@name"],
QPushButton[tepaliVariant="filled"][bannerButton="@name"]:pressed,
QPushButton[tepaliVariant="filled"][bannerButton="@name"]:disabled { background: @surface; color: @ink; }
)"),
                            {
                                {QStringLiteral("name"), nameOf(tone)},
                                {QStringLiteral("fill"), hex(colors.fill)},
                                {QStringLiteral("border"), hex(colors.border)},
                                {QStringLiteral("ink"), hex(colors.ink)},
                                {QStringLiteral("surface"), hex(TepaliColors::kSurface)},
                            });
    }
    return rules;
}

// The cash screens' buttons, chosen with setStyleProperty(button, "look", ...): "bareRound", the back
// arrow of a page's bar, kTouchTarget across, without outline and grey when pressed; "square", the
// drawer's icon button, 48 across with its border (the minimum repeats the fixed size, which the
// plain button's minimum would otherwise replace when the button is polished again); "inWrap", a
// filled button among outlined ones in a wrap of actions, with their padding, so that on a phone it
// shares the last row with the one before it rather than take a row of its own under the fold. A
// keypad key in the muted tone (the delete key) lies on the quiet fill.
QString cashRules() {
    return withTokens(QStringLiteral(R"(
QPushButton[tepaliVariant="filled"][look="inWrap"] { padding: 0 16px; }
QToolButton[look="bareRound"] { border: none; background: transparent; border-radius: @roundRadiuspx; }
QToolButton[look="bareRound"]:hover, QToolButton[look="bareRound"]:pressed {
    background: @softFill;
}
QPushButton[look="square"] {
    background: @surface; border: 1px solid @hairline; border-radius: 12px; padding: 0;
    min-width: 46px; min-height: 46px;
}
QPushButton[look="square"]:disabled { background: @softFill; }
QPushButton[tepaliVariant="key"][tone="muted"] { background: @mutedFill; }
)"),
                      {
                          {QStringLiteral("softFill"), hex(TepaliColors::kSoftFill)},
                          {QStringLiteral("surface"), hex(TepaliColors::kSurface)},
                          {QStringLiteral("hairline"), hex(TepaliColors::kHairline)},
                          {QStringLiteral("mutedFill"), hex(colorsOf(Tone::muted).fill)},
                          {QStringLiteral("roundRadius"), QString::number(kTouchTarget / 2)},
                      });
}

// The ticket's tinted boxes, chosen with setStyleProperty(box, "look", ...) on a widget that draws its
// styled background: "notice", the amber notice under the ticket's title; "namePill", the take-away
// customer's name in a brand pill with its outline.
QString ticketRules() {
    return withTokens(QStringLiteral(R"(
QWidget[look="notice"] { background: @warningFill; border-radius: @noticeRadiuspx; }
QWidget[look="namePill"] {
    background: @brandFill; border: @hairlinepx solid @brandBorder; border-radius: @pillRadiuspx;
}
)"),
                      {
                          {QStringLiteral("warningFill"), hex(colorsOf(Tone::warning).fill)},
                          {QStringLiteral("noticeRadius"), QString::number(Radius::m)},
                          {QStringLiteral("brandFill"), hex(colorsOf(Tone::brand).fill)},
                          {QStringLiteral("hairline"), QString::number(Space::hairline)},
                          {QStringLiteral("brandBorder"), hex(colorsOf(Tone::brand).border)},
                          {QStringLiteral("pillRadius"), QString::number(Radius::xl)},
                      });
}

// The ring of the control the keyboard reached (a tap gives a button no focus, so it marks only where
// Tab or the program put the focus): the border of a bordered look in the ring's colour, and an
// outline on a borderless look, the accent on the brand fill; neither takes room from the label, and
// the style's own dotted box round the label is left out. Put last, so that it holds over the look of
// every state it marks (a chosen chip, a toned button).
QString focusRules() {
    return withTokens(QStringLiteral(R"(
QPushButton:focus, QPushButton[tepaliVariant="outlined"]:focus,
QPushButton[tepaliVariant="outlined"][tone="danger"]:focus, QPushButton[tepaliVariant="chip"]:focus,
QPushButton[tepaliVariant="chip"]:checked:focus, QPushButton[tepaliVariant="segment"]:focus,
QPushButton[tepaliVariant="segment"]:checked:focus, QPushButton[tepaliVariant="key"]:focus,
QToolButton[tepaliVariant="round"]:focus { border-color: @ring; outline: none; }
QPushButton[tepaliVariant="text"]:focus, QPushButton[tepaliVariant="textOnDark"]:focus {
    outline: 2px solid @ring; outline-radius: 14px;
}
QPushButton[tepaliVariant="filled"]:focus { outline: 2px solid @onFill; outline-radius: 14px; }
)"),
                      {
                          {QStringLiteral("ring"), hex(TepaliColors::kFocusRing)},
                          {QStringLiteral("onFill"), hex(TepaliColors::kBrandAccent)},
                      });
}

} // namespace

TepaliTheme::TepaliTheme(ChipStyle chips)
    : m_chips(chips) {}

TepaliTheme TepaliTheme::light() {
    return TepaliTheme(ChipStyle{
        .fill = TepaliColors::kSurface,
        .disabledFill = TepaliColors::kSoftFill,
        .selectedFill = TepaliColors::kBrandPurple,
        .stadium = false,
        .radius = 12,
        .borderWidth = 2,
        .selectedBorderWidth = 2,
        .border = TepaliColors::kHairline,
        .selectedBorder = 0x00000000,
        .labelPixelSize = 15,
        .labelWeight = 700,
        .label = TepaliColors::kInk,
        .selectedLabel = TepaliColors::kSurface,
        .disabledLabel = TepaliColors::kMuted,
    });
}

TepaliTheme TepaliTheme::withChips(const ChipStyle& chips) const {
    return TepaliTheme(chips);
}

TextStyle TepaliTheme::text(TextRole role) const {
    const RoleScale scale = scaleOf(role);
    QFont font(scale.display ? TepaliFonts::displayFamily() : TepaliFonts::textFamily());
    font.setPixelSize(scale.pixelSize);
    font.setWeight(static_cast<QFont::Weight>(scale.weight));
    return {font, QColor::fromRgba(scale.display ? TepaliColors::kBrandPurple : TepaliColors::kInk)};
}

QPalette TepaliTheme::palette() const {
    QPalette palette;
    const QColor ink = QColor::fromRgba(TepaliColors::kInk);
    const QColor white = QColor::fromRgba(TepaliColors::kSurface);
    const QColor muted = QColor::fromRgba(TepaliColors::kMuted);
    palette.setColor(QPalette::Window, QColor::fromRgba(TepaliColors::kPage));
    palette.setColor(QPalette::WindowText, ink);
    palette.setColor(QPalette::Base, white);
    palette.setColor(QPalette::AlternateBase, QColor::fromRgba(TepaliColors::kSoftFill));
    palette.setColor(QPalette::Text, ink);
    palette.setColor(QPalette::Button, white);
    palette.setColor(QPalette::ButtonText, ink);
    palette.setColor(QPalette::Highlight, QColor::fromRgba(TepaliColors::kBrandPurple));
    palette.setColor(QPalette::HighlightedText, white);
    palette.setColor(QPalette::ToolTipBase, ink);
    palette.setColor(QPalette::ToolTipText, white);
    palette.setColor(QPalette::PlaceholderText, muted);
    palette.setColor(QPalette::Mid, QColor::fromRgba(TepaliColors::kHairline));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, muted);
    }
    return palette;
}

QFont TepaliTheme::font() const {
    return text(TextRole::bodyMedium).font;
}

QString TepaliTheme::styleSheet() const {
    const QString base = withTokens(
        QString::fromUtf8(kBaseRules) + QString::fromUtf8(kSaleRules) + QString::fromUtf8(kDangerButtonRules),
        {
            {QStringLiteral("gradientStart"), hex(TepaliColors::kGradientStart)},
            {QStringLiteral("gradientEnd"), hex(TepaliColors::kGradientEnd)},
            {QStringLiteral("brandTint"), hex(TepaliColors::kBrandTint)},
            {QStringLiteral("brand"), hex(TepaliColors::kBrandPurple)},
            {QStringLiteral("surface"), hex(TepaliColors::kSurface)},
            {QStringLiteral("softFill"), hex(TepaliColors::kSoftFill)},
            {QStringLiteral("page"), hex(TepaliColors::kPage)},
            {QStringLiteral("hairline"), hex(TepaliColors::kHairline)},
            {QStringLiteral("muted"), hex(TepaliColors::kMuted)},
            {QStringLiteral("danger"), hex(TepaliColors::kDanger)},
            {QStringLiteral("dangerTint"), hex(TepaliColors::kDangerTint)},
            {QStringLiteral("selectedChipBorder"), hex(TepaliColors::kSelectedChipBorder)},
            {QStringLiteral("ink"), hex(TepaliColors::kInk)},
            {QStringLiteral("filledLabel"), QString::number(kFilledLabelPixels)},
            {QStringLiteral("filledPadding"), QString::number(kFilledPadding)},
            {QStringLiteral("roundRadius"), QString::number(kTouchTarget / 2)},
            {QStringLiteral("touchTarget"), QString::number(kTouchTarget)},
            // Less the 2 px border above and below.
            {QStringLiteral("borderedTouch"), QString::number(kTouchTarget - 2 * 2)},
            // Less the 12 px padding on each side.
            {QStringLiteral("textTouchWidth"), QString::number(kTouchTarget - 2 * 12)},
            // Less the 10 px padding and the 2 px border above and below.
            {QStringLiteral("fieldTouch"), QString::number(kTouchTarget - 2 * (10 + 2))},
        });
    return base + filledLabelRules() + chipRules(m_chips) + toneRules() + toneTextButtonRules() +
           orderRules() + cashRules() + ticketRules() + focusRules();
}

void TepaliTheme::apply(QApplication& application) const {
    TepaliFonts::load();
    application.setPalette(palette());
    application.setFont(font());
    application.setStyleSheet(styleSheet());
    keepTapFocusOnFields(application);
    pressFocusedOnEnter(application);
    dropFocusOfHiddenFields(application);
}

void TepaliTheme::setTextStyle(QWidget* widget, const TextStyle& style) {
    widget->setFont(style.font);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, style.color);
    palette.setColor(QPalette::Text, style.color);
    palette.setColor(QPalette::ButtonText, style.color);
    widget->setPalette(palette);
}

QFont textFont(TextRole role) {
    return TepaliTheme::light().text(role).font;
}

QFont paperLayoutFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(12);
    return font;
}

void setStyleProperty(QWidget* widget, const char* name, const QVariant& value) {
    widget->setProperty(name, value);
    // The style sheet reads properties when it polishes a widget: polish again after a change.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void setButtonVariant(QAbstractButton* button, ButtonVariant variant) {
    static const char* const names[] = {"filled",  "outlined", "text",  "chip",
                                        "segment", "key",      "round", "textOnDark"};
    setStyleProperty(button, "tepaliVariant", QString::fromLatin1(names[static_cast<int>(variant)]));
}

namespace {

// Fits the label again when the button's width changes.
class FilledLabelFitter : public QObject {
public:
    explicit FilledLabelFitter(QPushButton* button)
        : QObject(button) {
        button->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            fitFilledLabel(static_cast<QPushButton*>(watched));
        }
        return false;
    }
};

// The widest text that fits between the button's paddings.
int labelRoom(const QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}

} // namespace

void keepFilledLabelFitted(QPushButton* button) {
    new FilledLabelFitter(button);
    fitFilledLabel(button);
}

int filledButtonWidth(const QPushButton& button, int pixels, bool tight) {
    QFont font = button.font();
    font.setPixelSize(pixels);
    return QFontMetrics(font).horizontalAdvance(button.text()) + 2 * (tight ? Space::s : kFilledPadding);
}

void fitFilledLabel(QPushButton* button) {
    // With the padding the button shows now, then with the narrow one when no size fits it.
    for (const bool tight : {false, true}) {
        const QVariant wantedTight = tight ? QVariant(true) : QVariant();
        if (button->property("tightLabel") != wantedTight) {
            setStyleProperty(button, "tightLabel", wantedTight);
        }
        QFont font = button->font();
        const int room = labelRoom(button);
        int pixels = kFilledLabelPixels;
        bool fits = false;
        for (; pixels >= kFilledLabelSmallestPixels; --pixels) {
            font.setPixelSize(pixels);
            fits = QFontMetrics(font).horizontalAdvance(button->text()) <= room;
            if (fits) {
                break;
            }
        }
        pixels = std::max(pixels, kFilledLabelSmallestPixels);
        const QVariant wanted = pixels < kFilledLabelPixels ? QVariant(QString::number(pixels)) : QVariant();
        if (button->property("labelPixels") != wanted) {
            setStyleProperty(button, "labelPixels", wanted);
        }
        if (fits) {
            return;
        }
    }
}

void setDrawnButtonSize(QAbstractButton* button, QSize size) {
    button->setFixedSize(size);
    button->setStyleSheet(QStringLiteral("QAbstractButton { border: none; padding: 0; min-width: %1px; "
                                         "min-height: %2px; }")
                              .arg(size.width())
                              .arg(size.height()));
}

void setThinScrollBar(QAbstractScrollArea* area) {
    setStyleProperty(area->verticalScrollBar(), "look", QStringLiteral("thin"));
}

void setLeadingMarkRoom(QAbstractButton* chip) {
    setStyleProperty(chip, "leadingMark", true);
}

void setQuietPanel(QWidget* frame) {
    setStyleProperty(frame, "panel", QStringLiteral("quiet"));
}

void setFieldError(QWidget* field, bool error) {
    setStyleProperty(field, "error", error);
}

void setFieldInvisible(QWidget* field) {
    setStyleProperty(field, "invisible", true);
}

void paintFocusRing(QPainter& painter, const QWidget& control, const QRectF& ring, qreal radius) {
    if (!control.hasFocus()) {
        return;
    }
    constexpr qreal kRingWidth = 2;
    painter.save();
    painter.setPen(QPen(QColor::fromRgba(TepaliColors::kFocusRing), kRingWidth));
    painter.setBrush(Qt::NoBrush);
    const qreal inside = kRingWidth / 2;
    painter.drawRoundedRect(ring.adjusted(inside, inside, -inside, -inside), radius, radius);
    painter.restore();
}

} // namespace tepali
