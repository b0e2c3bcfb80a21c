/*
 * Drives a MoneyField with simulated keys and a paste, and checks the text it keeps, the amounts
 * it signals and the amount read back from its line edit. Each test gets a fresh field in a shown,
 * active window.
 */
#include "apps/tepali_pos/common/money_field.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_ui/testing/screenshots.h"

namespace tepali {
namespace {

class MoneyFieldTest : public PosThemedTest {
protected:
    void SetUp() override {
        PosThemedTest::SetUp();
        // The layout makes the window the field's parent, so the window deletes it and the pointer
        // needs no cleanup.
        field = new MoneyField(QStringLiteral("Efectivo recibido"), true);
        (new QVBoxLayout(&window))->addWidget(field);
        window.resize(360, 140);
        window.show();
        // Keyboard focus needs an active window; the autofocus check depends on this.
        QApplication::setActiveWindow(&window);
    }

    QWidget window;
    MoneyField* field = nullptr;
};

TEST_F(MoneyFieldTest, ReportsTheAmountOfEveryChange) {
    EXPECT_TRUE(field->lineEdit()->hasFocus()) << "autofocus";
    QSignalSpy amounts(field, &MoneyField::amountChanged);
    const struct {
        const char* typed;
        std::optional<qint64> cents;
    } cases[] = {
        {"12,5", 1250},
        {"12", 1200},
        {"12,", 1200},
        {"0.05", 5},
        {"1,234.50", std::nullopt}, // two separators
        {"1.234", std::nullopt},    // three decimals
        {".5", std::nullopt},
    };
    for (const auto& c : cases) {
        // The field is emptied before the recorded signals, because clearing a filled field emits
        // one of its own.
        field->lineEdit()->clear();
        amounts.clear();
        QTest::keyClicks(field->lineEdit(), QString::fromLatin1(c.typed));
        // Every accepted key emits a signal, so the last one carries the reading of the complete
        // text.
        ASSERT_FALSE(amounts.isEmpty());
        const auto last = amounts.last().at(0).value<std::optional<Money>>();
        EXPECT_EQ(last ? std::optional<qint64>(last->cents()) : std::nullopt, c.cents) << c.typed;
        const auto read = MoneyField::valueOf(*field->lineEdit());
        EXPECT_EQ(read ? std::optional<qint64>(read->cents()) : std::nullopt, c.cents) << c.typed;
    }
    saveScreenshot(&window, QStringLiteral("money-field"));
}

TEST_F(MoneyFieldTest, LettersTypedOrPastedAreDropped) {
    QTest::keyClicks(field->lineEdit(), QStringLiteral("1a2-b"));
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("12"));
    QApplication::clipboard()->setText(QStringLiteral("S/ 3.50 soles"));
    field->lineEdit()->paste();
    // The pasted text is reduced to "3.50" and joins the "12" already there; the caret lands after
    // the sixth character.
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("123.50"));
    EXPECT_EQ(field->lineEdit()->cursorPosition(), 6);
}

} // namespace
} // namespace tepali
