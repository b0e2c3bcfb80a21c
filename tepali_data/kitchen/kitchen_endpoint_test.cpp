/*
 * Checks parsing with a table of texts and expected results, then the text form, the two
 * addresses, equality and hashing on endpoints built directly. A row without an expected endpoint
 * means that the text must be rejected.
 */
#include "tepali_data/kitchen/kitchen_endpoint.h"

#include <QSet>

#include <gtest/gtest.h>

namespace tepali {
namespace {

TEST(KitchenEndpointTest, ParsesAddressesWithOptionalPort) {
    struct Case {
        std::optional<QString> text;
        std::optional<std::pair<QString, int>> endpoint;
    };
    // 45800 is the default port, expected where the text gives none. The ports 00 and 65536 have
    // the right shape and fail on the range, while the single digit 8 already fails on the
    // pattern.
    const Case cases[] = {
        {"192.168.1.50", std::pair{QStringLiteral("192.168.1.50"), 45800}},
        {"192.168.1.50:8080", std::pair{QStringLiteral("192.168.1.50"), 8080}},
        {" 192.168.1.50 ", std::pair{QStringLiteral("192.168.1.50"), 45800}},
        {"010.0.0.1", std::pair{QStringLiteral("010.0.0.1"), 45800}},
        {"192.168.1.256", std::nullopt},
        {"192.168.1.50:00", std::nullopt},
        {"192.168.1.50:65536", std::nullopt},
        {"192.168.1.50:8", std::nullopt},
        {"cocina.local", std::nullopt},
        {"192.168.1", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = KitchenEndpoint::tryParse(c.text);
        const std::string label = c.text.value_or("(none)").toStdString();
        if (!c.endpoint) {
            EXPECT_FALSE(parsed) << label;
            continue;
        }
        // An ASSERT, because the lines below dereference parsed and must not run without a value.
        ASSERT_TRUE(parsed) << label;
        EXPECT_EQ(parsed->host(), c.endpoint->first) << label;
        EXPECT_EQ(parsed->port(), c.endpoint->second) << label;
    }
}

TEST(KitchenEndpointTest, WritesTextAndAddresses) {
    const KitchenEndpoint standard("192.168.1.50");
    const KitchenEndpoint custom("192.168.1.50", 8080);
    EXPECT_EQ(standard.toString(), QStringLiteral("192.168.1.50"));
    EXPECT_EQ(custom.toString(), QStringLiteral("192.168.1.50:8080"));
    EXPECT_EQ(standard.uri().toString(), QStringLiteral("ws://192.168.1.50:45800/tepali-cocina"));
    EXPECT_EQ(custom.challengeUri().toString(),
              QStringLiteral("http://192.168.1.50:8080/tepali-cocina/reto?v=3"));
    EXPECT_NE(standard, custom);

    // Leading zeros are decimal, as typed, not octal; the text form keeps them.
    const KitchenEndpoint padded("192.168.010.050");
    EXPECT_EQ(padded.toString(), QStringLiteral("192.168.010.050"));
    EXPECT_EQ(padded.uri().host(), QStringLiteral("192.168.10.50"));
    EXPECT_EQ(padded.challengeUri().host(), QStringLiteral("192.168.10.50"));
    // The third endpoint is built separately but equals standard, so three values fold into two;
    // this needs qHash and operator== to agree.
    EXPECT_EQ(QSet<KitchenEndpoint>({standard, custom, KitchenEndpoint("192.168.1.50")}).size(), 2);
}

} // namespace
} // namespace tepali
