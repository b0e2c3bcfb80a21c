/*
 * Pins the JSON form of kitchen orders from both sides: the exact text that is written, and what
 * reading accepts, replaces by a default or refuses. One fully populated order feeds the dump, the
 * round trip and the unknown-code tests, while the other reading tests parse literal JSON.
 * Refusals come in three kinds that must stay apart: a format error for an absent required key, a
 * JSON type error for a value of the wrong kind, and an invalid argument error for an unknown
 * code.
 */
#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "tepali_core/kitchen/kitchen.h"

namespace tepali {
namespace {

// The 250 ms are deliberate input: they must come out as "20:15:30.250Z", so a writer or reader
// that drops the fraction breaks the dump and the round trip.
const QDateTime sentAt(QDate(2026, 12, 14), QTime(20, 15, 30, 250), Qt::UTC);

// Gives a value to each key of the order's JSON, so a field lost in either direction shows up. The
// second line leaves out quantity, options, note and category, which makes the dump show their
// defaults too: 1, an empty list, null and no "category_id" key.
KitchenOrder fullOrder() {
    return KitchenOrder({
        .id = QStringLiteral("k1"),
        .ticketId = QStringLiteral("t1"),
        .deviceId = QStringLiteral("d1"),
        .orderNumber = QStringLiteral("A-17"),
        .mode = ServiceMode::takeAway,
        .label = QStringLiteral("Para llevar · Ana"),
        .labelAt = sentAt,
        .isAddition = true,
        .status = KitchenStatus::ready,
        .items = {KitchenItem({.id = QStringLiteral("i1"),
                               .name = QStringLiteral("Lomo saltado"),
                               .quantity = 2,
                               .options = {QStringLiteral("Término: Tres cuartos")},
                               .note = QStringLiteral("sin cebolla"),
                               .voided = false,
                               .categoryId = QStringLiteral("c1")}),
                  KitchenItem(
                      {.id = QStringLiteral("i2"), .name = QStringLiteral("Chicha"), .voided = true})},
        .sentBy = QStringLiteral("w1"),
        .sentByName = QStringLiteral("Ana"),
        .sentAt = sentAt,
        .statusBy = QStringLiteral("cocinero"),
        .preparingAt = sentAt.addSecs(60),
        .readyAt = sentAt.addSecs(600),
    });
}

// Compares dumped text and not parsed values, so key order counts as well. The later times follow
// from sentAt: 60 seconds on gives 20:16:30.250 and 600 seconds on gives 20:25:30.250.
TEST(KitchenJsonTest, WritesTheSharedFormWithItsKeyOrder) {
    EXPECT_EQ(
        dumpJson(fullOrder().toJson()),
        QStringLiteral(
            R"({"id":"k1","ticket_id":"t1","device_id":"d1","order_number":"A-17","mode":"take_away",)"
            R"("label":"Para llevar · Ana","label_at":"2026-12-14T20:15:30.250Z","is_addition":true,)"
            R"("status":"ready","items":[{"id":"i1","name":"Lomo saltado","quantity":2,)"
            R"("options":["Término: Tres cuartos"],"note":"sin cebolla","voided":false,"category_id":"c1"},)"
            R"({"id":"i2","name":"Chicha","quantity":1,"options":[],"note":null,"voided":true}],)"
            R"("sent_by":"w1","sent_by_name":"Ana","sent_at":"2026-12-14T20:15:30.250Z",)"
            R"("status_by":"cocinero","preparing_at":"2026-12-14T20:16:30.250Z",)"
            R"("ready_at":"2026-12-14T20:25:30.250Z"})"));
}

// An unset optional still writes its key, with null, whereas an unset order number or label is an
// empty string. The sending time goes in as local time and must come out in UTC, so the expected
// text is the same in any time zone.
TEST(KitchenJsonTest, AbsentValuesAreWrittenAsNull) {
    const KitchenOrder bare({.id = QStringLiteral("k1"),
                             .ticketId = QStringLiteral("t1"),
                             .sentBy = QStringLiteral("w1"),
                             .sentAt = sentAt.toLocalTime()});
    EXPECT_EQ(
        dumpJson(bare.toJson()),
        QStringLiteral(R"({"id":"k1","ticket_id":"t1","device_id":null,"order_number":"","mode":"dine_in",)"
                       R"("label":"","label_at":null,"is_addition":false,"status":"pending","items":[],)"
                       R"("sent_by":"w1","sent_by_name":null,"sent_at":"2026-12-14T20:15:30.250Z",)"
                       R"("status_by":null,"preparing_at":null,"ready_at":null})"));
}

TEST(KitchenJsonTest, ReadsBackWhatItWrites) {
    // The first check reads the in-memory value directly; the second goes through text, which
    // would catch something that only survives while it is never serialized.
    const KitchenOrder order = fullOrder();
    EXPECT_EQ(KitchenOrder::fromJson(order.toJson()), order);
    EXPECT_EQ(KitchenOrder::fromJson(Json::parse(order.toJson().dump())), order);
}

// Lists the slips that reading tolerates. Absent mode, label and status take their defaults, the
// string "true" is not a boolean and reads as false, "ayer" and 5 are no dates and read as absent,
// and an unknown key is ignored.
TEST(KitchenJsonTest, ReadsLeniently) {
    const KitchenOrder read = KitchenOrder::fromJson(Json::parse(R"({
        "id": "k1", "ticket_id": "t1", "order_number": null, "label_at": "", "is_addition": "true",
        "preparing_at": "ayer", "ready_at": 5,
        "items": [{"id": "i1", "name": "Sopa", "quantity": 2.9, "options": [1, "Sin sal", null],
                   "voided": 1, "category_id": 7}],
        "sent_by": "w1", "sent_at": "2026-12-14T15:15:30.250-05:00", "unknown": {"a": 1}})"));
    // QString's comparison treats null and empty as equal, so this does not tell which of the two
    // a JSON null becomes.
    EXPECT_EQ(read.orderNumber(), QString());
    EXPECT_EQ(read.mode(), ServiceMode::dineIn);
    EXPECT_EQ(read.label(), QString());
    EXPECT_FALSE(read.labelAt());
    EXPECT_FALSE(read.isAddition());
    EXPECT_EQ(read.status(), KitchenStatus::pending);
    EXPECT_FALSE(read.preparingAt());
    EXPECT_FALSE(read.readyAt());
    // The offset is applied: 15:15:30.250 at -05:00 is 20:15:30.250 in UTC.
    EXPECT_EQ(read.sentAt(), sentAt);
    ASSERT_EQ(read.items().size(), 1);
    const KitchenItem& item = read.items().front();
    // The fraction is cut off, not rounded, so 2.9 gives 2.
    EXPECT_EQ(item.quantity(), 2);
    // Entries that are not strings are kept as their JSON text, 1 as "1" and null as "null", so
    // none is dropped from the list.
    EXPECT_EQ(item.options(),
              (QStringList{QStringLiteral("1"), QStringLiteral("Sin sal"), QStringLiteral("null")}));
    EXPECT_FALSE(item.voided());
    EXPECT_FALSE(item.categoryId());
    EXPECT_FALSE(item.note());

    // A null "items" reads as an empty list, and an order without lines counts as voided.
    const KitchenOrder noItems = KitchenOrder::fromJson(Json::parse(
        R"({"id": "k1", "ticket_id": "t1", "items": null, "sent_by": "w1", "sent_at": "2026-12-14T20:15:30Z"})"));
    EXPECT_TRUE(noItems.items().isEmpty());
    EXPECT_TRUE(noItems.isVoided());
}

// The keys are checked in the order id, ticket_id, sent_by, sent_at, and the first failure is the
// one reported: the case lacking both "ticket_id" and "sent_at" names "ticket_id". A numeric id,
// an unreadable date and a top-level array are also reported as a missing key, not as type errors.
TEST(KitchenJsonTest, MissingRequiredKeysFailInTheirOrder) {
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"ticket_id": "t1", "sent_by": "w1", "sent_at": "2026-12-14T20:15:30Z"})",
         "Falta «id» en una comanda"},
        {R"({"id": 5, "ticket_id": "t1", "sent_by": "w1", "sent_at": "2026-12-14T20:15:30Z"})",
         "Falta «id» en una comanda"},
        {R"({"id": "k1", "sent_by": "w1"})", "Falta «ticket_id» en una comanda"},
        {R"({"id": "k1", "ticket_id": "t1", "sent_at": "2026-12-14T20:15:30Z"})",
         "Falta «sent_by» en una comanda"},
        {R"({"id": "k1", "ticket_id": "t1", "sent_by": "w1"})", "Falta «sent_at» en una comanda"},
        {R"({"id": "k1", "ticket_id": "t1", "sent_by": "w1", "sent_at": ""})",
         "Falta «sent_at» en una comanda"},
        {R"({"id": "k1", "ticket_id": "t1", "sent_by": "w1", "sent_at": "hoy"})",
         "Falta «sent_at» en una comanda"},
        {R"([1])", "Falta «id» en una comanda"},
    };
    for (const auto& c : cases) {
        try {
            KitchenOrder::fromJson(Json::parse(c.json));
            // Reached only when reading succeeds. It records the failure without leaving the test,
            // so the remaining cases still run.
            ADD_FAILURE() << c.json;
        } catch (const FormatError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message)) << c.json;
        }
    }
}

