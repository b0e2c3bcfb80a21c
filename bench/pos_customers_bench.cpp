// Times the two customer checks the payment sheet makes while the cashier types, over a business
// with 10,000 saved customers (times the benchmarks' scale): the lookup of a typed number and the change test
// of the snapshot. Each case takes the longest way through the list: the lookup of a passport nobody saved
// reads every customer, and the change test of the customer that sorts first reads them all from the end.
// Prints the medians and the worst against the target of 1 ms.

#include <chrono>
#include <string>
#include <utility>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QDate>
#include <QTime>

#include <benchmark/benchmark.h>

#include "apps/tepali_pos/data/documents/pos_customers.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "bench/figures.h"
#include "bench/recording_reporter.h"
#include "bench/scale.h"
#include "tepali_data/testing/await_task.h"

namespace {

using namespace tepali;
using tepali::test::awaitTask;
using Clock = std::chrono::steady_clock;

const int kCustomers = bench::scaled(10'000);

std::vector<double> lookupTimes;
std::vector<double> changeTimes;

QString dniOf(int number) {
    return QStringLiteral("4%1").arg(number, 7, 10, QLatin1Char('0'));
}

std::unique_ptr<PosData> withCustomers() {
    auto owned = std::make_unique<DemoBackend>();
    DemoBackend& backend = *owned;
    auto model = std::make_unique<PosData>(
        std::move(owned), std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(13, 0))));
    QList<Customer> customers;
    for (int i = 0; i < kCustomers; ++i) {
        customers.append(Customer(QStringLiteral("c-%1").arg(i), CustomerDocType::dni, dniOf(i),
                                  QStringLiteral("CLIENTE %1").arg(i, 5, 10, QLatin1Char('0')),
                                  QStringLiteral("Av. Ejemplo %1").arg(i), std::nullopt, std::nullopt, true));
    }
    backend.keepStoredCustomers(customers);
    return model;
}

void lookupCustomer(benchmark::State& state) {
    const auto model = withCustomers();
    for (auto _ : state) {
        const auto start = Clock::now();
        const DocumentLookup answer = awaitTask(
            model->customers().lookupCustomer(CustomerDocType::passport, QStringLiteral(" ab 123 456 ")));
        const std::chrono::duration<double> took = Clock::now() - start;
        benchmark::DoNotOptimize(answer);
        state.SetIterationTime(took.count());
        lookupTimes.push_back(took.count() * 1e3);
    }
}
BENCHMARK(lookupCustomer)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(2'000);

void customerChanged(benchmark::State& state) {
    const auto model = withCustomers();
    const CustomerSnapshot first(CustomerDocType::dni, dniOf(0), QStringLiteral("CLIENTE 00000"),
                                 QStringLiteral("Av. Ejemplo 0"));
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool changed = model->customers().customerChanged(first);
        const std::chrono::duration<double> took = Clock::now() - start;
        benchmark::DoNotOptimize(changed);
        state.SetIterationTime(took.count());
        changeTimes.push_back(took.count() * 1e3);
    }
}
BENCHMARK(customerChanged)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(2'000);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    RecordingReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    bench::Figures("Customer checks over " + std::to_string(kCustomers) + " saved customers")
        .times("lookupCustomer, an unsaved passport", lookupTimes, "under 1 ms")
        .times("customerChanged, the first by name", changeTimes, "under 1 ms")
        .print();
    return 0;
}
