/*
 * Checks which hardware keys a keypad takes and which pass on to the focused control. The fixture
 * wraps a button and a text field in a TepaliKeypadKeys whose actions append words to a log.
 * sendKey delivers an event through the application, so the router's filter runs first, and a
 * KeySpy on the target tells whether the event got past it. The tests compare the log with the
 * expected words: a table of single keys, then a keypad switched off or hidden, then a dialog over
 * the page.
 */
#include "tepali_ui/input/keypad_keys.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "tepali_ui/testing/theme_fixture.h"

namespace tepali {
namespace {

/// Whether a key event reached the control it was sent to (the application filter lets it pass).
class KeySpy : public QObject {
public:
    // Qt runs the application's event filters before those of the target, so an event consumed
    // there never gets here. Answering false lets the control still act on the key, which the
    // field rows of the table need.
    bool eventFilter(QObject*, QEvent* event) override {
        // Once set, the flag stays set: other events that follow the key do not clear it.
        reached = reached || event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        return false;
    }
    bool reached = false;
};

/// Sends one key event to the focused control (or the window) as the platform does, and answers
/// whether the keypad took it before the control saw it.
bool sendKey(QWidget* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
             const QString& text, bool repeat = false) {
    QKeyEvent event(type, key, modifiers, text, repeat);
    // With no focused control the window itself is the target, which is how the rows without focus
    // reach the router.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    KeySpy spy;
    target->installEventFilter(&spy);
    QApplication::sendEvent(target, &event);
    target->removeEventFilter(&spy);
    return !spy.reached;
}

class KeypadKeysTest : public ThemedTest {
protected:
    void SetUp() override {
        ThemedTest::SetUp();
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        button = new QPushButton(QStringLiteral("Aceptar"));
        // Enter on it is its own, as a tap or Space would be.
        QObject::connect(button, &QPushButton::clicked, [this] { log.append(QStringLiteral("button")); });
        field = new QLineEdit;
        column->addWidget(button);
        column->addWidget(field);
        // The button and the field sit inside the keypad, so either can hold the focus while the
        // keypad is visible and on the topmost page.
        keys = new TepaliKeypadKeys(actionsInto(&log), content);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(keys);
        window.show();
        // Focus only takes effect in the active window; without this, focusWidget() would not
        // report the button or field that a row focuses.
        QApplication::setActiveWindow(&window);
    }

    // Takes the list to write to, so that a second keypad can log apart from the fixture's own.
    // The actions hold only the pointer, so the list must be alive whenever a key arrives.
    static KeypadActions actionsInto(QStringList* into) {
        return {
            .onDigit = [into](const QString& digit) { into->append(QStringLiteral("digit ") + digit); },
            .onBackspace = [into] { into->append(QStringLiteral("backspace")); },
            .onPoint = [into] { into->append(QStringLiteral("point")); },
            .onEnter = [into] { into->append(QStringLiteral("enter")); },
        };
    }

