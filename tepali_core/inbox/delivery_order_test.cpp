/*
 * Checks how a delivery order is read from JSON and which texts it yields. Unknown codes fall back
 * to a default, while the objects listed as broken fail the reading with a FormatError. Other
 * tests cover the card's texts, the map link and the sentence for a refused action. One fixed
 * clock makes the fallback date predictable, and the expected hours hold for a local time five
 * hours behind UTC.
 */
#include "tepali_core/inbox/delivery_order.h"

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"

namespace tepali {
namespace {

const FixedClock clock(QDateTime(QDate(2026, 3, 7), QTime(12, 0)));

// Lays the case's keys over a minimal order, so a test names just the keys it is about. update()
// overwrites equal keys, so passing "id" would replace "d1".
DeliveryOrder read(Json extra) {
    Json json = {{"id", "d1"}};
    json.update(extra);
    return DeliveryOrder::fromJson(json, clock);
}

TEST(DeliveryOrderTest, ReadsCodesWithTheirFallbacks) {
    EXPECT_EQ(read({{"entrega", "pickup"}}).fulfillment(), DeliveryFulfillment::pickup);
    // Codes match by exact case: "PICKUP" is unknown and lands on the same fallback as a missing
    // key.
    EXPECT_EQ(read({{"entrega", "PICKUP"}}).fulfillment(), DeliveryFulfillment::delivery);
    EXPECT_EQ(read(Json::object()).fulfillment(), DeliveryFulfillment::delivery);
    EXPECT_EQ(read({{"estado", "pending"}}).status(), DeliveryStatus::pending);
    // An unknown state must not pass for an open one: "pendiente" reads as expired, as a missing
    // key does.
    EXPECT_EQ(read({{"estado", "pendiente"}}).status(), DeliveryStatus::expired);
    EXPECT_EQ(read(Json::object()).status(), DeliveryStatus::expired);
    EXPECT_EQ(read({{"pago", "transfer"}}).payment(), DeliveryPayment::transfer);
    EXPECT_EQ(read({{"pago", "bitcoin"}}).payment(), std::nullopt);
    EXPECT_EQ(labelOf(DeliveryPayment::transfer), "Plin o transferencia");
    // A total sent as text counts as zero instead of being parsed, while a number just loses its
    // fraction: 4500.9 becomes 4500.
    EXPECT_EQ(read({{"total_cents", "4500"}}).total(), Money::zero);
    EXPECT_EQ(read({{"total_cents", 4500.9}}).total(), Money(4500));
    EXPECT_EQ(read(Json::object()).date(), clock.now());
    const DeliveryOrder seen = read({{"visto_en", "2026-03-07T15:00:00.000Z"}, {"visto_por", " Rosa "}});
    EXPECT_EQ(seen.seenAt(), QDateTime(QDate(2026, 3, 7), QTime(10, 0)));
    EXPECT_EQ(seen.seenBy(), "Rosa");
    EXPECT_EQ(seen.loadedAt(), std::nullopt);
}

TEST(DeliveryOrderTest, RefusesMistypedKeys) {
    // The faults run from a missing id down to lines inside "productos". The last two are well
    // typed but out of range: a quantity of -2 and a price of -2500.
    const Json broken[] = {
        Json::object(),
        {{"id", 4}},
        {{"id", "d1"}, {"estado", 1}},
        {{"id", "d1"}, {"entrega", true}},
        {{"id", "d1"}, {"pago", Json::array()}},
        {{"id", "d1"}, {"productos", Json::object()}},
        {{"id", "d1"}, {"productos", Json::array({{{"producto_id", "p"}}})}},
        {{"id", "d1"},
         {"productos",
          Json::array(
              {{{"producto_id", "p"}, {"nombre", "Lomo"}, {"cantidad", -2}, {"precio_cents", 2500}}})}},
        {{"id", "d1"},
         {"productos",
          Json::array(
              {{{"producto_id", "p"}, {"nombre", "Lomo"}, {"cantidad", 1}, {"precio_cents", -2500}}})}},
    };
    for (const Json& json : broken) {
        EXPECT_THROW(DeliveryOrder::fromJson(json, clock), FormatError) << json.dump();
    }
}

TEST(DeliveryOrderTest, TextsOfTheCard) {
    // Nine bare digits are grouped in threes for display and get 51 in front for WhatsApp; a
    // number that already has its + prefix stays unchanged in both.
    const DeliveryOrder order = read({{"numero", " 57 "}, {"celular", "987654321"}});
    EXPECT_EQ(order.label(), "Delivery 57 · Cliente");
    EXPECT_EQ(order.phoneText(), "987 654 321");
    EXPECT_EQ(order.whatsappPhone(), "51987654321");
    const DeliveryOrder pickup =
        read({{"entrega", "pickup"}, {"cliente", " Ana "}, {"celular", "+51987654321"}});
    EXPECT_EQ(pickup.place(), "Recojo · Ana");
    EXPECT_EQ(pickup.phoneText(), "+51987654321");
    EXPECT_EQ(pickup.whatsappPhone(), "+51987654321");
    EXPECT_EQ(
        read({{"productos",
               Json::array(
                   {{{"producto_id", "p"}, {"nombre", "Té"}, {"cantidad", 2}, {"precio_cents", 300}}})}})
            .itemCount(),
        2);
}

TEST(DeliveryOrderTest, LocationAndMapLink) {
    const auto location = read({{"ubicacion", {{"lat", -12.0463741}, {"lng", -77.0427934}}}}).location();
    ASSERT_TRUE(location);
    EXPECT_TRUE(location->mapUrl().endsWith("/?q=-12.046374,-77.042793"));
    // A latitude sent as text gives no location but raises nothing, so the rest of the order is
    // still read.
    EXPECT_EQ(read({{"ubicacion", {{"lat", "-12.04"}, {"lng", -77.04}}}}).location(), std::nullopt);
    EXPECT_EQ(read({{"ubicacion", "x"}}).location(), std::nullopt);
}

// The link's coordinates are cut toward zero, never rounded: rounding can move the pin across a street.
TEST(DeliveryOrderTest, MapLinkCutsCoordinatesToSixDecimals) {
    // 12.9999999 must stay 12.999999 rather than become 13.000000, and a coordinate that already
    // has six decimals must come out unchanged although a double may store it slightly off. The
    // last row checks that a tiny negative cut to zero loses its minus sign.
    const struct {
        double latitude;
        double longitude;
        const char* query;
    } cases[] = {
        {-12.0463749, -77.0427939, "/?q=-12.046374,-77.042793"},
        {-12.046374, -77.042793, "/?q=-12.046374,-77.042793"},
        {12.9999999, 0.1234567, "/?q=12.999999,0.123456"},
        {-12, 77.5, "/?q=-12.000000,77.500000"},
        {-0.0000004, 0, "/?q=0.000000,0.000000"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(DeliveryLocation(c.latitude, c.longitude).mapUrl().endsWith(QString::fromUtf8(c.query)))
            << DeliveryLocation(c.latitude, c.longitude).mapUrl().toStdString();
    }
}

TEST(DeliveryOrderTest, AnswerProblems) {
    // Without a worker the sentence starts with "Otro trabajador", and expired names nobody even
    // when a worker is given. "bloqueada", which has its own sentence for QR orders, gets the
    // general one here.
    const std::pair<Json, const char*> cases[] = {
        {{{"ok", false}, {"estado", "cargado"}, {"trabajador", "Rosa"}, {"equipo", "Caja 2"}},
         "Rosa (Caja 2) lo está cobrando"},
        {{{"estado", "accepted"}}, "Otro trabajador ya registró este pedido"},
        {{{"estado", "rejected"}, {"trabajador", "Rosa"}}, "Rosa ya descartó este pedido"},
        {{{"estado", "expired"}, {"trabajador", "Rosa"}}, "El pedido venció (pasaron 6 horas)"},
        {{{"estado", "bloqueada"}}, "No se pudo completar con este pedido"},
    };
    for (const auto& [json, problem] : cases) {
        EXPECT_EQ(DeliveryAnswer::fromJson(json).problem(), QString::fromUtf8(problem));
    }
}

} // namespace
} // namespace tepali
