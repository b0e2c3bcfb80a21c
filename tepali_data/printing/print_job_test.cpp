/*
 * Checks how a print job turns into JSON and back, and the Spanish label derived from it. Each
 * test starts from the same kitchen job, then changes a copy of its fields or its JSON and builds
 * a new job from that. Writing is compared as exact text, so key order counts; reading is fed
 * wrong types, out-of-range numbers and absent keys to pin down which are tolerated and which
 * raise a FormatError.
 */
#include "tepali_data/printing/print_job.h"

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "tepali_data/printing/testing/kitchen_jobs.h"

namespace tepali {
namespace {

// The 120 milliseconds and the UTC zone are there to be seen in the written text, as ".120Z".
const QDateTime createdAt = QDateTime(QDate(2026, 12, 14), QTime(12, 30, 5, 120), Qt::UTC);

TEST(PrintJob, WritesItsKeysInOrder) {
    const PrintJob job =
        test::kitchenJob(QStringLiteral("j1"), std::nullopt, createdAt, QStringLiteral("12"));
    Json json = job.toJson();
    // Replacing the nested order keeps its key in place, so the text comparison covers the job's
    // own keys without depending on how an order is written.
    json["order"] = "…";
    EXPECT_EQ(dumpJson(json), QStringLiteral(R"({"id":"j1","kind":"comanda","order":"…","created_at":)"
                                             R"("2026-12-14T12:30:05.120Z","item_ids":[],"printer_id":null,)"
                                             R"("attempts":0,"last_error":null})"));
    // Converts the job afresh, because the order in json was overwritten above.
    EXPECT_EQ(PrintJob::fromJson(job.toJson()), job);

    PrintJob::Fields fields = job.fields();
    fields.kind = KitchenPrintKind::voided;
    fields.itemIds = {QStringLiteral("j1-l1")};
    fields.printerId = QStringLiteral("p1");
    fields.reprint = true;
    // One failure takes attempts from 0 to 1 and sets last_error; the "reprint" key shows up only
    // in this second text, since the first job was no reprint.
    const PrintJob voided = PrintJob(fields).failed(QStringLiteral("sin papel"));
    json = voided.toJson();
    json["order"] = "…";
    EXPECT_EQ(dumpJson(json),
              QStringLiteral(R"({"id":"j1","kind":"anulacion","order":"…","created_at":)"
                             R"("2026-12-14T12:30:05.120Z","item_ids":["j1-l1"],"printer_id":"p1",)"
                             R"("attempts":1,"last_error":"sin papel","reprint":true})"));
    EXPECT_EQ(PrintJob::fromJson(voided.toJson()), voided);
}

TEST(PrintJob, ReadsLeniently) {
    Json json = test::kitchenJob(QStringLiteral("j1"), std::nullopt, createdAt, QStringLiteral("7")).toJson();
    json.erase("item_ids");
    json.erase("attempts");
    json["kind"] = "otra";
    // A text is not a boolean, so the flag stays false, while the number 3 in the list below
    // becomes the text "3" and 2.9 attempts are cut to 2.
    json["reprint"] = "true";
    json["item_ids"] = Json::array({3, "b"});
    json["attempts"] = 2.9;
    const PrintJob job = PrintJob::fromJson(json);
    EXPECT_EQ(job.kind(), KitchenPrintKind::order);
    EXPECT_EQ(job.itemIds(), (QStringList{QStringLiteral("3"), QStringLiteral("b")}));
    EXPECT_EQ(job.attempts(), 2);
    EXPECT_FALSE(job.reprint());

    // Drops one key at a time from a fresh copy, so the error has to name exactly that key.
    for (const char* key : {"id", "order", "created_at"}) {
        Json missing = json;
        missing.erase(key);
        try {
            PrintJob::fromJson(missing);
            ADD_FAILURE() << key;
        } catch (const FormatError& error) {
            EXPECT_EQ(
                error.message(),
                QStringLiteral("Falta «%1» en un registro guardado en el equipo").arg(QLatin1String(key)));
        }
    }
}

// A stored attempt count beyond an int was cast unchecked; such a count, or a negative one, reads as 0.
TEST(PrintJob, AttemptsFitAnInt) {
    // Covers both sides of the largest int: 2147483647 is kept and one more reads as 0. The text
    // "3" still counts as a number.
    const struct {
        Json attempts;
        int read;
    } cases[] = {{2147483647, 2147483647}, {2147483648, 0}, {9.1e22, 0}, {-1, 0}, {"3", 3}};
    for (const auto& c : cases) {
        Json json =
            test::kitchenJob(QStringLiteral("j1"), std::nullopt, createdAt, QStringLiteral("7")).toJson();
        json["attempts"] = c.attempts;
        EXPECT_EQ(PrintJob::fromJson(json).attempts(), c.read) << c.attempts.dump();
    }
}

TEST(PrintJob, Descriptions) {
    PrintJob::Fields fields =
        test::kitchenJob(QStringLiteral("j1"), std::nullopt, createdAt, QStringLiteral("A-12")).fields();
    EXPECT_EQ(PrintJob(fields).description(), QStringLiteral("comanda A-12"));
    fields.reprint = true;
    EXPECT_EQ(PrintJob(fields).description(), QStringLiteral("comanda A-12 (reimpresión)"));
    // The reprint flag is still set here, yet the label of a voided job does not mention it.
    fields.kind = KitchenPrintKind::voided;
    EXPECT_EQ(PrintJob(fields).description(), QStringLiteral("anulación A-12"));
}

} // namespace
} // namespace tepali
