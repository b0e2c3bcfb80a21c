#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QSize>
#include <QString>
#include <QVariant>

class QAbstractButton;
class QAbstractScrollArea;
class QPushButton;
class QApplication;
class QPainter;
class QRectF;
class QWidget;

namespace tepali {

/// The text roles of the type scale.
enum class TextRole {
    displayLarge,
    displayMedium,
    displaySmall,
    headlineLarge,
    headlineMedium,
    headlineSmall,
    titleLarge,
    titleMedium,
    titleSmall,
    bodyLarge,
    bodyMedium,
    bodySmall,
    labelLarge,
    labelMedium,
    labelSmall,
    /// The heavier and in-between sizes the screens set their figures and notes in (Manrope). A role
    /// that one use needs is named after it; the older ones keep their names by size and weight.
    /// 11 extra bold: small capitals over a section, a badge.
    caption,
    /// 11 semibold: a worker's role under the name.
    workerRole,
    /// 12 semibold: small print under a field, a price in a list.
    smallPrint,
    /// 12 bold: the month under a date, the reason a line was voided.
    smallStrong,
    /// 12 extra bold: the words of a pill.
    pillLabel,
    /// 13 regular: a note under a line.
    note,
    /// 13 medium.
    noteMedium,
    /// 13 semibold.
    noteSemi,
    /// 13 bold.
    noteStrong,
    /// 13 extra bold: a category's heading, a count on a card.
    noteHeavy,
    /// 14 semibold.
    bodySemi,
    /// 14 bold.
    bodyStrong,
    /// 14 extra bold.
    bodyHeavy,
    /// 15 regular: the label of a line in a card.
    line,
    /// 15 medium.
    lineMedium,
    /// 15 semibold.
    lineSemi,
    /// 15 bold.
    lineStrong,
    /// 15 extra bold: the title of a box.
    lineHeavy,
    /// 16 semibold: a line's amount on an order's card.
    orderLineAmount,
    /// 16 bold: a ticket line's name and amount, the values of a detail.
    titleMediumStrong,
    /// 16 extra bold: the title of a card.
    titleMediumHeavy,
    /// 22 extra bold: the title over a keypad.
    titleLargeHeavy,
    /// 17 extra bold: the figure of a row.
    figureXSmall,
    /// 18 bold: the amount of a payment alert.
    alertAmount,
    /// 18 extra bold: figures and the titles of sheets, from here up.
    figureSmall,
    /// 19 bold: news that has just come, such as a payment.
    announcement,
    /// 20 bold: the total on the ticket's bar.
    ticketBarTotal,
    /// 20 extra bold.
    figureMedium,
    /// 23 extra bold: a table's amount in a narrow window.
    figureNarrow,
    /// 24 extra bold.
    figureLarge,
    /// 26 extra bold: the amount a sheet is about.
    figureXLarge,
    /// 26 medium: the chevron that ends a tile.
    chevron,
    /// 28 extra bold: totals, from here up; a total that must fit shrinks from its role's size.
    totalSmall,
    /// 30 extra bold.
    total,
    /// 34 extra bold.
    totalMedium,
    /// 40 extra bold.
    totalLarge,
    /// 42 extra bold.
    totalHuge,
    /// The display face at the sizes and weights between its roles'.
    /// 20 extra bold: the greeting over the catalogue, the title of the table picker.
    headlineXSmall,
    /// 21 extra bold: the title of the options sheet in a narrow window.
    headlineNarrow,
    /// 22 extra bold: the title of a sheet.
    sheetTitle,
    /// 24 bold: the stock dialog's title and the quantity typed in it.
    stockDialog,
    /// 26 extra bold: the ticket's total.
    totalDisplay,
    /// 40 extra bold: the amount being typed on a keypad.
    amountDisplay,
};

/// A text role's font (sizes in logical pixels) and colour.
struct TextStyle {
    QFont font;
    QColor color;
};

/// The least width and height of a control a person taps, in logical pixels.
inline constexpr int kTouchTarget = 48;

/// How the style sheet draws a button: set with setButtonVariant.
/// round: a white circle with the outline, for icon buttons (kTouchTarget across); textOnDark: a
/// text button on the dark floating message.
enum class ButtonVariant { filled, outlined, text, chip, segment, key, round, textOnDark };

/// The look of chips (checkable buttons of the chip variant).
struct ChipStyle {
    QRgb fill;
    QRgb disabledFill;
    QRgb selectedFill;
    /// Fully rounded ends instead of `radius`.
    bool stadium;
    int radius;
    int borderWidth;
    /// The selected chip's border; the padding gives way to it, so selecting moves nothing.
    int selectedBorderWidth;
    QRgb border;
    QRgb selectedBorder;
    int labelPixelSize;
    int labelWeight;
    QRgb label;
    QRgb selectedLabel;
    QRgb disabledLabel;
};

/// The one light look of the application: the colour tokens, the text roles and one style sheet
/// built from them, which `apply` installs with the palette and the font at the application root.
class TepaliTheme {
public:
    static TepaliTheme light();

