/*
 * Checks the JSON form of the device identity in both directions: the text that is written, the
 * two ways an optional key can be absent, and which error wins when several keys are bad. The
 * tests start from one complete identity and change only the keys they are about.
 */
#include "tepali_data/device/device_identity.h"

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"

namespace tepali {
namespace {

// Returns a new value on every call, so a test can change its copy freely. The keys stand in the
// order `toJson` writes them, which lets the dumps be compared as text.
Json fullIdentity() {
    return Json::parse(R"({"business_id":"b1","business_name":"Doña Pepa","device_id":"d1","app":"pos",)"
                       R"("device_name":"Caja 1","receipt_series":"P01","order_letter":"B"})");
}

TEST(DeviceIdentity, ReadsAndWritesTheSevenKeysInOrder) {
    const DeviceIdentity identity = DeviceIdentity::fromJson(fullIdentity());
    EXPECT_EQ(identity.businessName(), QStringLiteral("Doña Pepa"));
    EXPECT_EQ(identity.receiptSeries(), QStringLiteral("P01"));
    EXPECT_EQ(identity.orderLetter(), QStringLiteral("B"));
    EXPECT_EQ(identity.toJson().dump(), fullIdentity().dump());
}

TEST(DeviceIdentity, MissingOptionalKeysReadEmptyAndAreWrittenAsNull) {
    Json json = fullIdentity();
    // One optional key is left out and the other is null, which covers both forms of absence.
    json.erase("receipt_series");
    json["order_letter"] = nullptr;
    const DeviceIdentity identity = DeviceIdentity::fromJson(json);
    EXPECT_EQ(identity.receiptSeries(), std::nullopt);
    EXPECT_EQ(identity.orderLetter(), std::nullopt);
    // Written out in full, so the test fails if a key moves or if an absent one is dropped instead
    // of written as null.
    EXPECT_EQ(identity.toJson().dump(),
              R"({"business_id":"b1","business_name":"Doña Pepa","device_id":"d1",)"
              R"("app":"pos","device_name":"Caja 1","receipt_series":null,"order_letter":null})");
}

TEST(DeviceIdentity, RefusesTheFirstBadRequiredKeyInOrder) {
    struct Case {
        // A null here means that the key is erased; any other value replaces the one in the full
        // identity.
        std::vector<std::pair<const char*, Json>> changes;
        QString message;
    };
    const std::vector<Case> cases = {
        {{{"device_name", ""}}, QStringLiteral("Falta «device_name» en la identidad del equipo")},
        {{{"business_id", nullptr}, {"app", nullptr}},
         QStringLiteral("Falta «business_id» en la identidad del equipo")},
        {{{"device_id", 7}}, QStringLiteral("Falta «device_id» en la identidad del equipo")},
        {{{"app", nullptr}, {"receipt_series", 5}}, QStringLiteral("Falta «app» en la identidad del equipo")},
    };
    for (const Case& testCase : cases) {
        Json json = fullIdentity();
        for (const auto& [key, value] : testCase.changes) {
            if (value.is_null()) {
                json.erase(key);
            } else {
                json[key] = value;
            }
        }
        try {
            DeviceIdentity::fromJson(json);
            // Reached only when the bad identity was accepted; the dump tells which case it was.
            ADD_FAILURE() << json.dump();
        } catch (const FormatError& error) {
            EXPECT_EQ(error.message(), testCase.message);
        }
    }
}

// A required key of another type is reported as missing, as with the device_id of 7 above, while
// an optional one is reported as a type error.
TEST(DeviceIdentity, OptionalKeyOfAnotherTypeIsATypeError) {
    Json json = fullIdentity();
    json["order_letter"] = 1;
    EXPECT_THROW(DeviceIdentity::fromJson(json), JsonTypeError);
}

} // namespace
} // namespace tepali
