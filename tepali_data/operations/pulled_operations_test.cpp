/*
 * Tests how pulled pages are merged into the local records, against the database of an
 * OperationsFixture. The row builders produce what another device would have sent, and apply runs
 * one page to its end. Most cases then check three things: the counts and refusals returned, the
 * stored payload or column, and whether load still gives a usable working set. Local changes are
 * made through the fixture's record, which leaves operations waiting until acceptOutbox is called.
 */
#include <gtest/gtest.h>

#include "tepali_data/kitchen/kitchen_order_store.h"
#include "tepali_data/operations/operations_store.h"
#include "tepali_data/operations/testing/operations_fixture.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/kitchen_test_orders.h"

namespace tepali {
namespace {

using namespace test;
using test::awaitTask;

/// A ticket row as another device of the business pushed it.
Json ticketRow(const QString& id, const QString& status,
               const QString& createdAt = QStringLiteral("2026-12-14T17:00:00.000Z")) {
    // Carries no cash session and no "local_" keys, so whatever a stored ticket shows of these
    // after a merge came from the device. The order number "B-9" differs from the "A-1" of
    // savedHere, which tells the two copies apart.
    return Json{
        {"id", id},
        {"business_id", business},
        {"device_id", "device-2"},
        {"mode", "dine_in"},
        {"status", status},
        {"order_number", "B-9"},
        {"opened_by", "w5"},
        {"needs_review", false},
        {"void_reason", nullptr},
        {"voided_by", nullptr},
        {"voided_at", nullptr},
        {"paid_at", nullptr},
        {"created_at", createdAt},
    };
}

Json receiptRow(const QString& id, const QString& ticketId) {
    // The two times differ by five seconds on purpose of the column test: "issued_at" must be the
    // one that reaches the record.
    return Json{
        {"id", id},
        {"business_id", business},
        {"ticket_id", ticketId},
        {"device_id", "device-2"},
        {"cash_session_id", "s9"},
        {"series", "C01"},
        {"seq", 4},
        {"total_cents", 1500},
        {"status", "issued"},
        {"issued_by", "w5"},
        {"issued_at", "2026-12-14T18:00:00.000Z"},
        {"created_at", "2026-12-14T18:00:05.000Z"},
    };
}

// The id and the table vary separately, so a test can link one table to a ticket twice under
// different ids.
Json linkRow(const QString& id, const QString& ticketId, const QString& tableId) {
    return Json{{"id", id},
                {"business_id", business},
                {"ticket_id", ticketId},
                {"table_id", tableId},
                {"active", true},
                {"created_at", "2026-12-14T17:00:00.000Z"}};
}

// Leaving out the guard protects just the operations still waiting at the moment of the call.
PulledRowsApplied apply(const OperationsFixture& fixture, const QList<PulledRow>& rows,
                        const std::optional<PullGuard>& guard = std::nullopt) {
    return awaitTask(fixture.store->applyPulled(rows, guard));
}

// Saves the ticket "t1" as an event of this device, so its row has an operation in the outbox when
// this returns. A pulled "t1" is then skipped until the test accepts the outbox.
Ticket savedHere(const OperationsFixture& fixture) {
    const Ticket ticket = dineIn(QStringLiteral("t1"), QStringLiteral("A-1"), {QStringLiteral("m1")},
                                 {sentLine(QStringLiteral("i1"), 1500, 1, at(12))}, at(12));
    fixture.record(TicketSaved(ticket, ticket.items(), true, at(12), std::nullopt));
    return ticket;
}

// A pulled copy must never overwrite a change of this device that the server has not accepted yet.
TEST(ApplyPulled, AWaitingLocalChangeIsKeptUntilAccepted) {
    OperationsFixture fixture;
    const Ticket local = savedHere(fixture);
    // Gives the stored ticket two things that the server's row lacks, a session column and a
    // "local_" key, so the merge can be seen to keep both.
    fixture.execute(
        QStringLiteral("UPDATE local_records SET cash_session_id = 's7', payload = json_set(payload, "
                       "'$.local_note', 'solo aquí') WHERE entity = 'tickets'"));

    const QList<PulledRow> page{
        {QStringLiteral("tickets"), ticketRow(QStringLiteral("t1"), QStringLiteral("voided"))}};
    // The operation of "t1" is still waiting, so the voided copy is skipped and the ticket stays
    // open.
    EXPECT_EQ(apply(fixture, page).applied, 0);
    EXPECT_EQ(awaitTask(fixture.store->load()).openTickets.size(), 1);

    // The very same page goes in once nothing waits, which shows that the outbox alone held it
    // back.
    fixture.acceptOutbox();
    EXPECT_EQ(apply(fixture, page).applied, 1);
    // Whole payloads are compared: apart from the local note, nothing of the device's earlier copy
    // may remain, its order number included.
    Json expected = ticketRow(QStringLiteral("t1"), QStringLiteral("voided"));
    expected["local_note"] = "solo aquí";
    EXPECT_EQ(fixture.payload(QStringLiteral("tickets"), local.id()), expected);
    EXPECT_EQ(fixture.column(QStringLiteral("tickets"), local.id(), QStringLiteral("state")),
              QStringLiteral("voided"));
    // A pulled ticket has no session key, so the column must come from the stored record.
    EXPECT_EQ(fixture.column(QStringLiteral("tickets"), local.id(), QStringLiteral("cash_session_id")),
              QStringLiteral("s7"));
    EXPECT_TRUE(awaitTask(fixture.store->load()).openTickets.isEmpty());
}

// During a pull, a change saved here after the pull began stays protected even once it has been pushed.
TEST(ApplyPulled, TheGuardProtectsChangesQueuedSinceThePullBegan) {
    OperationsFixture fixture;
    // Taken before the ticket is saved, so "t1" can't be among its pending keys. The protection
    // has to come from the operation's place above the high water.
    const PullGuard guard = awaitTask(fixture.store->pullGuard());
    savedHere(fixture);
    // Once accepted, the operation no longer counts as waiting, which leaves the guard as the one
    // thing that protects the row.
    fixture.acceptOutbox();
    const QList<PulledRow> page{
        {QStringLiteral("tickets"), ticketRow(QStringLiteral("t1"), QStringLiteral("voided"))}};
    EXPECT_EQ(apply(fixture, page, guard).applied, 0);
    // The same page without the guard is applied, so the zero above is due to the guard and not to
    // the row.
    EXPECT_EQ(apply(fixture, page).applied, 1);
}

// Rows that are not this business's operations are ignored without a word.
TEST(ApplyPulled, RowsOfOtherBusinessesAndEntitiesAreIgnored) {
    OperationsFixture fixture;
    Json otherBusiness = ticketRow(QStringLiteral("t8"), QStringLiteral("open"));
    otherBusiness["business_id"] = "biz-2";
    // An id that is a number is not read as text, so the row is dropped like one without an id.
    Json numericId = ticketRow(QStringLiteral("t9"), QStringLiteral("open"));
    numericId["id"] = 9;
    // The business is the right one here; the row is dropped because its entity is not among the
    // pulled ones.
    const Json audit{{"id", "a1"}, {"business_id", business}, {"action", "caja.abrir"}};
    const PulledRowsApplied result = apply(fixture, {{QStringLiteral("tickets"), otherBusiness},
                                                     {QStringLiteral("tickets"), numericId},
                                                     {QStringLiteral("audit_log"), audit}});
    EXPECT_EQ(result.applied, 0);
    EXPECT_TRUE(result.refused.isEmpty());
    EXPECT_EQ(fixture.count(QStringLiteral("SELECT COUNT(*) AS n FROM local_records")), 0);
    // An empty page is a valid call and gives a zero count.
    EXPECT_EQ(apply(fixture, {}).applied, 0);
}

// One malformed row from another device must not stop this device from starting: it is reported apart,
// stores nothing, and the rest of the page goes in.
TEST(ApplyPulled, AMalformedRowIsReportedApartAndLoadStillWorks) {
    OperationsFixture fixture;
    // A session opened here gives load something to find at the end, and shows that the refused
    // session "s9" did not take its place.
    fixture.record(
        CashOpened(CashSession::open(QStringLiteral("s1"), Money(0), QStringLiteral("w2"), at(8))));
    Json noSeries = receiptRow(QStringLiteral("r1"), QStringLiteral("t1"));
    noSeries.erase("series");
    // Personal data is put into a row bound to be refused, so the check on the messages below has
    // something to look for.
    noSeries["customer"] = Json{{"doc_type", "1"}, {"doc_number", "44556677"}, {"name", "Rosa Quispe"}};
    Json unknownMode = ticketRow(QStringLiteral("t2"), QStringLiteral("open"));
    // The field is present but holds a value that the reader does not know, unlike the other three
    // rows, where a field is missing.
    unknownMode["mode"] = "delivery";
    Json linkWithoutTable = linkRow(QStringLiteral("l1"), QStringLiteral("t3"), QStringLiteral("m1"));
    linkWithoutTable.erase("table_id");
    // The status says closed and there is no "closed_at", so the row contradicts itself although
    // each value in it can be read.
    Json closedWithoutTime{{"id", "s9"},         {"business_id", business},
                           {"opened_by", "w5"},  {"opened_at", "2026-12-14T13:00:00.000Z"},
                           {"opening_cents", 0}, {"status", "closed"},
                           {"counted_cents", 0}, {"closed_by", "w5"}};

    // The good ticket comes last, so it is stored only if the loop carries on after all four
    // refusals.
    const PulledRowsApplied result = apply(
        fixture, {{QStringLiteral("receipts"), noSeries},
                  {QStringLiteral("tickets"), unknownMode},
                  {QStringLiteral("ticket_tables"), linkWithoutTable},
                  {QStringLiteral("cash_sessions"), closedWithoutTime},
                  {QStringLiteral("tickets"), ticketRow(QStringLiteral("t4"), QStringLiteral("open"))}});

    EXPECT_EQ(result.applied, 1);
    const QList<RefusedPulledRow> expected{
        {QStringLiteral("receipts"), QStringLiteral("r1"),
         QStringLiteral("Falta «series» en un registro guardado en el equipo")},
        {QStringLiteral("tickets"), QStringLiteral("t2"), QStringLiteral("Modalidad desconocida")},
        {QStringLiteral("ticket_tables"), QStringLiteral("l1"),
         QStringLiteral("Falta «table_id» en un registro guardado en el equipo")},
        {QStringLiteral("cash_sessions"), QStringLiteral("s9"),
         QStringLiteral("Falta «closed_at» en un registro guardado en el equipo")},
    };
    // Refusals keep the order of the page, so the lists are compared as they stand.
    EXPECT_EQ(result.refused, expected);
    for (const RefusedPulledRow& refused : result.refused) {
        // A refusal message names the missing field and must not repeat what the row contains.
        EXPECT_FALSE(refused.message.contains(QStringLiteral("Rosa")));
        EXPECT_TRUE(fixture.payload(refused.entity, refused.id).is_null()) << refused.id.toStdString();
    }
    const OperationsSnapshot snapshot = awaitTask(fixture.store->load());
    // One open ticket means that "t2", refused for its mode, did not reach the working set.
    ASSERT_EQ(snapshot.openTickets.size(), 1);
    EXPECT_EQ(snapshot.openTickets[0].id(), QStringLiteral("t4"));
    EXPECT_EQ(snapshot.session->id(), QStringLiteral("s1"));
}

// Two pulled payments of 5,000,000,000,000,000,000 céntimos each read one by one, but their sum
// overflows and the device would no longer start. Amounts past S/ 1,000 million are refused.
TEST(ApplyPulled, AbsurdAmountsAreRefusedSoThatLoadStillWorks) {
    OperationsFixture fixture;
    fixture.record(
        CashOpened(CashSession::open(QStringLiteral("s1"), Money(0), QStringLiteral("w2"), at(8))));
    // There is no "payment_method_id", so the method is read from the local keys that the row
    // brings along.
    const auto payment = [](const char* id, qint64 cents) {
        return Json{
            {"id", id},
            {"business_id", business},
            {"ticket_id", "t9"},
            {"cash_session_id", "s1"},
            {"amount_cents", cents},
            {"received_cents", nullptr},
            {"local_method_code", "cash"},
            {"local_method_kind", "cash"},
            {"created_at", "2026-12-14T18:00:00.000Z"},
        };
    };
    // The amount is passed as Json so that a case can send it as text instead of a number.
    const auto movement = [](const char* id, const Json& cents) {
        return Json{
            {"id", id},
            {"business_id", business},
            {"cash_session_id", "s1"},
            {"kind", "in"},
            {"amount_cents", cents},
            {"reason", "Sencillo"},
            {"worker_id", "w5"},
            {"created_at", "2026-12-14T18:00:00.000Z"},
        };
    };
    // The unit price sits exactly on the limit and is accepted by itself; with quantity 2 the line
    // comes to 200,000,000,000, which is what gets it refused.
    Json hugeLine = Json{
        {"id", "i9"},         {"business_id", business},   {"ticket_id", "t9"},
        {"product_id", "p1"}, {"product_name", "Ceviche"}, {"unit_price_cents", 100'000'000'000},
        {"quantity", 2},      {"status", "sent"},          {"created_at", "2026-12-14T18:00:00.000Z"},
    };

    // Two payments of 5 × 10^18 would add up to 10^19, above the 64-bit maximum of about 9.22 ×
    // 10^18. The movement "m1" is one céntimo over the limit, while "m2" and "p3" are exactly at
    // the positive and the negative limit.
    const PulledRowsApplied result =
        apply(fixture, {{QStringLiteral("payments"), payment("p1", 5'000'000'000'000'000'000)},
                        {QStringLiteral("payments"), payment("p2", 5'000'000'000'000'000'000)},
                        {QStringLiteral("cash_movements"), movement("m1", "100000000001")},
                        {QStringLiteral("ticket_items"), hugeLine},
                        {QStringLiteral("cash_movements"), movement("m2", 100'000'000'000)},
                        {QStringLiteral("payments"), payment("p3", -100'000'000'000)}});

    // The two rows at the limit go in, which shows that the bounds are inclusive on both sides.
    EXPECT_EQ(result.applied, 2);
    const QString tooLarge =
        QStringLiteral(" es un monto demasiado grande en un registro recibido del servidor");
    // The line's message speaks of its total and not of "unit_price_cents", so it was the later
    // check that refused it.
    const QList<RefusedPulledRow> expected{
        {QStringLiteral("payments"), QStringLiteral("p1"), QStringLiteral("«amount_cents»") + tooLarge},
        {QStringLiteral("payments"), QStringLiteral("p2"), QStringLiteral("«amount_cents»") + tooLarge},
        {QStringLiteral("cash_movements"), QStringLiteral("m1"), QStringLiteral("«amount_cents»") + tooLarge},
        {QStringLiteral("ticket_items"), QStringLiteral("i9"),
         QStringLiteral("El total de la línea") + tooLarge},
    };
    EXPECT_EQ(result.refused, expected);
    const OperationsSnapshot snapshot = awaitTask(fixture.store->load());
    ASSERT_TRUE(snapshot.session);
    // The opening 0, the movement of 100,000,000,000 into the till and the cash payment of
    // -100,000,000,000 cancel out to 0.
    EXPECT_EQ(snapshot.session->expectedCash(), Money(0));
}

// A kitchen order is merged even while one of its own operations waits, so the kitchen sees every change.
TEST(ApplyPulled, KitchenOrdersAreMergedDespiteWaitingOperations) {
    OperationsFixture fixture;
    const KitchenOrder order = testKitchenOrder(QStringLiteral("k1"), at(12), QStringLiteral("t1"));
    const Ticket ticket = dineIn(QStringLiteral("t1"), QStringLiteral("A-1"), {QStringLiteral("m1")},
                                 {sentLine(QStringLiteral("i1"), 1500, 1, at(12))}, at(12));
    // The outbox is not accepted in this test, so the operations of this event are still waiting
    // when the page arrives.
    fixture.record(TicketSaved(ticket, ticket.items(), true, at(12), order));
    // The pulled copy is the same order moved on to ready, so the state column tells whether the
    // merge took place.
    KitchenOrder::Fields progressed = order.fields();
    progressed.status = KitchenStatus::ready;
    progressed.readyAt = at(12, 30);
    const KitchenOrder ready(progressed);
    // The row "k2" has just its two ids, too little to build an order from, so it is passed over
    // while "k1" is merged.
    const PulledRowsApplied result =
        apply(fixture, {{KitchenOrderStore::entity, KitchenOrderStore::rowOf(ready, business)},
                        {KitchenOrderStore::entity, Json{{"id", "k2"}, {"business_id", business}}}});
    EXPECT_EQ(result.applied, 1);
    // The ids returned name the orders merged, so "k2" must be missing here too.
    EXPECT_EQ(result.kitchenOrderIds, QSet<QString>{QStringLiteral("k1")});
    EXPECT_EQ(fixture.column(KitchenOrderStore::entity, QStringLiteral("k1"), QStringLiteral("state")),
              QStringLiteral("ready"));
}

// Pulled rows gain the device's own keys and the columns the working set is read by.
TEST(ApplyPulled, PulledRowsGetTheirColumnsAndMethodKeys) {
    OperationsFixture fixture;
    // Names its method by id alone, as the server does; the code, name and kind have to come from
    // the fixture's mirrored methods.
    const Json payment{
        {"id", "pay1"},
        {"business_id", business},
        {"ticket_id", "t5"},
        {"cash_session_id", "s9"},
        {"payment_method_id", "pm-yape"},
        {"amount_cents", 1500},
        {"received_cents", nullptr},
        {"worker_id", "w5"},
        {"charged_offline", true},
        {"created_at", "2026-12-14T18:00:00.000Z"},
    };
    // Despite its name this is not in the store yet: it is the later copy of "r1", without a
    // session, that is applied at the end.
    Json storedReceipt = receiptRow(QStringLiteral("r1"), QStringLiteral("t5"));
    storedReceipt.erase("cash_session_id");
    const Json session{{"id", "s9"},         {"business_id", business},
                       {"opened_by", "w5"},  {"opened_at", "2026-12-14T13:00:00.000Z"},
                       {"opening_cents", 0}, {"status", "open"}};
    // The payment and the receipt come before their session "s9" and are applied all the same,
    // because rows are checked one by one and not against each other.
    EXPECT_EQ(
        apply(fixture, {{QStringLiteral("payments"), payment},
                        {QStringLiteral("receipts"), receiptRow(QStringLiteral("r1"), QStringLiteral("t5"))},
                        {QStringLiteral("cash_sessions"), session}})
            .applied,
        3);
    // The pulled payment had none of these three keys, so they can only come from the mirrored row
    // of "pm-yape".
    const Json stored = fixture.payload(QStringLiteral("payments"), QStringLiteral("pay1"));
    EXPECT_EQ(stored.at("local_method_code"), "yape");
    EXPECT_EQ(stored.at("local_method_name"), "Yape");
    EXPECT_EQ(stored.at("local_method_kind"), "yape");
    // The column holds seconds since the epoch and must give 18:00:00, the issue time, rather than
    // the 18:00:05 of "created_at".
    EXPECT_EQ(fixture.column(QStringLiteral("receipts"), QStringLiteral("r1"), QStringLiteral("created_at")),
              QString::number(QDateTime(QDate(2026, 12, 14), QTime(18, 0), Qt::UTC).toSecsSinceEpoch()));
    // A session has no "created_at" in this row; its column comes from "opened_at".
    EXPECT_EQ(
        fixture.column(QStringLiteral("cash_sessions"), QStringLiteral("s9"), QStringLiteral("created_at")),
        QString::number(QDateTime(QDate(2026, 12, 14), QTime(13, 0), Qt::UTC).toSecsSinceEpoch()));

    // A later copy without the session keeps the column the device had.
    EXPECT_EQ(apply(fixture, {{QStringLiteral("receipts"), storedReceipt}}).applied, 1);
    EXPECT_EQ(
        fixture.column(QStringLiteral("receipts"), QStringLiteral("r1"), QStringLiteral("cash_session_id")),
        QStringLiteral("s9"));
}

// A ticket keeps one link per table: a pulled link replaces another one of the same table unless that
// one still waits to be sent.
TEST(ApplyPulled, APulledLinkReplacesAnotherLinkOfTheSameTable) {
    OperationsFixture fixture;
    // The links "l1" and "l3" share the table "m1", and "l2" has another one. All three count as
    // applied, since "l1" was written before "l3" removed it.
    EXPECT_EQ(apply(fixture, {{QStringLiteral("ticket_tables"),
                               linkRow(QStringLiteral("l1"), QStringLiteral("t1"), QStringLiteral("m1"))},
                              {QStringLiteral("ticket_tables"),
                               linkRow(QStringLiteral("l2"), QStringLiteral("t1"), QStringLiteral("m2"))},
                              {QStringLiteral("ticket_tables"),
                               linkRow(QStringLiteral("l3"), QStringLiteral("t1"), QStringLiteral("m1"))}})
                  .applied,
              3);
    EXPECT_TRUE(fixture.payload(QStringLiteral("ticket_tables"), QStringLiteral("l1")).is_null());
    // Being on the same ticket is not enough to be removed; the table must match too.
    EXPECT_FALSE(fixture.payload(QStringLiteral("ticket_tables"), QStringLiteral("l2")).is_null());
    EXPECT_FALSE(fixture.payload(QStringLiteral("ticket_tables"), QStringLiteral("l3")).is_null());
}

// Electronic documents handed in by the model are stored only for this business.
TEST(ApplyPulled, DocumentsOfAnotherBusinessAreNotStored) {
    OperationsFixture fixture;
    const Json document{{"id", "d1"},
                        {"business_id", business},
                        {"receipt_id", "r1"},
                        {"ticket_id", "t1"},
                        {"kind", "boleta"},
                        {"status", "accepted"},
                        {"created_at", "2026-12-14T18:00:00.000Z"}};
    // The copy differs in its id and has no "business_id" at all, so this covers a missing
    // business as well as a wrong one.
    Json foreign = document;
    foreign["id"] = "d2";
    foreign.erase("business_id");
    EXPECT_EQ(apply(fixture, {{QStringLiteral("electronic_documents"), document},
                              {QStringLiteral("electronic_documents"), foreign}})
                  .applied,
              1);
    // Both documents name the same ticket and receipt, so "d2" would be listed here if it had been
    // stored.
    const auto documents = awaitTask(fixture.store->documentsFor(QStringLiteral("t1"), QStringLiteral("r1")));
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(documents[0].id(), QStringLiteral("d1"));
}

} // namespace
} // namespace tepali