// Unlike the slips tolerated above, these kinds are refused. A quantity of "2" is not converted,
// and 1e12 is a number but does not fit an int.
TEST(KitchenJsonTest, ValuesOfTheWrongKindAreTypeErrors) {
    const char* const cases[] = {
        R"({"items": {}})",
        R"({"items": [3]})",
        R"({"items": [{"name": "Sopa", "quantity": 1}]})",
        R"({"items": [{"id": "i1", "quantity": 1}]})",
        R"({"items": [{"id": "i1", "name": "Sopa"}]})",
        R"({"items": [{"id": "i1", "name": "Sopa", "quantity": "2"}]})",
        R"({"items": [{"id": "i1", "name": "Sopa", "quantity": 1e12}]})",
        R"({"items": [{"id": "i1", "name": "Sopa", "quantity": 1, "options": "x"}]})",
        R"({"items": [{"id": "i1", "name": "Sopa", "quantity": 1, "note": 4}]})",
        R"({"order_number": 17})",
        R"({"mode": true})",
        R"({"label": []})",
        R"({"sent_by_name": 1})",
        R"({"status": 2})",
        R"({"status_by": {}})",
        R"({"device_id": 9})",
    };
    for (const char* fragment : cases) {
        Json json = Json::parse(
            R"({"id": "k1", "ticket_id": "t1", "sent_by": "w1", "sent_at": "2026-12-14T20:15:30Z"})");
        // Replaces or adds top-level keys in an otherwise valid order, so the required-key checks
        // pass and the error can only stem from the fragment.
        json.update(Json::parse(fragment));
        EXPECT_THROW(KitchenOrder::fromJson(json), JsonTypeError) << fragment;
    }
}

