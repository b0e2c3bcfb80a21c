/*
 * Checks the code entry at two levels: filterCode() alone against a table of edits, then the whole
 * widget in a shown window, driven by key presses, clipboard pastes and direct calls. The widget
 * test is one sequence on a single field, so its steps depend on their order.
 */
#include "tepali_ui/input/code_field.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/theme_fixture.h"
#include "tepali_ui/testing/widget_driver.h"
#include "testing/event_waits.h"

namespace tepali {
namespace {

TEST(CodeFilterTest, KeepsDigitsAndAFreshlyPastedCode) {
    const struct {
        const char* previous;
        const char* edited;
        const char* kept;
    } cases[] = {
        {"", "12-34 56", "123456"},      // blanks and dashes between the digits
        {"12", "12123456", "123456"},    // a whole code pasted after two typed digits replaces them
        {"123", "1234567", "123456"},    // four digits after three: the first six of the seven
        {"123456", "1234567", "123456"}, // a seventh typed digit is dropped
        {"", "abc", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filterCode(QString::fromLatin1(c.previous), QString::fromLatin1(c.edited), 6),
                  QString::fromLatin1(c.kept))
            << c.previous << " + " << c.edited;
    }
}

using CodeFieldTest = ThemedTest;

TEST_F(CodeFieldTest, TypingAndPastingFillTheBoxes) {
    QWidget window;
    // Adding it to the layout makes the window its parent, which deletes it.
    auto* field = new TepaliCodeField;
    (new QVBoxLayout(&window))->addWidget(field);
    window.resize(420, 120);
    window.show();
    // A widget reports hasFocus() only while its window is active.
    QApplication::setActiveWindow(&window);
    auto* input = &test::WidgetDriver(&window).child<QLineEdit>(QStringLiteral("campo-codigo"));
    EXPECT_TRUE(input->hasFocus()) << "the hidden field takes the focus when shown";
    EXPECT_EQ(input->accessibleName(), QStringLiteral("Código de 6 dígitos"));

    QTest::keyClicks(input, QStringLiteral("12"));
    ASSERT_TRUE(test::waitAnimationsEnded(*field)); // the boxes' change, for the picture
    saveScreenshot(&window, QStringLiteral("code-field-two-digits"));
    QApplication::clipboard()->setText(QStringLiteral("987 654"));
    // The paste makes the line edit's text "12987 654"; the six digits after the old "12" form a
    // whole code and replace it.
    input->paste();
    EXPECT_EQ(field->code(), QStringLiteral("987654"));
    EXPECT_EQ(input->cursorPosition(), 6);

    // Also resets the previous code that the next paste is compared with.
    field->setCode(QStringLiteral("123"));
    QApplication::clipboard()->setText(QStringLiteral("4567"));
    // Only four digits follow "123", so the first six of "1234567" are kept.
    input->paste();
    EXPECT_EQ(field->code(), QStringLiteral("123456"));
    field->setError(true);
    ASSERT_TRUE(test::waitAnimationsEnded(*field));
    saveScreenshot(&window, QStringLiteral("code-field-error"));
}

} // namespace
} // namespace tepali
