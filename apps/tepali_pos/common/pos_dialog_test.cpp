/*
 * Opens dialogs and adaptive sheets over windows of set sizes and checks what a user would see:
 * the card's measures, where it stands after growing, what Enter does and how the page behind is
 * dimmed. Each test walks a table of named cases and opens a new dialog or sheet for each one, so
 * no state passes from case to case. Geometry and pixels are read only once the window is exposed
 * or the pending events have run, because cards are laid out and placed in answer to events.
 */
#include "apps/tepali_pos/common/pos_dialog.h"

#include <functional>
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/keyboard.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/testing/child_widget.h"
#include "tepali_ui/testing/screenshots.h"

namespace tepali {
namespace {

class PosDialogTest : public PosThemedTest {};

/// A dialog with a field, another button and its main button, which counts what Enter confirms.
class EnterDialog : public PosDialog {
public:
    // The dialog never calls `focusOnOpen`, so nothing in it competes with the focus a test sets
    // by hand. The members get their widgets without a parent, and adding them to the column puts
    // them under the card's content.
    explicit EnterDialog(QWidget* context)
        : PosDialog(context, PosDialogOptions{})
        , field(new QLineEdit)
        , other(button(QStringLiteral("Otro"), QStringLiteral("otro"), ButtonVariant::outlined)) {
        column()->addWidget(field);
        column()->addWidget(other);
        QPushButton* confirm =
            button(QStringLiteral("Guardar"), QStringLiteral("guardar"), ButtonVariant::filled);
        column()->addWidget(confirm);
        connect(confirm, &QPushButton::clicked, this, [this] { ++confirmed; });
        confirmOnEnter(confirm);
    }

