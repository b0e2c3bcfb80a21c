// Times the decision that follows every operations sync: whether to call the invoicing function for
// the business's pending documents. The day holds 1,000 sales and the loaded earlier sessions
// 10,000 more, every one of them voided; no document is pending, so the decision reads every
// candidate to the end. Prints the median against the target of 5 ms.

#include <chrono>
#include <string>
#include <vector>

#include <QDate>
#include <QTime>

#include <benchmark/benchmark.h>

#include "apps/tepali_pos/data/documents/document_nudge.h"
#include "bench/figures.h"
#include "bench/recording_reporter.h"

namespace {

using namespace tepali;
using Clock = std::chrono::steady_clock;

constexpr int kSales = 1'000;
constexpr int kEarlierSessions = 20;
constexpr int kEarlierSales = 10'000;

const QDateTime kNow(QDate(2026, 12, 14), QTime(13, 0));

std::vector<double> decisionTimes;

/// A boleta sale with one document; voided two days ago when `voided`, its withdrawal done.
ClosedSale saleOf(int number, bool voided) {
    const QString id = QStringLiteral("s-%1").arg(number);
    const QDateTime at = kNow.addDays(voided ? -2 : 0);
    const Receipt receipt({
        .id = QStringLiteral("r-") + id,
        .number = ReceiptNumber::first(QStringLiteral("P01")),
        .ticketId = id,
        .total = Money(2800),
        .createdAt = at,
        .status = voided ? ReceiptStatus::voided : ReceiptStatus::issued,
        .voidedAt = voided ? std::optional<QDateTime>(at) : std::nullopt,
        .saleDocument = SaleDocumentKind::boleta,
    });
    const ElectronicDocument document({
        .id = QStringLiteral("d-") + id,
        .receiptId = receipt.id(),
        .ticketId = id,
        .status = voided ? ElectronicDocumentStatus::voided : ElectronicDocumentStatus::accepted,
        .createdAt = at,
        .number = QStringLiteral("B001-%1").arg(number),
        .voidMode = voided ? std::optional<FiscalVoidMode>(FiscalVoidMode::withdrawal) : std::nullopt,
        .voidState = voided ? std::optional<QString>(QStringLiteral("done")) : std::nullopt,
    });
    return ClosedSale(QStringLiteral("caja"), {}, receipt, Ticket(Ticket::Fields{.id = id}), {}, {document});
}

void nudgeDecision(benchmark::State& state) {
    QList<ClosedSale> sales;
    for (int i = 0; i < kSales; ++i) {
        sales.append(saleOf(i, false));
    }
    QList<PreviousCashSales> earlier;
    for (int s = 0; s < kEarlierSessions; ++s) {
        PreviousCashSales entry{
            QStringLiteral("caja-%1").arg(s), kNow.addDays(-s - 1), kNow.addDays(-s - 1), {}};
        for (int i = 0; i < kEarlierSales / kEarlierSessions; ++i) {
            entry.sales.append(saleOf(kSales + s * kEarlierSales + i, true));
        }
        earlier.append(entry);
    }
    const DocumentSettings settings(true, true, SaleDocumentKind::saleNote);
    const std::optional<QDateTime> nudgedAt = kNow.addSecs(-120);
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool due = DocumentNudge::due(sales, earlier, settings, kNow, nudgedAt);
        const std::chrono::duration<double> took = Clock::now() - start;
        benchmark::DoNotOptimize(due);
        state.SetIterationTime(took.count());
        decisionTimes.push_back(took.count() * 1e3);
    }
}
BENCHMARK(nudgeDecision)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(500);

} // namespace

int main(int argc, char** argv) {
    RecordingReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    tepali::bench::Figures("The documents' nudge decision over " + std::to_string(kSales) + " sales and " +
                           std::to_string(kEarlierSales) + " earlier ones")
        .times("DocumentNudge::due, nothing pending", decisionTimes, "under 5 ms")
        .print();
    return 0;
}
