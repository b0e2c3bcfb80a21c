// Times the model's operation queue with operations that do nothing, so that only the queue is
// measured: one operation queued and awaited at a time (the median of single operations, each
// including the event-loop turn an idle queue waits), and 10,000 operations queued at once until the
// last one answers. Prints the cost per operation against the target of 0.05 ms.

#include <chrono>
#include <optional>
#include <vector>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "bench/figures.h"
#include "bench/recording_reporter.h"
#include "tepali_data/testing/await_task.h"

namespace {

using namespace tepali;
using tepali::test::awaitTask;
using Clock = std::chrono::steady_clock;

constexpr int kBurst = 10'000;

std::vector<double> singleTimes;

QCoro::Task<> nothing() {
    co_return;
}

void serializedOne(benchmark::State& state) {
    PosData model{std::make_unique<DemoBackend>()};
    for (auto _ : state) {
        const auto start = Clock::now();
        awaitTask(model._serialized(&nothing));
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        singleTimes.push_back(took.count() * 1e3);
    }
}
BENCHMARK(serializedOne)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(20'000);

void serializedBurst(benchmark::State& state) {
    PosData model{std::make_unique<DemoBackend>()};
    for (auto _ : state) {
        std::optional<QCoro::Task<>> last;
        for (int i = 0; i < kBurst; ++i) {
            last.emplace(model._serialized(&nothing));
        }
        awaitTask(std::move(*last));
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(serializedBurst)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    RecordingReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    tepali::bench::Figures("Model operation queue")
        .times("one operation queued and awaited", singleTimes, "under 0.05 ms")
        .value("10,000 queued at once, per operation", reporter.time("serializedBurst/real_time") / kBurst,
               "ms", "under 0.05 ms")
        .print();
    return 0;
}