    /// The same theme with other chips.
    TepaliTheme withChips(const ChipStyle& chips) const;

    const ChipStyle& chips() const { return m_chips; }
    TextStyle text(TextRole role) const;
    QPalette palette() const;
    /// Manrope at the body-medium size.
    QFont font() const;
    QString styleSheet() const;

    /// Installs the palette, the font and the style sheet for every widget of the application, and
    /// keeps a tap's focus on fields (`keepTapFocusOnFields`).
    void apply(QApplication& application) const;

    /// The font of `role` and its colour on `widget`'s palette.
    static void setTextStyle(QWidget* widget, const TextStyle& style);

private:
    explicit TepaliTheme(ChipStyle chips);

    ChipStyle m_chips;
};

/// The font of `role` in the light theme, for text a widget paints itself.
QFont textFont(TextRole role);

/// The fixed-width face a paper's layout is shown in beside the printer's settings (a `PaperView`
/// keeps its own, which follows the text scale).
QFont paperLayoutFont();

/// Sets a property that the style sheet reads and restyles `widget` for it.
void setStyleProperty(QWidget* widget, const char* name, const QVariant& value);

/// Chooses how the style sheet draws `button` (plain push buttons are outlined).
void setButtonVariant(QAbstractButton* button, ButtonVariant variant);

/// The size of a filled button's label, and the smallest it steps down to when it would not fit.
inline constexpr int kFilledLabelPixels = 16;
inline constexpr int kFilledLabelSmallestPixels = 11;

/// Keeps a filled button's label on one line in sight: `fitFilledLabel` now and whenever the button's
/// width changes (call it once a button). Call `fitFilledLabel` again after a change of its text.
void keepFilledLabelFitted(QPushButton* button);

/// Draws a filled button's label at its own size where it fits between the paddings, else at the
/// largest size down to the smallest that fits; when none does, the paddings narrow and the label
/// fits between them the same way (at the smallest size when it still does not).
void fitFilledLabel(QPushButton* button);

/// The width a filled `button` takes to show its label whole at `pixels`, between its own paddings or
/// between the narrow ones (`tight`) that `fitFilledLabel` turns to.
int filledButtonWidth(const QPushButton& button, int pixels, bool tight);

/// Gives a button that draws itself the fixed `size`. The size is repeated in the button's own style
/// sheet: the theme's button minimum would otherwise replace it whenever the button is polished, and
/// a full row would squeeze the button.
void setDrawnButtonSize(QAbstractButton* button, QSize size);

/// Draws a frame as a quiet panel: the page's grey inside a hairline, rounded as a control.
void setQuietPanel(QWidget* frame);

/// Gives a scroll area a thin vertical bar in the lilac of selection, without arrows.
void setThinScrollBar(QAbstractScrollArea* area);

/// Leaves room at the left of a chip's label for a mark that the button holds (an icon, a spinner).
void setLeadingMarkRoom(QAbstractButton* chip);

/// Marks a text field or a chip as holding an error: its border turns to the danger colour.
void setFieldError(QWidget* field, bool error);

/// Makes a text field invisible but still there to type into and to be announced (the code field
/// draws its own boxes under it).
void setFieldInvisible(QWidget* field);

/// Draws the ring of the keyboard focus along `ring`, its corners rounded by `radius`, while
/// `control` has the focus: for a control that paints itself the ring the style sheet gives the
/// others. Called last in its paint, over its border.
void paintFocusRing(QPainter& painter, const QWidget& control, const QRectF& ring, qreal radius);

} // namespace tepali
