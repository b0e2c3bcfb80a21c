/*
 * Turns point-of-sale events into record writes and reads rows back, comparing the results with
 * exact JSON text, keys, messages and values. Most write checks go through `rowsOf`, which joins
 * the mirrored payment methods to a clock fixed at 18:00, while the reading checks call the static
 * readers on hand-made JSON. `refusal` turns an expected exception into its message, so that a
 * wrong text and a missing error fail in the same comparison. The table test feeds the rows from
 * one change in as the stored links of the next.
 */
#include "tepali_data/operations/operation_rows.h"

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "tepali_data/operations/payment_method_rows.h"
#include "tepali_data/operations/testing/operations_fixture.h"

namespace tepali {
namespace {

using namespace test;

// Lives as long as the program, which `rowsOf` relies on: the rows it returns keep a reference to
// their methods.
const PaymentMethodRows mirroredMethods(methodRows());

// The lambda holds `methods` by reference, so a temporary passed here would be gone by the time a
// returned object looked up a method. The clock's 18:00 differs from the event times in these
// tests, so a row stamped with the time of writing would show up in the expected text.
OperationRows rowsOf(const PaymentMethodRows& methods = mirroredMethods) {
    return OperationRows(
        business, device, [&methods](const PaymentMethod& method) { return methods.idOf(method); },
        std::make_shared<FixedClock>(at(18)));
}

// Compares the whole stored payload as text, so the order of the keys counts as well as their
// values.
QString textOf(const RecordWrite& write) {
    return dumpJson(write.payload());
}

// Catches only the named error type; any other exception escapes and fails the test. When nothing
// is thrown, the returned "(sin error)" cannot match an expected message.
template <typename Error> QString refusal(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& error) {
        return error.message();
    }
    return QStringLiteral("(sin error)");
}

// The rows are the backend's operation format: a key missing or renamed breaks every other device.
TEST(OperationRows, TicketAndLineRowsHaveEveryKeyInOrder) {
    TicketItem::Fields line = sentLine(QStringLiteral("i1"), 1500, 2, at(12, 1)).fields();
    line.selections = {SelectedOption(QStringLiteral("mod1"), QStringLiteral("Término"), QStringLiteral("o1"),
                                      QStringLiteral("Tres cuartos"), Money(300))};
    const Ticket ticket = dineIn(QStringLiteral("t1"), QStringLiteral("A-2"), {QStringLiteral("m1")},
                                 {TicketItem(line)}, at(12));
    const QList<RecordWrite> writes =
        rowsOf().writesFor(TicketSaved(ticket, ticket.items(), false, at(12, 1), std::nullopt));
    // The ticket comes first, then its line. Although the ticket sits at table m1, this event
    // gives no link row.
    ASSERT_EQ(writes.size(), 2);
    // Values that are not set are written as explicit nulls instead of being left out. The
    // ticket's 12:00 becomes 17:00 in UTC, five hours later.
    EXPECT_EQ(
        textOf(writes[0]),
        QStringLiteral(
            R"({"id":"t1","business_id":"biz-1","device_id":"device-1","mode":"dine_in","status":"open",)"
            R"("order_number":"A-2","opened_by":"w2","needs_review":false,"void_reason":null,)"
            R"("voided_by":null,"voided_at":null,"paid_at":null,"created_at":"2026-12-14T17:00:00.000Z"})"));
    // These values travel beside the JSON because the store keeps them in columns of their own to
    // filter on. An open ticket belongs to no cash session yet.
    EXPECT_EQ(writes[0].ticketId, QStringLiteral("t1"));
    EXPECT_EQ(writes[0].state, QStringLiteral("open"));
    EXPECT_FALSE(writes[0].cashSessionId);
    // The unit price stays at 1500 and the option's extra 300 is kept apart inside "options"; the
    // two are not added together in the row.
    EXPECT_EQ(
        textOf(writes[1]),
        QStringLiteral(
            R"({"id":"i1","business_id":"biz-1","ticket_id":"t1","product_id":"p-i1",)"
            R"("product_name":"Plato i1","unit_price_cents":1500,"quantity":2,"options":[{"modifier_id":)"
            R"("mod1","modifier_name":"Término","option_id":"o1","option_name":"Tres cuartos",)"
            R"("extra_price_cents":300}],"note":null,"status":"sent","void_reason":null,)"
            R"("voided_by":null,"voided_at":null,"added_by":"w2","created_at":"2026-12-14T17:01:00.000Z"})"));
    // Reading the written line back must give an equal value, so writer and reader have to change
    // together.
    EXPECT_EQ(OperationRows::itemFrom(writes[1].payload()), TicketItem(line));
}

// Moving a ticket away and back must switch the same link off and on, never pile up links.
TEST(OperationRows, TableChangesSwitchLinksOffAndOn) {
    const OperationRows rows = rowsOf();
    const Ticket atA = dineIn(QStringLiteral("t1"), QStringLiteral("A-1"), {QStringLiteral("A")}, {}, at(12));
    // Link lA is active at table A. The other row has a number where a link's text id belongs, and
    // the move to B must still give just the expected three writes.
    const QList<Json> stored{
        rows._link(QStringLiteral("t1"), QStringLiteral("lA"), QStringLiteral("A"), true, at(12)).row,
        Json{{"id", 5}, {"table_id", "B"}}};

    // Moving from A to B gives three writes in this order: the old link switched off, the link to
    // B switched on, then the audit record.
    const QList<RecordWrite> moved =
        rows.writesFor(TicketTablesChanged(atA.withTables({QStringLiteral("B")}), {QStringLiteral("A")},
                                           QStringLiteral("w2"), at(13), {}),
                       stored);
    ASSERT_EQ(moved.size(), 3);
    EXPECT_EQ(moved[0].row.at("id"), "lA");
    EXPECT_EQ(moved[0].row.at("active"), false);
    // The move happens at 13:00, yet the switched-off link keeps its own creation time, 12:00 or
    // 17:00 in UTC.
    EXPECT_EQ(moved[0].row.at("created_at"), "2026-12-14T17:00:00.000Z");
    EXPECT_EQ(moved[1].row.at("table_id"), "B");
    EXPECT_EQ(moved[1].row.at("active"), true);
    EXPECT_EQ(moved[2].row.at("action"), "mesa.mover");
    EXPECT_EQ(dumpJson(moved[2].row.at("details")),
              QStringLiteral(R"({"pedido":"A-1","de":["A"],"a":["B"]})"));

    // Stands in for the store, which would hand back the link rows saved by the first move.
    const QList<Json> afterMove{moved[0].row, moved[1].row};
    const QList<RecordWrite> back = rows.writesFor(
        TicketTablesChanged(atA, {QStringLiteral("B")}, QStringLiteral("w2"), at(14), {}), afterMove);
    ASSERT_EQ(back.size(), 3);
    // The link made for B is switched off under the id it was given, and lA is switched on again,
    // so two moves leave two links in total.
    EXPECT_EQ(back[0].row.at("id"), moved[1].row.at("id"));
    EXPECT_EQ(back[0].row.at("active"), false);
    EXPECT_EQ(back[1].row.at("id"), "lA");
    EXPECT_EQ(back[1].row.at("active"), true);
    EXPECT_EQ(back[1].row.at("created_at"), "2026-12-14T17:00:00.000Z");

    // Table A stays and C is added, so A's link needs no write: only the new link and the audit
    // record come out. Keeping the old table is what separates "mesa.unir" from "mesa.mover".
    const QList<RecordWrite> joined =
        rows.writesFor(TicketTablesChanged(atA.withTables({QStringLiteral("A"), QStringLiteral("C")}),
                                           {QStringLiteral("A")}, QStringLiteral("w2"), at(15), {}),
                       stored);
    ASSERT_EQ(joined.size(), 2);
    EXPECT_EQ(joined[0].row.at("table_id"), "C");
    EXPECT_EQ(joined[1].row.at("action"), "mesa.unir");
}

// A record that cannot be written completely is refused with a sentence that names what is missing.
TEST(OperationRows, IncompleteValuesAreRefusedBeforeWriting) {
    Ticket::Fields noOpener = dineIn(QStringLiteral("t1"), QStringLiteral("A-1"), {}, {}, at(12)).fields();
    noOpener.openedBy.reset();
    EXPECT_EQ(refusal<InvalidArgumentError>([&] {
                  rowsOf().writesFor(TicketSaved(Ticket(noOpener), {}, false, at(12), std::nullopt));
              }),
              QStringLiteral("El ticket t1 no tiene quién lo abrió"));

    TicketItem::Fields noAdder = sentLine(QStringLiteral("i1"), 100, 1, at(12)).fields();
    noAdder.addedBy.reset();
    // This ticket has its opener, so the refusal can only come from the line. One incomplete line
    // refuses the whole event, and the message names the product instead of the line's id.
    const Ticket ticket =
        dineIn(QStringLiteral("t1"), QStringLiteral("A-1"), {}, {TicketItem(noAdder)}, at(12));
    EXPECT_EQ(refusal<InvalidArgumentError>([&] {
                  rowsOf().writesFor(TicketSaved(ticket, ticket.items(), false, at(12), std::nullopt));
              }),
              QStringLiteral("El ítem Plato i1 no tiene quién lo agregó"));
}

// With several mirrored rows of one code, the active one names the method; with none active, the last.
TEST(OperationRows, PaymentMethodIdsPreferTheActiveRow) {
    const PaymentMethodRows oneActive({Json{{"id", "old"}, {"code", "yape"}, {"active", false}},
                                       Json{{"id", "new"}, {"code", "yape"}, {"active", true}}});
    EXPECT_EQ(oneActive.idOf(yape()), QStringLiteral("new"));
    const PaymentMethodRows noneActive({Json{{"id", "first"}, {"code", "yape"}, {"active", false}},
                                        Json{{"id", "last"}, {"code", "yape"}, {"active", false}}});
    EXPECT_EQ(noneActive.idOf(yape()), QStringLiteral("last"));
    // A row whose id is not text counts as no configuration at all, and the message shows the
    // method's display name.
    const PaymentMethodRows numericId(QList<Json>{Json{{"id", 4}, {"code", "yape"}}});
    EXPECT_EQ(refusal<StateError>([&] { numericId.idOf(yape()); }),
              QStringLiteral("El método de pago «Yape» no está configurado en este negocio"));

    // A known id decides the method. Failing that, "local_method_code" supplies both code and name
    // with the kind `other`, and a row with neither still reads, as the unknown method.
    EXPECT_EQ(mirroredMethods.methodOf(Json{{"payment_method_id", "pm-yape"}}), yape());
    EXPECT_EQ(mirroredMethods.methodOf(Json{{"payment_method_id", "gone"}, {"local_method_code", "plin"}}),
              PaymentMethod(QStringLiteral("plin"), QStringLiteral("plin"), PaymentKind::other));
    EXPECT_EQ(mirroredMethods.methodOf(Json{{"payment_method_id", "gone"}}), PaymentMethod::unknown());
}

// The readers accept what other devices and older versions wrote, and nothing that cannot stand for a value.
TEST(OperationRows, ReadingPrimitives) {
    // An example without a `whole` must be refused. Fractions are cut towards zero, so -12.9 gives
    // -12 and not -13, while text must be a whole number with an optional sign: "1.5" is refused
    // although the number 12.9 is accepted.
    const struct {
        Json value;
        std::optional<qint64> whole;
    } wholes[] = {{12, 12},
                  {12.9, 12},
                  {-12.9, -12},
                  {"-3", -3},
                  {"+7", 7},
                  {"1.5", std::nullopt},
                  {"", std::nullopt},
                  {true, std::nullopt},
                  {nullptr, std::nullopt}};
    for (const auto& example : wholes) {
        const Json row{{"n", example.value}};
        if (example.whole) {
            EXPECT_EQ(OperationRows::_int(row, "n"), *example.whole) << example.value.dump();
        } else {
            EXPECT_EQ(refusal<FormatError>([&] { OperationRows::_int(row, "n"); }),
                      QStringLiteral("Falta «n» en un registro guardado en el equipo"))
                << example.value.dump();
        }
    }
    // An empty required text is treated like a missing key.
    EXPECT_EQ(refusal<FormatError>([] {
                  OperationRows::_text(Json{{"id", ""}}, "id");
              }),
              QStringLiteral("Falta «id» en un registro guardado en el equipo"));
    // A wrong type raises even for an optional text, whereas an unreadable optional date just
    // gives no value.
    EXPECT_THROW(OperationRows::_optionalText(Json{{"note", 5}}, "note"), JsonTypeError);
    EXPECT_FALSE(OperationRows::_dateOrNull(Json{{"t", "ayer"}}, "t"));

    // Has no "created_at", which leaves the opening time empty instead of refusing the ticket.
    const Json row{{"id", "t1"}, {"mode", "dine_in"}, {"status", "open"}};
    EXPECT_FALSE(OperationRows::ticketFrom(row, {}, {}).openedAt());
    // A link without an "active" key counts as active. The switched-off link is skipped before its
    // missing table could matter.
    EXPECT_EQ(
        OperationRows::ticketFrom(row, {}, {Json{{"active", false}}, Json{{"table_id", "m1"}}}).tableIds(),
        QStringList{QStringLiteral("m1")});
    EXPECT_EQ(refusal<FormatError>([&] {
                  OperationRows::ticketFrom(row, {}, {Json{{"active", true}}});
              }),
              QStringLiteral("Falta «table_id» en un registro guardado en el equipo"));
}

// A stored quantity beyond an int was cast unchecked: 4294967297 read as 1.
TEST(OperationRows, StoredQuantityMustFitAnInt) {
    const Json line{{"id", "i1"},
                    {"product_id", "p1"},
                    {"product_name", "Plato"},
                    {"unit_price_cents", 1500},
                    {"status", "pending"}};
    // Covers both ends of the int range and the values just past them, as numbers and as text.
    // 9.1e22 does not even fit a qint64, so it has to be refused before any conversion to an
    // integer. The lowest int is written as a subtraction because 2147483648 is not an int
    // literal.
    const struct {
        Json quantity;
        std::optional<int> read;
    } cases[] = {
        {2147483647, 2147483647},     {"-2147483648", -2147483647 - 1}, {2147483648, std::nullopt},
        {"4294967297", std::nullopt}, {-2147483649.0, std::nullopt},    {9.1e22, std::nullopt},
    };
    for (const auto& c : cases) {
        // Works on a copy, so each case changes only the quantity of an otherwise complete line.
        Json row = line;
        row["quantity"] = c.quantity;
        if (c.read) {
            EXPECT_EQ(OperationRows::itemFrom(row).quantity(), *c.read) << c.quantity.dump();
        } else {
            // A quantity out of range raises the same message as a missing one.
            EXPECT_EQ(refusal<FormatError>([&] { OperationRows::itemFrom(row); }),
                      QStringLiteral("Falta «quantity» en un registro guardado en el equipo"))
                << c.quantity.dump();
        }
    }
}

} // namespace
} // namespace tepali