    QWidget window;
    QPushButton* button = nullptr;
    QLineEdit* field = nullptr;
    TepaliKeypadKeys* keys = nullptr;
    QStringList log;
};

TEST_F(KeypadKeysTest, KeyRules) {
    enum Focus { none, onButton, onField };
    const struct {
        const char* what;
        Focus focus;
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        bool repeat;
        const char* action; // nullptr: not taken
    } cases[] = {
        {"numeric pad digit", none, QEvent::KeyPress, Qt::Key_7, Qt::KeypadModifier, "7", false, "digit 7"},
        {"main row digit", none, QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, "3", false, "digit 3"},
        {"a key that types one digit", none, QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, "8", false,
         "digit 8"},
        {"held digit repeats", none, QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, "3", true, nullptr},
        {"digit released", none, QEvent::KeyRelease, Qt::Key_3, Qt::NoModifier, "3", false, nullptr},
        {"Backspace", none, QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, "\b", false, "backspace"},
        {"held Backspace repeats", none, QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, "\b", true,
         "backspace"},
        {"Control+1", none, QEvent::KeyPress, Qt::Key_1, Qt::ControlModifier, "1", false, nullptr},
        {"Alt+1", none, QEvent::KeyPress, Qt::Key_1, Qt::AltModifier, "1", false, nullptr},
        {"Meta+Backspace", none, QEvent::KeyPress, Qt::Key_Backspace, Qt::MetaModifier, "", false, nullptr},
        {"period", none, QEvent::KeyPress, Qt::Key_Period, Qt::NoModifier, ".", false, "point"},
        {"numeric pad decimal", none, QEvent::KeyPress, Qt::Key_Period, Qt::KeypadModifier, ".", false,
         "point"},
        {"comma", none, QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, ",", false, "point"},
        {"letter", none, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a", false, nullptr},
        {"Enter without focus", none, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", false, "enter"},
        {"numeric pad Enter", none, QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier, "\r", false,
         "enter"},
        {"Enter on a focused button", onButton, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", false,
         "button"},
        {"digit with a focused button", onButton, QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, "4", false,
         "digit 4"},
        {"Backspace in a field", onField, QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, "\b", false,
         nullptr},
        {"digit in a field", onField, QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, "4", false, nullptr},
    };
    for (const auto& c : cases) {
        // Rows share one window and one log, so each starts from an empty log and sets its own
        // focus.
        log.clear();
        switch (c.focus) {
        case none:
            if (QApplication::focusWidget()) {
                // Showing the window or an earlier row may have left the focus on a control, and
                // Enter would then not reach onEnter.
                QApplication::focusWidget()->clearFocus();
            }
            break;
        case onButton:
            button->setFocus();
            break;
        case onField:
            field->setFocus();
            break;
        }
        const bool taken =
            sendKey(&window, c.type, c.key, c.modifiers, QString::fromLatin1(c.text), c.repeat);
        // A row without an action expects an empty list, so an action that runs by mistake fails
        // it as well.
        const QStringList expected = c.action ? QStringList{QString::fromLatin1(c.action)} : QStringList{};
        EXPECT_EQ(log, expected) << c.what;
        EXPECT_EQ(taken, c.action != nullptr) << c.what;
    }
    // The field is never cleared between rows: Backspace finds it empty and changes nothing, then
    // the digit row types its "4".
    EXPECT_EQ(field->text(), QStringLiteral("4")) << "typing in a field is never taken over";
}

TEST_F(KeypadKeysTest, DisabledOrHiddenKeypadTakesNothing) {
    keys->setKeysEnabled(false);
    EXPECT_FALSE(sendKey(&window, QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1")));
    // Switched on again so that being hidden is the one reason left to refuse the second key.
    keys->setKeysEnabled(true);
    keys->hide();
    EXPECT_FALSE(sendKey(&window, QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1")));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(KeypadKeysTest, OnlyTheTopmostPageTakesKeys) {
    QDialog dialog(&window);
    QStringList dialogLog;
    auto* dialogKeys = new TepaliKeypadKeys(actionsInto(&dialogLog), new QWidget);
    (new QVBoxLayout(&dialog))->addWidget(dialogKeys);
    // open() makes the dialog modal and returns at once, so the test can go on sending keys. The
    // page's keypad now finds an active modal widget that is not its own window.
    dialog.open();
    QApplication::setActiveWindow(&dialog);
    // The fixture's keypad registered first and is asked first, so the 5 reaches the dialog's
    // keypad only if the page's one refuses it.
    sendKey(&dialog, QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    EXPECT_EQ(dialogLog, QStringList{QStringLiteral("digit 5")});
    EXPECT_TRUE(log.isEmpty()) << "the page under the dialog took a key";

    dialog.close();
    // No modal window is left and the dialog's keypad is hidden, so the page takes keys again.
    sendKey(&window, QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
    EXPECT_EQ(log, QStringList{QStringLiteral("digit 6")});
}

} // namespace
} // namespace tepali
