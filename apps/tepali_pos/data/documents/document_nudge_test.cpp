/*
 * Checks the decision to call the invoicing function against a table of sales, settings and times
 * since the last call. Small builders turn a document state and an age in hours into a full closed
 * sale, and one loop hands each row to `DocumentNudge::due`. Many rows come in pairs on either
 * side of a limit, so a change of an interval or of a comparison shows up as one named row.
 */
#include "apps/tepali_pos/data/documents/document_nudge.h"

#include <optional>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/testing/sale_day.h"

namespace tepali {
namespace {

using test::limaAt;

// One fixed moment for all rows: voids and earlier calls are counted back from it, so the ages do
// not depend on when the test runs.
const QDateTime kNow = limaAt(12);

/// The sale's current document: its status and the state of its withdrawal.
struct Doc {
    ElectronicDocumentStatus status;
    // Empty by default, so `Doc{S::pending}` describes a document that nobody is withdrawing.
    std::optional<QString> voidState = std::nullopt;
};

/// A sale that asked for `asked`, voided `voidedHoursAgo` hours before now when given, carrying `doc`.
ClosedSale saleOf(const char* id, std::optional<Doc> doc, std::optional<double> voidedHoursAgo = std::nullopt,
                  SaleDocumentKind asked = SaleDocumentKind::boleta) {
    const QString receiptId = QStringLiteral("r-") + QString::fromUtf8(id);
    // Fractions of an hour allow ages in minutes: 59.0 / 60 becomes 3'540'000 ms before now, just
    // inside the hour a sent withdrawal counts.
    const std::optional<QDateTime> voidedAt =
        voidedHoursAgo ? std::optional<QDateTime>(kNow.addMSecs(qint64(-*voidedHoursAgo * 3'600'000)))
                       : std::nullopt;
    const Receipt receipt({
        .id = receiptId,
        .number = ReceiptNumber::first(QStringLiteral("P01")),
        .ticketId = QString::fromUtf8(id),
        .total = Money(2800),
        .createdAt = limaAt(9, 0, -2),
        .status = voidedAt ? ReceiptStatus::voided : ReceiptStatus::issued,
        .voidedAt = voidedAt,
        .saleDocument = asked,
    });
    // Stays empty without `doc`, which is how a sale that still waits for its first document
    // looks.
    QList<ElectronicDocument> documents;
    if (doc) {
        documents.append(ElectronicDocument({
            .id = QStringLiteral("d-") + QString::fromUtf8(id),
            .receiptId = receiptId,
            .ticketId = QString::fromUtf8(id),
            .status = doc->status,
            .createdAt = limaAt(9, 0, -2),
            .number = QStringLiteral("B001-1"),
            .voidMode =
                doc->voidState ? std::optional<FiscalVoidMode>(FiscalVoidMode::withdrawal) : std::nullopt,
            .voidState = doc->voidState,
        }));
    }
    return ClosedSale(QStringLiteral("caja"), {}, receipt,
                      Ticket(Ticket::Fields{.id = QString::fromUtf8(id)}), {}, documents);
}

// Wraps the sales in a single session of the day before. Without sales the session is still there,
// just empty.
QList<PreviousCashSales> earlier(const QList<ClosedSale>& sales) {
    return {{QStringLiteral("caja-ayer"), limaAt(9, 0, -1), limaAt(23, 0, -1), sales}};
}

TEST(DocumentNudgeTest, WhenTheInvoicingFunctionIsCalledAfterASync) {
    using S = ElectronicDocumentStatus;
    // Accepted and not being withdrawn: in a sale that was not voided it adds no need, so the
    // settings alone decide.
    const Doc accepted{S::accepted};
    const Doc waitingVoid{S::accepted, QStringLiteral("waiting")};
    const Doc sentVoid{S::accepted, QStringLiteral("sent")};
    // Each row gives today's sales, those of the earlier session, whether the business issues
    // documents, the seconds since the last call and the expected answer. For example, a
    // withdrawal waiting for exactly 24 hours is still urgent and is due after 61 s; at 25 hours
    // only the normal need is left, so 61 s are too few and 901 s are enough.
    const struct {
        const char* name;
        QList<ClosedSale> today;
        QList<ClosedSale> earlier;
        bool emits;
        // No value stands for a device that has not called yet, for which any need is due at once.
        std::optional<int> nudgedSecondsAgo;
        bool due;
    } cases[] = {
        {"sin documento, nunca", {saleOf("a", std::nullopt)}, {}, false, std::nullopt, true},
        {"sin documento, hace 60 s", {saleOf("a", std::nullopt)}, {}, true, 60, false},
        {"sin documento, hace 61 s", {saleOf("a", std::nullopt)}, {}, false, 61, true},
        {"pendiente, hace 61 s", {saleOf("a", Doc{S::pending})}, {}, false, 61, true},
        {"uno pendiente entre aceptados",
         {saleOf("a", accepted), saleOf("b", std::nullopt)},
         {},
         false,
         61,
         true},
        {"nada pendiente, hace 900 s", {saleOf("a", accepted)}, {}, true, 900, false},
        {"nada pendiente, hace 901 s", {saleOf("a", accepted)}, {}, true, 901, true},
        {"nada pendiente, nunca", {saleOf("a", accepted)}, {}, true, std::nullopt, true},
        {"sin ventas, nunca", {}, {}, true, std::nullopt, true},
        {"no emite, aceptado, nunca", {saleOf("a", accepted)}, {}, false, std::nullopt, false},
        {"no emite, enviándose, hace 901 s", {saleOf("a", Doc{S::sending})}, {}, false, 901, true},
        {"no emite, enviándose, hace 61 s", {saleOf("a", Doc{S::sending})}, {}, false, 61, false},
        {"no emite, rechazado, nunca", {saleOf("a", Doc{S::rejected})}, {}, false, std::nullopt, false},
        {"nota de venta sin documento",
         {saleOf("a", std::nullopt, std::nullopt, SaleDocumentKind::saleNote)},
         {},
         false,
         std::nullopt,
         false},
        {"anulada hace 23 h, baja en espera", {}, {saleOf("a", waitingVoid, 23)}, false, 61, true},
        {"anulada hace 24 h exactas", {}, {saleOf("a", waitingVoid, 24)}, false, 61, true},
        {"anulada hace 25 h, hace 61 s", {}, {saleOf("a", waitingVoid, 25)}, false, 61, false},
        {"anulada hace 25 h, hace 901 s", {}, {saleOf("a", waitingVoid, 25)}, false, 901, true},
        {"anulada hoy, sin estado de baja", {saleOf("a", accepted, 2)}, {}, false, 61, true},
        {"baja enviada hace 59 min", {saleOf("a", sentVoid, 59.0 / 60)}, {}, false, 61, true},
        {"baja enviada hace 61 min", {saleOf("a", sentVoid, 61.0 / 60)}, {}, false, 61, false},
        {"baja hecha",
         {saleOf("a", Doc{S::voided, QStringLiteral("done")}, 1)},
         {},
         false,
         std::nullopt,
         false},
        {"sesión anterior sin anular", {}, {saleOf("a", std::nullopt)}, false, std::nullopt, false},
    };
    const DocumentSettings emitting(true, true, SaleDocumentKind::saleNote);
    // Without the normal need that issuing documents brings, a row with these settings is due only
    // because of its sales.
    const DocumentSettings silent(false, false, SaleDocumentKind::saleNote);
    for (const auto& each : cases) {
        const std::optional<QDateTime> nudgedAt =
            each.nudgedSecondsAgo ? std::optional<QDateTime>(kNow.addSecs(-*each.nudgedSecondsAgo))
                                  : std::nullopt;
        // The earlier session is passed in each row, so the rows about today also show that an
        // empty one changes nothing.
        EXPECT_EQ(DocumentNudge::due(each.today, earlier(each.earlier), each.emits ? emitting : silent, kNow,
                                     nudgedAt),
                  each.due)
            << each.name;
    }
}

} // namespace
} // namespace tepali