    QLineEdit* field;
    QPushButton* other;
    // Counts clicks of "Guardar" alone; a press that reached "Otro" would leave it at 0.
    int confirmed = 0;
};

/// A dialog whose header and footer, when asked for, stay pinned around its scrolled content.
class PinnedDialog : public PosDialog {
public:
    // Without a header or footer the base class keeps null pointers and counts 0 for their
    // heights, so the flags also cover the measuring of a card that has only one of them or
    // neither.
    PinnedDialog(QWidget* context, bool header, bool footer)
        : PosDialog(context, PosDialogOptions{}) {
        if (header) {
            setHeader(label(QStringLiteral("Cabecera"), TepaliTheme::light().text(TextRole::titleLarge)));
        }
        if (footer) {
            setFooter(button(QStringLiteral("Listo"), QStringLiteral("listo"), ButtonVariant::filled));
        }
    }
};

// In a window 800 wide the content gets min(420, 800 - 2 * 16) = 420 and the card adds the scroll
// bar's room to that. The widths must come out the same with 3 lines as with 40, and with pinned
// parts or without.
TEST_F(PosDialogTest, AScrollingCardKeepsItsContentWidth) {
    const struct {
        const char* name;
        int lines;
        bool header;
        bool footer;
        // Whether the content is taller than the room the card can give it: the window's 500 less
        // 16 at each edge, which is 468, less the header and footer.
        bool scrolls;
    } cases[] = {
        {"content that fits", 3, false, false, false},
        {"content that fits, with a header and a footer", 3, true, true, false},
        {"content that fits, with a footer", 3, false, true, false},
        {"content taller than the window", 40, false, false, true},
        {"content taller than the window, with a header and a footer", 40, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the dialog, so it is destroyed after it.
        QWidget window;
        window.resize(800, 500);
        window.show();
        PinnedDialog dialog(&window, c.header, c.footer);
        for (int i = 0; i < c.lines; ++i) {
            dialog.column()->addWidget(PosDialog::label(QStringLiteral("Línea %1").arg(i),
                                                        TepaliTheme::light().text(TextRole::bodyLarge)));
        }
        dialog.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const auto* scroll = &test::childOf<QScrollArea>(*dialog.card());
        // Content that fits shows whole, to its last pixel: no scroll range left over.
        EXPECT_EQ(scroll->verticalScrollBar()->maximum() > 0, c.scrolls)
            << "scrolls by " << scroll->verticalScrollBar()->maximum() << " px";
        EXPECT_LE(dialog.card()->height(), window.height()) << "the card stays inside the window";
        EXPECT_EQ(scroll->widget()->width(), 420) << "the content is never cut at the right";
        EXPECT_EQ(dialog.card()->width(), 420 + scroll->verticalScrollBar()->width())
            << "the bar keeps its room whether it scrolls or not";
    }
}

// A message that shows under the button just tapped must not move the button: the card keeps its
// top and grows downwards, moving up only as far as it must to stay inside the window.
TEST_F(PosDialogTest, AGrowingCardKeepsTheTappedButtonInPlace) {
    constexpr int kEdge = PosDialogOptions{}.edge;
    const struct {
        const char* name;
        QSize window;
        int lines;
        // Whether the grown card, its top unmoved, still ends at least `kEdge` above the window's
        // bottom.
        bool fitsBelow;
    } cases[] = {
        {"a message at 1280 x 800", {1280, 800}, 3, true},
        {"a message at 800 x 600", {800, 600}, 3, true},
        {"a message 420 px wide", {420, 800}, 3, true},
        {"more than fits below", {800, 600}, 14, false},
        {"more than the window holds", {420, 800}, 60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(c.window);
        window.show();
        PosDialog dialog(&window, PosDialogOptions{});
        const TextStyle body = TepaliTheme::light().text(TextRole::bodyLarge);
        dialog.column()->addWidget(PosDialog::label(QStringLiteral("Busca al cliente por su RUC"), body));
        QPushButton* tapped =
            PosDialog::button(QStringLiteral("Buscar"), QStringLiteral("buscar"), ButtonVariant::outlined);
        dialog.column()->addWidget(tapped);
        QList<QLabel*> message;
        for (int i = 0; i < c.lines; ++i) {
            message.append(PosDialog::label(QStringLiteral("Línea %1 del aviso").arg(i), body));
            // A hidden widget takes no room in its layout, so the card opens at the height it has
            // without the message.
            message.last()->hide();
            dialog.column()->addWidget(message.last());
        }
        dialog.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Taken in the dialog's coordinates, so a move of the card and a move of the button within
        // it both show up.
        const QPoint before = tapped->mapTo(&dialog, QPoint(0, 0));
        const int top = dialog.card()->y();

        for (QLabel* line : message) {
            line->show();
        }
        // Showing the lines only posts a layout request. Running the events delivers it to the
        // dialog's event filter, which places the card again with its top kept.
        QApplication::processEvents();
        const QRect card = dialog.card()->geometry();
        // Holds even for the message taller than the window: at 800 high the card is cut to 800 -
        // 2 * 16 = 768, so its top stops at 800 - 16 - 768 = 16 and the rest scrolls.
        EXPECT_GE(card.top(), kEdge);
        if (c.fitsBelow) {
            EXPECT_EQ(card.top(), top);
            EXPECT_EQ(tapped->mapTo(&dialog, QPoint(0, 0)), before);
            // QRect's `bottom()` is the last row inside the rectangle, so one more gives the edge:
            // 584 at most in a window 600 high.
            EXPECT_LE(card.bottom() + 1, c.window.height() - kEdge);
        } else {
            EXPECT_LT(card.top(), top);
            EXPECT_EQ(card.bottom() + 1, c.window.height() - kEdge) << "up only as far as it must";
        }
        saveScreenshot(&window,
                       QStringLiteral("dialog-grown-") + QString::fromUtf8(c.name).replace(u' ', u'-'));

        // A window of another size centres the card afresh.
        window.resize(c.window.width(), c.window.height() + 100);
        QApplication::processEvents();
        // Whole pixels make the two middles differ by up to one: a card 868 high in a window 900
        // high covers rows 16 to 883, whose centre comes out as 449, not 450.
        EXPECT_NEAR(dialog.card()->geometry().center().y(), window.height() / 2, 1);
    }
}

TEST_F(PosDialogTest, EnterConfirmsOnlyAsOnADesktop) {
    enum class Focus { field, nothing, button };
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // Whether the key event is marked as an auto-repeat, as when the key is held down.
        bool repeat;
        Focus focus;
        bool confirms;
    } cases[] = {
        {"Enter in the field", Qt::Key_Return, Qt::NoModifier, false, Focus::field, true},
        {"the keypad's Enter", Qt::Key_Enter, Qt::KeypadModifier, false, Focus::field, true},
        {"nothing focused", Qt::Key_Return, Qt::NoModifier, false, Focus::nothing, true},
        {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, false, Focus::field, false},
        {"Alt+Enter", Qt::Key_Return, Qt::AltModifier, false, Focus::field, false},
        {"Meta+Enter", Qt::Key_Return, Qt::MetaModifier, false, Focus::field, false},
        {"a held Enter repeating", Qt::Key_Return, Qt::NoModifier, true, Focus::field, false},
        {"a focused button keeps Enter", Qt::Key_Return, Qt::NoModifier, false, Focus::button, false},
    };
    QWidget window;
    window.resize(800, 500);
    window.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnterDialog dialog(&window);
        dialog.open();
        // Comes before the focus is set, since keyboard focus counts only in the active window.
        test::activateAsClicked(&dialog);
        switch (c.focus) {
        case Focus::field:
            dialog.field->setFocus();
            break;
        case Focus::nothing:
            // Focus on the dialog itself is what counts as no control holding it.
            dialog.setFocus();
            break;
        case Focus::button:
            dialog.other->setFocus();
            break;
        }
        test::pressKey(c.key, c.modifiers, c.repeat);
        // Exactly 1, so an Enter handled twice, once by the field and once by the dialog, would
        // fail too.
        EXPECT_EQ(dialog.confirmed, c.confirms ? 1 : 0);
    }
}

/// Opens a dialog of `content` over `window`.
PosDialog* openDialog(QWidget* window, const std::function<void(QVBoxLayout*)>& content) {
    // Nothing here closes or deletes the dialog; the caller takes charge of it.
    auto* dialog = new PosDialog(window, PosDialogOptions{});
    content(dialog->column());
    dialog->open();
    return dialog;
}

/// Opens an adaptive sheet of `content` over `window`.
QWidget* openSheet(QWidget* window, const std::function<void(QVBoxLayout*)>& content) {
    // The builder holds its own copy of `content`, so it doesn't depend on the caller's reference
    // still being valid when the sheet calls it.
    return openAdaptiveSheet(window, [content](AdaptiveSheet*) {
        auto* body = new QWidget;
        content(new QVBoxLayout(body));
        return body;
    });
}

// On a desktop without a compositor a backdrop drawn as a window of its own turned the whole screen
// black: the dimming belongs to the window, over the page it dims.
TEST_F(PosDialogTest, TheBarrierDimsThePageBehindIt) {
    const struct {
        const char* name;
        QSize window;
        // Returns a plain QWidget, to which the PosDialog pointer of `openDialog` converts, so one
        // loop serves dialogs and sheets.
        std::function<QWidget*(QWidget*, const std::function<void(QVBoxLayout*)>&)> open;
    } cases[] = {
        {"a dialog", {1024, 768}, openDialog},
        {"a centred sheet", {1024, 768}, openSheet},
        {"a bottom sheet", {400, 800}, openSheet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(c.window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The undimmed colour to compare with, taken before the layer opens. A dialog's card keeps
        // 16 px from the edges, so (5, 5) shows page or barrier and never card.
        const QRgb page = window.grab().toImage().pixel(5, 5);
        // Declared after the window, so the layer is deleted first, while the window still exists.
        std::unique_ptr<QWidget> layer(c.open(&window, [](QVBoxLayout* column) {
            column->addWidget(PosDialog::label(QStringLiteral("¿Anular la cuenta?"),
                                               TepaliTheme::light().text(TextRole::bodyLarge)));
        }));
        QApplication::processEvents();
        // `grab()` draws the window and the children inside it, not separate top-level windows, so
        // a backdrop that was a window of its own would leave this pixel unchanged.
        const QRgb dimmed = window.grab().toImage().pixel(5, 5);
        EXPECT_NE(dimmed, page) << "the page is dimmed";
        // Black at 40 % opacity leaves 60 % of each channel: 255 becomes 153. The margin of 2
        // takes up the rounding.
        EXPECT_NEAR(qRed(dimmed), qRed(page) * 0.6, 2) << "and still shows";
        EXPECT_NEAR(qBlue(dimmed), qBlue(page) * 0.6, 2);
        saveScreenshot(&window, QStringLiteral("barrier-") + QString::fromUtf8(c.name).replace(u' ', u'-'));
    }
}

} // namespace
} // namespace tepali
