#include "tepali_core/base/ipv4_text.h"

#include <gtest/gtest.h>

namespace tepali {
namespace {

TEST(Ipv4TextTest, WritesEachGroupInPlainDecimal) {
    const struct {
        const char* typed;
        const char* plain;
    } cases[] = {
        {"192.168.1.10", "192.168.1.10"},
        {"192.168.001.010", "192.168.1.10"},
        // A leading zero is not octal: "010" is ten and "08" is eight, not an error.
        {"010.08.09.000", "10.8.9.0"},
        {"0.0.0.0", "0.0.0.0"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plainDecimalIPv4(QString::fromLatin1(c.typed)), QString::fromLatin1(c.plain)) << c.typed;
    }
}

} // namespace
} // namespace tepali
