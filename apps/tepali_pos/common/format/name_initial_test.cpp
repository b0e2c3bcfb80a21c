#include "apps/tepali_pos/common/format/name_initial.h"

#include <gtest/gtest.h>

namespace tepali {
namespace {

// The initial is a whole grapheme: a name whose first letter is built of two code points (or an
// emoji of two UTF-16 units) must not be cut in half.
TEST(NameInitialTest, FirstGraphemeOfTheTrimmedNameUpperCased) {
    const struct {
        QString name;
        QString initial;
    } cases[] = {
        {QStringLiteral("Delia"), QStringLiteral("D")},
        {QStringLiteral("  ñusta "), QStringLiteral("Ñ")},
        {QStringLiteral("e\u0301rika"), QStringLiteral("E\u0301")},
        {QStringLiteral("\U0001F1F5\U0001F1EA Pepe"), QStringLiteral("\U0001F1F5\U0001F1EA")},
        {QStringLiteral("\U0001D4D0na"), QStringLiteral("\U0001D4D0")},
        {QString(), QStringLiteral("?")},
        {QStringLiteral(" \t "), QStringLiteral("?")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nameInitial(c.name), c.initial) << c.name.toStdString();
    }
}

} // namespace
} // namespace tepali
