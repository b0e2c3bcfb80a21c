/*
 * Pins how a guest's QR order is read from inbox JSON, turned into a ticket item and answered.
 * Damaged keys and out-of-range numbers must end in a FormatError for the whole order, while stray
 * non-object entries among the products or options are skipped. The later tests follow a line to
 * its totals, detail text and TicketItem, then check the message shown when an answer did not go
 * through.
 */
#include "tepali_core/inbox/qr_order.h"

#include <limits>

#include <gtest/gtest.h>

#include "tepali_core/catalog/catalog.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/testing/expect_refused.h"

namespace tepali {
namespace {

// Noon differs from the 9:05 expected of the dated entry, so a test can tell which source the date
// came from.
const FixedClock qrClock(QDateTime(QDate(2026, 3, 7), QTime(12, 0)));

// Keys in `extra` overwrite the defaults through update(), so a test names just the field it is
// about.
Json qrOrderLine(Json extra = Json::object()) {
    Json json = {{"producto_id", "p1"}, {"nombre", "Lomo saltado"}, {"cantidad", 1}, {"precio_cents", 2500}};
    json.update(extra);
    return json;
}

Json option(const char* name, int extraCents) {
    return {
        {"modifier_id", "m"},  {"modifier_name", "Extras"},       {"option_id", name},
        {"option_name", name}, {"extra_price_cents", extraCents},
    };
}

TEST(QrOrderTest, ReadsTheInboxEntryWithFallbacks) {
    // Fractions are cut, not rounded: 2.7 becomes 2, 1590.9 becomes 1590 and 4500.8 becomes 4500.
    // The bare 5 among the products is dropped without refusing the order.
    const QrOrder order = QrOrder::fromJson(
        {
            {"id", "q1"},
            {"mesa_id", "t1"},
            {"mesa", "  Mesa 4 "},
            {"cliente", " "},
            {"nota", " sin ají "},
            {"productos", Json::array({qrOrderLine({{"cantidad", 2.7}, {"precio_cents", 1590.9}}), 5,
                                       qrOrderLine({{"cantidad", 3}})})},
            {"total_cents", 4500.8},
            {"fecha", "2026-03-07T14:05:00Z"},
        },
        qrClock);
    EXPECT_EQ(order.table(), "Mesa 4");
    EXPECT_EQ(order.place(), "Mesa 4");
    EXPECT_EQ(order.customer(), std::nullopt);
    EXPECT_EQ(order.note(), "sin ají");
    ASSERT_EQ(order.lines().size(), 2);
    EXPECT_EQ(order.lines()[0].quantity(), 2);
    EXPECT_EQ(order.lines()[0].unitPrice(), Money(1590));
    EXPECT_EQ(order.itemCount(), 5);
    // The total is the entry's own figure, not a sum: the lines alone would give 2 × 1590 + 3 ×
    // 2500 = 10680.
    EXPECT_EQ(order.total(), Money(4500));
    // The entry's time is in UTC and date() gives it five hours earlier: 14:05 becomes 9:05.
    EXPECT_EQ(order.date(), QDateTime(QDate(2026, 3, 7), QTime(9, 5)));

    const QrOrder bare =
        QrOrder::fromJson({{"id", "q2"}, {"mesa_id", "t1"}, {"salon", " Terraza "}}, qrClock);
    // Without a table name, place() falls back to the word Mesa and adds the trimmed "salon".
    EXPECT_EQ(bare.place(), "Mesa · Terraza");
    EXPECT_EQ(bare.total(), Money::zero);
    EXPECT_TRUE(bare.lines().isEmpty());
    EXPECT_EQ(bare.date(), qrClock.now());
}

TEST(QrOrderTest, RefusesMissingOrMistypedKeys) {
    const Json good = {{"id", "q1"}, {"mesa_id", "t1"}, {"productos", Json::array({qrOrderLine()})}};
    const std::vector<std::function<void(Json&)>> breaks = {
        [](Json& o) { o.erase("id"); },
        [](Json& o) { o["mesa_id"] = 7; },
        [](Json& o) { o["total_cents"] = "4500"; },
        [](Json& o) { o["fecha"] = 5; },
        [](Json& o) { o["nota"] = Json::array(); },
        [](Json& o) { o["productos"] = "none"; },
        [](Json& o) { o["productos"][0].erase("nombre"); },
        [](Json& o) { o["productos"][0]["cantidad"] = "2"; },
        [](Json& o) { o["productos"][0]["precio_cents"] = nullptr; },
        [](Json& o) { o["productos"][0]["opciones"] = Json::object(); },
    };
    // Proves the base entry readable first; otherwise a case below could throw for a reason
    // unrelated to its break.
    EXPECT_NO_THROW(QrOrder::fromJson(good, qrClock));
    for (size_t i = 0; i < breaks.size(); ++i) {
        // A fresh copy keeps the breaks from piling up, so each case fails for its own change
        // alone.
        Json broken = good;
        breaks[i](broken);
        EXPECT_THROW(QrOrder::fromJson(broken, qrClock), FormatError) << "case " << i;
    }
}

// A quantity cast unchecked read 4294967297 as 1 and 2147483648 as a negative count, and a guest line
// of -2 lowered the bill once accepted: such a line makes the whole order unreadable.
TEST(QrOrderTest, QuantityAndPriceMustFitATicketLine) {
    struct Case {
        const char* key;
        Json value;
        // No value means the order must be refused.
        std::optional<qint64> read;
    };
    const qint64 intMax = std::numeric_limits<int>::max();
    // The range applies to the number with its fraction cut: 2147483647.9 passes as 2147483647,
    // while 0.9 counts as 0 and is refused. Quantities start at 1 but prices at 0, so a free item
    // is allowed.
    const Case cases[] = {
        {"cantidad", 1, 1},
        {"cantidad", 1.9, 1},
        {"cantidad", 2147483647, intMax},
        {"cantidad", 2147483647.9, intMax},
        {"cantidad", 2147483648, std::nullopt},
        {"cantidad", 4294967297, std::nullopt},
        {"cantidad", 1e12, std::nullopt},
        {"cantidad", 0, std::nullopt},
        {"cantidad", 0.9, std::nullopt},
        {"cantidad", -3, std::nullopt},
        {"cantidad", -2147483649.0, std::nullopt},
        {"precio_cents", 0, 0},
        {"precio_cents", std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()},
        {"precio_cents", -1, std::nullopt},
        {"precio_cents", -2500, std::nullopt},
    };
    for (const Case& c : cases) {
        const Json order = {
            {"id", "q1"}, {"mesa_id", "t1"}, {"productos", Json::array({qrOrderLine({{c.key, c.value}})})}};
        const std::string label = std::string(c.key) + " " + c.value.dump();
        if (!c.read) {
            expectRefused<FormatError>([&] { QrOrder::fromJson(order, qrClock); },
                                       QStringLiteral("«") + c.key +
                                           "» falta o no es válido en una línea de pedido");
            continue;
        }
        // Copied out by value, because the order it came from is a temporary that is gone after
        // this statement.
        const QrOrderLine read = QrOrder::fromJson(order, qrClock).lines().at(0);
        EXPECT_EQ(std::string(c.key) == "cantidad" ? read.quantity() : read.unitPrice().cents(), *c.read)
            << label;
    }
}

// Two guest lines of the largest quantity overflowed the int count.
TEST(QrOrderTest, ItemCountHoldsAtTheLargestInt) {
    const Json huge = qrOrderLine({{"cantidad", std::numeric_limits<int>::max()}});
    const QrOrder order = QrOrder::fromJson(
        {{"id", "q1"}, {"mesa_id", "t1"}, {"productos", Json::array({huge, huge})}}, qrClock);
    // The true sum, 4294967294, does not fit an int; the count must stop at 2147483647 rather than
    // wrap to -2.
    EXPECT_EQ(order.itemCount(), std::numeric_limits<int>::max());
}

TEST(QrOrderTest, LineTotalsDetailsAndTicketItem) {
    // The "x" among the options is not an object and is skipped, leaving extras of 200 and 150
    // cents on top of 2500.
    const QrOrderLine both = QrOrderLine::fromJson(qrOrderLine({
        {"nota", " bien cocido "},
        {"opciones", Json::array({option("Huevo", 200), "x", option("Queso", 150)})},
    }));
    EXPECT_EQ(both.unitTotal(), Money(2500 + 350));
    // Options come first in their given order, the trimmed note last and in quotes; a free option
    // is still listed.
    EXPECT_EQ(both.detail(), "Huevo · Queso · «bien cocido»");
    EXPECT_EQ(QrOrderLine::fromJson(qrOrderLine({{"opciones", Json::array({option("Huevo", 0)})}})).detail(),
              "Huevo");
    EXPECT_EQ(QrOrderLine::fromJson(qrOrderLine()).detail(), "");

    // No product is passed here, so the line converts without an availability check; the refusal
    // below needs the product.
    const TicketItem item = both.toTicketItem("i1", "w1");
    EXPECT_EQ(item.id(), "i1");
    EXPECT_EQ(item.productId(), "p1");
    EXPECT_EQ(item.name(), "Lomo saltado");
    EXPECT_EQ(item.selections(), both.options());
    EXPECT_EQ(item.note(), "bien cocido");
    EXPECT_EQ(item.status(), ItemStatus::pending);
    EXPECT_EQ(item.addedBy(), "w1");
    EXPECT_EQ(item.unitTotal(), Money(2850));

    Product::Fields soldOut;
    soldOut.id = "p1";
    soldOut.name = "Lomo saltado";
    soldOut.available = false;
    const Product product(soldOut);
    expectRefused<ProductNotSellableException>([&] { both.toTicketItem("i1", "w1", &product); },
                                               "Lomo saltado está agotado o inactivo");
}

TEST(QrOrderTest, AnswerProblems) {
    struct Case {
        Json answer;
        const char* problem;
    };
    // A missing worker name becomes "Otro trabajador", and the device follows in brackets when
    // known. The expired text ignores the worker, and an unknown or absent state gets the general
    // message. Some cases leave out "ok", which must count as not ok.
    const Case cases[] = {
        {{{"ok", false}, {"estado", "accepted"}, {"trabajador", "Rosa"}, {"equipo", "Caja 2"}},
         "Rosa (Caja 2) ya aceptó este pedido"},
        {{{"ok", false}, {"estado", "accepted"}}, "Otro trabajador ya aceptó este pedido"},
        {{{"estado", "rejected"}, {"equipo", "Caja 2"}}, "Otro trabajador (Caja 2) ya rechazó este pedido"},
        {{{"estado", "bloqueada"}, {"trabajador", "Rosa"}},
         "Rosa está editando la cuenta de esta mesa: espera a que la suelte e inténtalo otra vez"},
        {{{"estado", "expired"}, {"trabajador", "Rosa"}},
         "El pedido venció: pasaron más de 20 minutos sin respuesta"},
        {{{"estado", "raro"}}, "No se pudo responder el pedido"},
        {Json::object(), "No se pudo responder el pedido"},
    };
    for (const Case& c : cases) {
        const QrAnswer answer = QrAnswer::fromJson(c.answer);
        EXPECT_FALSE(answer.ok());
        EXPECT_EQ(answer.problem(), QString::fromUtf8(c.problem));
    }
    // Just the boolean true counts as ok; the text "true" does not.
    EXPECT_TRUE(QrAnswer::fromJson({{"ok", true}}).ok());
    EXPECT_FALSE(QrAnswer::fromJson({{"ok", "true"}}).ok());
}

} // namespace
} // namespace tepali