TEST(KitchenJsonTest, UnknownCodesRaiseTheEnumerationsErrors) {
    Json json = fullOrder().toJson();
    json["status"] = "cooking";
    try {
        KitchenOrder::fromJson(json);
        ADD_FAILURE() << "unknown status read";
    } catch (const InvalidArgumentError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Estado de cocina desconocido"));
        EXPECT_EQ(error.argumentName(), QStringLiteral("code"));
        EXPECT_EQ(error.value(), QStringLiteral("cooking"));
    }
    // Starts again from a valid order; with the bad status still in place, the error might come
    // from that and not from the mode.
    json = fullOrder().toJson();
    json["mode"] = "delivery";
    try {
        KitchenOrder::fromJson(json);
        ADD_FAILURE() << "unknown mode read";
    } catch (const InvalidArgumentError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Modalidad desconocida"));
    }
}

TEST(KitchenJsonTest, EnumerationCodesAndLabels) {
    EXPECT_EQ(codeOf(KitchenStatus::preparing), QStringLiteral("preparing"));
    EXPECT_EQ(labelOf(KitchenStatus::preparing), QStringLiteral("En preparación"));
    EXPECT_EQ(nextStepLabelOf(KitchenStatus::pending), QStringLiteral("Empezar"));
    EXPECT_EQ(nextStepLabelOf(KitchenStatus::preparing), QStringLiteral("Listo"));
    // Ready is the last step, so there is no next one to label.
    EXPECT_EQ(nextStepLabelOf(KitchenStatus::ready), std::nullopt);
    EXPECT_EQ(fromCode<KitchenStatus>(QStringLiteral("ready")), KitchenStatus::ready);
    EXPECT_EQ(fromCode<KitchenPrintKind>(QStringLiteral("anulacion")), KitchenPrintKind::voided);
    EXPECT_EQ(fromCode<KitchenPrintKind>(QStringLiteral("comanda")), KitchenPrintKind::order);
    // An unknown print kind falls back to an ordinary order, whereas unknown status and mode codes
    // raise an error.
    EXPECT_EQ(fromCode<KitchenPrintKind>(QStringLiteral("cualquiera")), KitchenPrintKind::order);
    EXPECT_EQ(codeOf(KitchenPrintKind::voided), QStringLiteral("anulacion"));
}

} // namespace
} // namespace tepali
