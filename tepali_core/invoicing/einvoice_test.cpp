/*
 * Checks the reading of electronic document rows, the rules derived from status and number, the
 * void labels and the enum tables. The reading tests go through readDocument, which wraps a few
 * extra keys in a minimal valid row, so each case shows just the keys it is about. The rule and
 * label tests skip JSON and build the document from Fields, leaving unnamed members at their
 * defaults.
 */
#include "tepali_core/invoicing/einvoice.h"

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"

namespace tepali {
namespace {

// Takes bare key and value pairs without braces or a leading comma: "kind":3 becomes a fourth key
// after the ids. A row that gives no value is raised as a runtime_error, so callers receive a
// plain document, while a JsonTypeError from fromRow passes through unchanged.
ElectronicDocument readDocument(const std::string& extra) {
    const std::string json =
        R"({"id":"d1","receipt_id":"r1","ticket_id":"t1")" + (extra.empty() ? "" : "," + extra) + "}";
    const auto document = ElectronicDocument::fromRow(Json::parse(json));
    if (!document) {
        throw std::runtime_error("unreadable " + json);
    }
    return *document;
}

TEST(ElectronicDocumentTest, ReadsAFullRow) {
    const auto document = readDocument(
        R"("kind":"factura","status":"ACCEPTED","created_at":"2026-03-01T15:04:05.123Z","reference_id":"x",)"
        R"("customer":{"doc_type":"6","doc_number":"20607531189","name":"X SAC"},"number":"F001-00000012",)"
        R"("total_cents":11800,"igv_cents":"1800","taxable_cents":10000.0,"igv_rate":"0.18",)"
        R"("issue_date":"2026-03-01T10:04:05-05:00","hash":"abc=","qr_text":"20|01","message":"ok",)"
        R"("replaced_by":"d2","void_mode":"baja","void_state":"waiting","void_message":"m","env":"pruebas")");
    EXPECT_EQ(document.id(), QStringLiteral("d1"));
    EXPECT_EQ(document.receiptId(), QStringLiteral("r1"));
    EXPECT_EQ(document.ticketId(), QStringLiteral("t1"));
    EXPECT_EQ(document.kind(), ElectronicDocumentKind::factura);
    EXPECT_EQ(document.status(), ElectronicDocumentStatus::accepted);
    // QDateTime equality compares instants, so the expected value may be in another zone than the
    // one read.
    EXPECT_EQ(document.createdAt(), QDateTime::fromMSecsSinceEpoch(1772377445123));
    EXPECT_EQ(document.referenceId(), QStringLiteral("x"));
    EXPECT_EQ(document.customer()->docType(), CustomerDocType::ruc);
    EXPECT_EQ(document.number(), QStringLiteral("F001-00000012"));
    EXPECT_EQ(document.total(), Money(11800));
    // The three amounts arrive as a whole number, a text and a number with a decimal point, and
    // all must give whole cents.
    EXPECT_EQ(document.igv(), Money(1800));
    EXPECT_EQ(document.taxable(), Money(10000));
    EXPECT_EQ(document.igvRate(), QStringLiteral("0.18"));
    // 10:04:05 at five hours behind UTC is 15:04:05 UTC, the creation time above without its 123
    // milliseconds.
    EXPECT_EQ(document.issueDate(), QDateTime::fromMSecsSinceEpoch(1772377445000));
    EXPECT_EQ(document.hash(), QStringLiteral("abc="));
    EXPECT_EQ(document.qrText(), QStringLiteral("20|01"));
    EXPECT_EQ(document.message(), QStringLiteral("ok"));
    EXPECT_EQ(document.replacedBy(), QStringLiteral("d2"));
    EXPECT_EQ(document.voidMode(), FiscalVoidMode::withdrawal);
    EXPECT_EQ(document.voidState(), QStringLiteral("waiting"));
    EXPECT_EQ(document.voidMessage(), QStringLiteral("m"));
    EXPECT_TRUE(document.isTest());
    EXPECT_TRUE(document.isPrintable());
}

// Each case spoils or omits one value and expects the rest of the row to stay readable.
TEST(ElectronicDocumentTest, FallsBackLeniently) {
    const auto bare = readDocument("");
    EXPECT_EQ(bare.kind(), ElectronicDocumentKind::boleta);
    EXPECT_EQ(bare.status(), ElectronicDocumentStatus::pending);
    EXPECT_EQ(bare.createdAt(), QDateTime::fromSecsSinceEpoch(0));
    EXPECT_FALSE(bare.isTest());
    EXPECT_EQ(bare.customer(), std::nullopt);

    EXPECT_EQ(readDocument(R"("status":"ACCEPTED_WITH_OBSERVATIONS")").status(),
              ElectronicDocumentStatus::observed);
    // Codes are matched with their case, so lower-case "accepted" is an unknown status and falls
    // back to pending.
    EXPECT_EQ(readDocument(R"("status":"accepted")").status(), ElectronicDocumentStatus::pending);
    EXPECT_EQ(readDocument(R"("kind":"ticket")").kind(), ElectronicDocumentKind::boleta);
    EXPECT_EQ(readDocument(R"("void_mode":"otro")").voidMode(), std::nullopt);
    // A number is not taken as seconds since the epoch: its text is no ISO time, so the fallback
    // of zero applies.
    EXPECT_EQ(readDocument(R"("created_at":1700000000)").createdAt(), QDateTime::fromSecsSinceEpoch(0));
    EXPECT_EQ(readDocument(R"("issue_date":"ayer")").issueDate(), std::nullopt);
    // A day alone is that local day from its midnight, not UTC midnight (the evening before in Lima).
    EXPECT_EQ(readDocument(R"("issue_date":"2026-03-06")").issueDate(),
              QDateTime(QDate(2026, 3, 6), QTime(0, 0)));
    // The day must exist and have two-digit month and day; neither this date nor the next falls
    // back to another day.
    EXPECT_EQ(readDocument(R"("issue_date":"2026-02-30")").issueDate(), std::nullopt);
    EXPECT_EQ(readDocument(R"("issue_date":"2026-3-6")").issueDate(), std::nullopt);
    EXPECT_FALSE(readDocument(R"("env":"produccion")").isTest());
    // A number of blanks must read as absent, since isRegistered asks just whether a number is
    // present. The numeric hash beside it does not make the row fail.
    EXPECT_EQ(readDocument(R"("number":"  ","hash":5)").number(), std::nullopt);
    EXPECT_EQ(readDocument(R"("customer":"Ana")").customer(), std::nullopt);
    // Null counts as absent and gives the default, unlike the number 3, which throws in the next
    // test.
    EXPECT_EQ(readDocument(R"("kind":null)").kind(), ElectronicDocumentKind::boleta);

    // Each value is pasted into the row as raw JSON, so the escaped quotes make a JSON text: 125.9
    // is cut to 125 as a number, while "125.5" as a text has no value.
    const struct {
        const char* value;
        std::optional<qint64> cents;
    } amounts[] = {
        {"125.9", 125},         {"\"125\"", 125},           {"\"125.5\"", std::nullopt}, {"-3.7", -3},
        {"true", std::nullopt}, {"\"doce\"", std::nullopt}, {"1e300", std::nullopt},
    };
    for (const auto& a : amounts) {
        const auto total = readDocument(std::string(R"("total_cents":)") + a.value).total();
        EXPECT_EQ(total, a.cents ? std::optional<Money>(Money(*a.cents)) : std::nullopt) << a.value;
    }

    EXPECT_FALSE(ElectronicDocument::fromRow(Json::parse(R"({"id":"d1","receipt_id":"r1"})")));
    // A numeric id is not converted to text, so the row is refused.
    EXPECT_FALSE(ElectronicDocument::fromRow(Json::parse(R"({"id":1,"receipt_id":"r1","ticket_id":"t1"})")));
    EXPECT_FALSE(ElectronicDocument::fromRow(Json::parse(R"([1])")));
}

// These three codes are the exception to the lenient reading: a wrong type throws instead of
// giving the default that an unknown text would get.
TEST(ElectronicDocumentTest, CodesOfTheWrongTypeMakeTheRowUnreadable) {
    for (const char* extra : {R"("kind":3)", R"("status":{})", R"("void_mode":true)"}) {
        EXPECT_THROW(readDocument(extra), JsonTypeError) << extra;
    }
}

// The number and the status both count: an accepted document without a number is neither
// registered nor printable, and a cancelled one is not registered even with a number.
TEST(ElectronicDocumentTest, RegisteredAndPrintableFollowStatusAndNumber) {
    const auto doc = [](ElectronicDocumentStatus status, bool numbered) {
        return ElectronicDocument(
            {.id = QStringLiteral("d"),
             .status = status,
             .number = numbered ? std::optional<QString>(QStringLiteral("B001-1")) : std::nullopt});
    };
    EXPECT_FALSE(doc(ElectronicDocumentStatus::accepted, false).isRegistered());
    EXPECT_FALSE(doc(ElectronicDocumentStatus::accepted, false).isPrintable());
    // A numbered rejection is registered, not printable and in need of action, so the three
    // answers must not be derived from one another.
    EXPECT_TRUE(doc(ElectronicDocumentStatus::rejected, true).isRegistered());
    EXPECT_FALSE(doc(ElectronicDocumentStatus::rejected, true).isPrintable());
    EXPECT_TRUE(needsAction(doc(ElectronicDocumentStatus::rejected, true).status()));
    EXPECT_FALSE(doc(ElectronicDocumentStatus::cancelled, true).isRegistered());
    EXPECT_TRUE(doc(ElectronicDocumentStatus::voided, true).isPrintable());
    EXPECT_FALSE(doc(ElectronicDocumentStatus::error, true).isPrintable());

    const ElectronicDocumentStatus needing[] = {
        ElectronicDocumentStatus::blocked, ElectronicDocumentStatus::invalid,
        ElectronicDocumentStatus::rejected, ElectronicDocumentStatus::error};
    int count = 0;
    // Walks the enum by its integer values, 0 to 13, which relies on the enumerators being
    // consecutive and voided being the last. A status placed after it would not be visited.
    for (int i = 0; i <= int(ElectronicDocumentStatus::voided); ++i) {
        const auto status = static_cast<ElectronicDocumentStatus>(i);
        // The trip from status to code and back fails if two statuses share a code. Four of them
        // do share the label "Enviando a SUNAT", so a label can't identify a status.
        EXPECT_EQ(tryFromCode<ElectronicDocumentStatus>(codeOf(status)), status);
        count += needsAction(status) ? 1 : 0;
    }
    // The count together with the loop below proves that these four statuses need action and that
    // no other visited one does.
    EXPECT_EQ(count, 4);
    for (const auto status : needing) {
        EXPECT_TRUE(needsAction(status));
    }
    EXPECT_EQ(labelOf(ElectronicDocumentStatus::voidPending), QString::fromUtf8("Anulación en curso"));
}

TEST(ElectronicDocumentTest, VoidLabelFollowsStateAndMode) {
    const auto label = [](std::optional<QString> state, std::optional<FiscalVoidMode> mode,
                          std::optional<QString> message = std::nullopt) {
        // The initialisers follow the member order of Fields, not the order of the lambda's
        // parameters.
        return ElectronicDocument({.voidMode = mode, .voidState = state, .voidMessage = message}).voidLabel();
    };
    const auto withdrawal = std::optional<FiscalVoidMode>(FiscalVoidMode::withdrawal);
    const auto creditNote = std::optional<FiscalVoidMode>(FiscalVoidMode::creditNote);
    EXPECT_EQ(label(u"waiting"_qs, withdrawal),
              QString::fromUtf8("Baja pendiente (espera la aceptación de SUNAT)"));
    // Without a mode the wording is that of a credit note.
    EXPECT_EQ(label(u"waiting"_qs, std::nullopt),
              QString::fromUtf8("Nota de crédito pendiente (espera la aceptación de SUNAT)"));
    // The "sent" label ignores the mode and speaks of a withdrawal even for a credit note.
    EXPECT_EQ(label(u"sent"_qs, creditNote), QStringLiteral("Baja enviada a SUNAT"));
    EXPECT_EQ(label(u"done"_qs, withdrawal), QStringLiteral("Dado de baja"));
    EXPECT_EQ(label(u"done"_qs, creditNote), QString::fromUtf8("Anulado con nota de crédito"));
    // Without a message the sentence ends there; with one, a colon and the message follow, as the
    // next case shows.
    EXPECT_EQ(label(u"error"_qs, creditNote), QString::fromUtf8("La anulación no se completó"));
    EXPECT_EQ(label(u"error"_qs, creditNote, u"SUNAT caída"_qs),
              QString::fromUtf8("La anulación no se completó: SUNAT caída"));
    // An unknown state gives no label, the same as a missing one.
    EXPECT_EQ(label(u"otro"_qs, creditNote), std::nullopt);
    EXPECT_EQ(label(std::nullopt, creditNote), std::nullopt);
}

// The code "nota_credito" belongs to two tables, the document kind and the void mode, so the enum
// type given to tryFromCode decides which one is searched.
TEST(ElectronicDocumentKindTest, CarriesTitlesAndSunatTypes) {
    const ElectronicDocumentKind note = *tryFromCode<ElectronicDocumentKind>(QStringLiteral("nota_credito"));
    EXPECT_EQ(note, ElectronicDocumentKind::creditNote);
    EXPECT_EQ(labelOf(note), QString::fromUtf8("Nota de crédito"));
    EXPECT_EQ(printedTitleOf(note), QString::fromUtf8("NOTA DE CRÉDITO ELECTRÓNICA"));
    EXPECT_EQ(sunatTypeOf(note), QStringLiteral("07"));
    EXPECT_EQ(sunatTypeOf(ElectronicDocumentKind::boleta), QStringLiteral("03"));
    EXPECT_EQ(printedTitleOf(ElectronicDocumentKind::factura), QString::fromUtf8("FACTURA ELECTRÓNICA"));
    EXPECT_EQ(codeOf(FiscalVoidMode::creditNote), QStringLiteral("nota_credito"));
}

} // namespace
} // namespace tepali
